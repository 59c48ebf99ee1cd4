/*
 * Defines the key constants and answers questions about a key by looking its name up in one table.
 * The key list macro is expanded twice, first into the constants and then into the table's rows,
 * so a key added to the list gets both. The table is built on first use and not changed
 * afterwards.
 */
#include "InputCoreTypes.h"

#include "Containers/Map.h"
#include "InputKeyTable.h"

// Built ahead of every default-priority global so that tables of default bindings elsewhere
// may copy the keys during their own static initialisation.
#define ZD_EARLY_INIT __attribute__((init_priority(200)))

#define ZD_DEFINE_KEY(Member, LongName, ShortName, Flags) const FKey EKeys::Member ZD_EARLY_INIT = FKey(TEXT(#Member));
ZD_FOR_EACH_KEY(ZD_DEFINE_KEY)
#undef ZD_DEFINE_KEY

const FKey EKeys::AnyKey ZD_EARLY_INIT = FKey(TEXT("AnyKey"));
const FKey EKeys::Invalid ZD_EARLY_INIT = FKey();

namespace
{
struct FKeyTable
{
    TArray<FKey> Keys;
    TMap<FName, TSharedPtr<FKeyDetails>> Details;

    FKeyTable()
    {
#define ZD_ADD_KEY(Member, LongName, ShortName, Flags)                                                        \
    Add(EKeys::Member, FText::FromString(FString(TEXT(LongName))), FText::FromString(FString(TEXT(ShortName))), \
        FKeyDetails::Flags);
        ZD_FOR_EACH_KEY(ZD_ADD_KEY)
#undef ZD_ADD_KEY
    }

    // Keys keeps the list's order for GetAllKeys, while Details serves the lookups by name.
    void Add(const FKey& Key, const FText& LongName, const FText& ShortName, uint8 Flags)
    {
        Keys.Add(Key);
        Details.Add(Key.GetFName(), MakeShared<FKeyDetails>(Key, LongName, ShortName, Flags));
    }

    // The first call builds the table by copying the EKeys constants, so it must not happen before
    // those are initialised.
    static const FKeyTable& Get()
    {
        static const FKeyTable Table;
        return Table;
    }

    const FKeyDetails* Find(const FKey& Key) const
    {
        if (Key.KeyName.IsNone())
        {
            return nullptr;
        }
        const TSharedPtr<FKeyDetails>* Found = Details.Find(Key.KeyName);
        return Found ? Found->Get() : nullptr;
    }
};
}

bool FKey::IsValid() const
{
    return FKeyTable::Get().Find(*this) != nullptr;
}

FText FKey::GetDisplayName(bool bLongDisplayName) const
{
    const FKeyDetails* Details = FKeyTable::Get().Find(*this);
    // A key outside the table, such as AnyKey, shows its raw name whichever length is asked for.
    return Details ? Details->GetDisplayName(bLongDisplayName) : FText::FromName(KeyName);
}

namespace
{
// Taking the flag test as a template argument lets the queries below share one lookup; a key
// without details answers false.
template <bool (FKeyDetails::*Test)() const>
bool TestDetails(const FKey& Key)
{
    const FKeyDetails* Details = FKeyTable::Get().Find(Key);
    return Details && (Details->*Test)();
}
}

bool FKey::IsModifierKey() const { return TestDetails<&FKeyDetails::IsModifierKey>(*this); }
bool FKey::IsMouseButton() const { return TestDetails<&FKeyDetails::IsMouseButton>(*this); }
bool FKey::IsAxis1D() const { return TestDetails<&FKeyDetails::IsAxis1D>(*this); }
bool FKey::IsAxis2D() const { return TestDetails<&FKeyDetails::IsAxis2D>(*this); }

TSharedPtr<FKeyDetails> EKeys::GetKeyDetails(const FKey& Key)
{
    if (Key.KeyName.IsNone())
    {
        return nullptr;
    }
    const TSharedPtr<FKeyDetails>* Found = FKeyTable::Get().Details.Find(Key.KeyName);
    // Hands out shared ownership of the table's own entry, not a copy of the details.
    return Found ? *Found : nullptr;
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
    OutKeys = FKeyTable::Get().Keys;
}
