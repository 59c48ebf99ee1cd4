/*
 * Checks that the property table of a reflected class agrees with its C++ layout, and that values
 * can be reached through the table alone. The tests look up a property by name, narrow it with
 * CastField to the typed class, turn it into an address inside an object, and compare the outcome
 * with the plain C++ member. UTestRecord supplies most of the properties, while UTestLeaf and
 * ATestActor cover inheritance and private members. Custom serialisers are registered through a
 * static function and no test here takes one back, so the check for the unregistered state has to
 * come before the registration.
 */
#include "TestObjects.h"

#include "UObject/UnrealType.h"

#include <cstddef>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

TEST(PropertyTable, ARecordListsEveryPropertyWithKindOffsetAndSizeInDeclarationOrder)
{
    // One expected row. Offset and Size come from the compiler wherever possible, so the rows
    // follow the platform's layout instead of fixed numbers.
    struct FExpected
    {
        const TCHAR* Name;
        EPropertyKind Kind;
        const TCHAR* TypeName;
        size_t Offset;
        size_t Size;
    };
    // Rows are matched by position, so a property added to UTestRecord needs its row at the same
    // place in the declaration order. C++ allows neither offsetof nor sizeof on a bit-field, which
    // is why bPacked has the literals 0 and 1.
    const FExpected Expected[] = {
        {u"Sensitivity", EPropertyKind::Float, u"FloatProperty", offsetof(UTestRecord, Sensitivity), sizeof(float)},
        {u"bInvert", EPropertyKind::Bool, u"BoolProperty", offsetof(UTestRecord, bInvert), sizeof(bool)},
        {u"Level", EPropertyKind::Int32, u"IntProperty", offsetof(UTestRecord, Level), sizeof(int32)},
        {u"Difficulty", EPropertyKind::Enum, u"EnumProperty", offsetof(UTestRecord, Difficulty), sizeof(uint8)},
        {u"Label", EPropertyKind::String, u"StrProperty", offsetof(UTestRecord, Label), sizeof(FString)},
        {u"Tag", EPropertyKind::Name, u"NameProperty", offsetof(UTestRecord, Tag), sizeof(FName)},
        {u"Ammo", EPropertyKind::Array, u"ArrayProperty", offsetof(UTestRecord, Ammo), sizeof(TArray<int32>)},
        {u"Entries", EPropertyKind::Array, u"ArrayProperty", offsetof(UTestRecord, Entries), sizeof(TArray<FTestEntry>)},
        {u"SavedAt", EPropertyKind::Struct, u"StructProperty", offsetof(UTestRecord, SavedAt), sizeof(FDateTime)},
        {u"Node", EPropertyKind::Object, u"ObjectProperty", offsetof(UTestRecord, Node), sizeof(void*)},
        {u"Location", EPropertyKind::Struct, u"StructProperty", offsetof(UTestRecord, Location), sizeof(FVector)},
        {u"bPacked", EPropertyKind::Bool, u"BoolProperty", 0, 1},
        {u"Counts", EPropertyKind::Map, u"MapProperty", offsetof(UTestRecord, Counts), sizeof(TMap<FString, int32>)},
        {u"WeakNode", EPropertyKind::WeakObject, u"WeakObjectProperty", offsetof(UTestRecord, WeakNode), sizeof(FWeakObjectPtr)},
        {u"NodeClass", EPropertyKind::Class, u"ClassProperty", offsetof(UTestRecord, NodeClass), sizeof(void*)},
        {u"Legacy", EPropertyKind::Byte, u"ByteProperty", offsetof(UTestRecord, Legacy), sizeof(uint8)},
        {u"Precise", EPropertyKind::Double, u"DoubleProperty", offsetof(UTestRecord, Precise), sizeof(double)},
        {u"Big", EPropertyKind::Int64, u"Int64Property", offsetof(UTestRecord, Big), sizeof(int64)},
    };
    int32 Index = 0;
    for (TFieldIterator<FProperty> It(UTestRecord::StaticClass()); It; ++It, ++Index)
    {
        // Stops before reading past the table when the class has more properties than rows. The
        // opposite case, too few properties, is caught by the count after the loop.
        ASSERT_LT(Index, static_cast<int32>(UE_ARRAY_COUNT(Expected)));
        const FExpected& Want = Expected[Index];
        const FProperty* Property = *It;
        EXPECT_EQ(Property->GetName(), FString(Want.Name));
        // The name is streamed into the message because one loop checks every row, and the values
        // alone would not tell which property failed.
        EXPECT_EQ(Property->GetKind(), Want.Kind) << TCHAR_TO_UTF8(Want.Name);
        EXPECT_EQ(FString(Property->GetTypeName()), FString(Want.TypeName)) << TCHAR_TO_UTF8(Want.Name);
        EXPECT_EQ(Property->GetOffset_ForInternal(), static_cast<int32>(Want.Offset)) << TCHAR_TO_UTF8(Want.Name);
        EXPECT_EQ(Property->GetSize(), static_cast<int32>(Want.Size)) << TCHAR_TO_UTF8(Want.Name);
        EXPECT_EQ(Property->GetOwnerStruct(), UTestRecord::StaticClass());
    }
    // Index now holds the number of properties visited, 18 when each row was met once. A property
    // inherited from UObject would have pushed it past the table.
    EXPECT_EQ(Index, static_cast<int32>(UE_ARRAY_COUNT(Expected))) << "UObject itself has no reflected properties";
}

// Follows each compound property one level down, to the inner property, struct, enum or class it
// refers to.
TEST(PropertyTable, ContainersStructsEnumsAndObjectsDescribeWhatTheyHold)
{
    UClass* Class = UTestRecord::StaticClass();
    auto Find = [Class](const TCHAR* Name) { return Class->FindPropertyByName(FName(Name)); };

    const FArrayProperty* Ammo = CastField<FArrayProperty>(Find(u"Ammo"));
    ASSERT_NE(Ammo, nullptr);
    EXPECT_EQ(Ammo->Inner->GetKind(), EPropertyKind::Int32);
    EXPECT_EQ(Ammo->Inner->GetSize(), 4);
    EXPECT_EQ(Ammo->GetCPPType(), FString(TEXT("TArray<int32>")));

    const FArrayProperty* Entries = CastField<FArrayProperty>(Find(u"Entries"));
    // The inner property describes one element, so its size is that of a single FTestEntry and not
    // of the TArray.
    const FStructProperty* Entry = CastField<FStructProperty>(Entries->Inner);
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->Struct, FTestEntry::StaticStruct());
    EXPECT_EQ(Entry->GetSize(), static_cast<int32>(sizeof(FTestEntry)));
    // FTestEntry is declared with USTRUCT and its members can be looked up, as Score is below.
    // FDateTime is the contrasting case: a native value type, known by its path and size.
    EXPECT_FALSE(Entry->Struct->IsNativeValueType());
    // The path is made of the module's script package and the struct name without its F prefix.
    EXPECT_EQ(Entry->Struct->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.TestEntry")));
    EXPECT_NE(Entry->Struct->FindPropertyByName(FName(TEXT("Score"))), nullptr);

    const FStructProperty* SavedAt = CastField<FStructProperty>(Find(u"SavedAt"));
    ASSERT_NE(SavedAt, nullptr);
    EXPECT_TRUE(SavedAt->Struct->IsNativeValueType());
    EXPECT_EQ(SavedAt->Struct->GetPathName(), FString(TEXT("/Script/CoreUObject.DateTime")));
    EXPECT_EQ(SavedAt->Struct->GetStructureSize(), static_cast<int32>(sizeof(FDateTime)));

    const FEnumProperty* Difficulty = CastField<FEnumProperty>(Find(u"Difficulty"));
    ASSERT_NE(Difficulty, nullptr);
    EXPECT_EQ(Difficulty->GetEnum(), StaticEnum<ETestDifficulty>());
    // ETestDifficulty is declared over uint8, so the number itself is handled by a byte property.
    // The value test writes through this same underlying property.
    EXPECT_EQ(Difficulty->GetUnderlyingProperty()->GetKind(), EPropertyKind::Byte);

    const FByteProperty* Legacy = CastField<FByteProperty>(Find(u"Legacy"));
    ASSERT_NE(Legacy, nullptr);
    // A TEnumAsByte member is a byte property with an enum attached, whereas the enum class above
    // has its own property kind.
    EXPECT_EQ(Legacy->GetIntPropertyEnum(), StaticEnum<ETestLegacy::Type>());

    const FObjectProperty* Node = CastField<FObjectProperty>(Find(u"Node"));
    ASSERT_NE(Node, nullptr);
    EXPECT_EQ(Node->PropertyClass, UTestNode::StaticClass());
    // A class property has two classes to tell apart: MetaClass is the base that the stored class
    // must derive from, here UTestNode.
    EXPECT_EQ(CastField<FClassProperty>(Find(u"NodeClass"))->MetaClass, UTestNode::StaticClass());
    EXPECT_EQ(CastField<FWeakObjectProperty>(Find(u"WeakNode"))->PropertyClass, UTestNode::StaticClass());

    const FMapProperty* Counts = CastField<FMapProperty>(Find(u"Counts"));
    ASSERT_NE(Counts, nullptr);
    EXPECT_EQ(Counts->KeyProp->GetKind(), EPropertyKind::String);
    EXPECT_EQ(Counts->ValueProp->GetKind(), EPropertyKind::Int32);

    // CastField also accepts a base type: a float property passes as FNumericProperty, while a
    // string property gives null.
    EXPECT_EQ(CastField<FNumericProperty>(Find(u"Label")), nullptr);
    EXPECT_NE(CastField<FNumericProperty>(Find(u"Sensitivity")), nullptr);
    // An object pointer counts as a reference, an array of int32 does not, so the answer for an
    // array depends on its element type.
    EXPECT_TRUE(Node->ContainsObjectReference());
    EXPECT_FALSE(Ammo->ContainsObjectReference());
}

// Writes through the property and reads the C++ member, so a wrong offset or conversion shows up
// as a mismatch.
TEST(PropertyTable, ValuesAreReadAndWrittenThroughTheProperties)
{
    UTestRecord* Record = NewObject<UTestRecord>();
    UClass* Class = UTestRecord::StaticClass();
    auto Find = [Class](const TCHAR* Name) { return Class->FindPropertyByName(FName(Name)); };

    const FNumericProperty* Sensitivity = CastField<FNumericProperty>(Find(u"Sensitivity"));
    // The numeric interface works in double whatever the stored type. 1.0 and 2.5 are exact in
    // float too, so comparing with equality is sound.
    EXPECT_EQ(Sensitivity->GetFloatingPointPropertyValue(Sensitivity->ContainerPtrToValuePtr<void>(Record)), 1.0);
    Sensitivity->SetFloatingPointPropertyValue(Sensitivity->ContainerPtrToValuePtr<void>(Record), 2.5);
    EXPECT_EQ(Record->Sensitivity, 2.5f);

    const FEnumProperty* Difficulty = CastField<FEnumProperty>(Find(u"Difficulty"));
    // The enum property supplies the address and its underlying byte property stores the number. 5
    // is the explicit value of Hard, which is only the third enumerator, so this also shows that
    // values are used and not positions.
    Difficulty->GetUnderlyingProperty()->SetIntPropertyValue(Difficulty->ContainerPtrToValuePtr<void>(Record), int64(5));
    EXPECT_EQ(Record->Difficulty, ETestDifficulty::Hard);

    const FBoolProperty* Packed = CastField<FBoolProperty>(Find(u"bPacked"));
    // A bit-field has no address of its own, so it is set and read through the container. The
    // ordinary bool bInvert takes the same route below.
    ASSERT_TRUE(Packed->IsBitfield());
    Packed->SetPropertyValue_InContainer(Record, true);
    EXPECT_TRUE(Record->bPacked);
    EXPECT_TRUE(Packed->GetPropertyValue_InContainer(Record));
    const FBoolProperty* Invert = CastField<FBoolProperty>(Find(u"bInvert"));
    Invert->SetPropertyValue_InContainer(Record, true);
    EXPECT_TRUE(Record->bInvert);

    *Find(u"Label")->ContainerPtrToValuePtr<FString>(Record) = TEXT("Saved");
    EXPECT_EQ(Record->Label, FString(TEXT("Saved")));

    const FArrayProperty* Entries = CastField<FArrayProperty>(Find(u"Entries"));
    // The helper edits the record's own array in place through an untyped address, using the inner
    // property to know the element type.
    FScriptArrayHelper EntryArray(Entries, Entries->ContainerPtrToValuePtr<void>(Record));
    // New elements are default-constructed, which is why Entries[0].Score is still 0 at the end.
    EntryArray.Resize(2);
    // Score's offset is relative to FTestEntry, so the container passed next is the address of
    // element 1 and not the record.
    const FProperty* Score = CastField<FStructProperty>(Entries->Inner)->Struct->FindPropertyByName(FName(TEXT("Score")));
    *Score->ContainerPtrToValuePtr<int32>(EntryArray.GetRawPtr(1)) = 42;
    ASSERT_EQ(Record->Entries.Num(), 2);
    EXPECT_EQ(Record->Entries[1].Score, 42);
    EXPECT_EQ(Record->Entries[0].Score, 0);

    const FMapProperty* Counts = CastField<FMapProperty>(Find(u"Counts"));
    FScriptMapHelper CountMap(Counts, Counts->ContainerPtrToValuePtr<void>(Record));
    const FString Key(TEXT("Kills"));
    *static_cast<int32*>(CountMap.FindOrAdd(&Key)) = 9;
    // The key was added as "Kills" and is looked up as "kills". If case mattered, this FindOrAdd
    // would insert a second pair with another value, and the visit count below would be 2.
    EXPECT_EQ(Record->Counts.FindOrAdd(FString(TEXT("kills"))), 9) << "FString keys compare without case";
    int32 Visited = 0;
    CountMap.ForEachPair([&](const void* PairKey, void* PairValue) {
        EXPECT_EQ(*static_cast<const FString*>(PairKey), Key);
        EXPECT_EQ(*static_cast<int32*>(PairValue), 9);
        ++Visited;
    });
    EXPECT_EQ(Visited, 1);

    // The shared base class lets the strong pointer here and the weak pointer below be set with
    // the same calls.
    const FObjectPropertyBase* Node = CastField<FObjectPropertyBase>(Find(u"Node"));
    UTestNode* Target = NewObject<UTestNode>();
    Node->SetObjectPropertyValue(Node->ContainerPtrToValuePtr<void>(Record), Target);
    EXPECT_EQ(Record->Node, Target);
    // UTestOther does not derive from UTestNode. The refused write leaves null and not the
    // previous Target, so a failed assignment clears the member.
    Node->SetObjectPropertyValue(Node->ContainerPtrToValuePtr<void>(Record), NewObject<UTestOther>());
    EXPECT_EQ(Record->Node, nullptr) << "objects of another class are refused";
    const FObjectPropertyBase* Weak = CastField<FObjectPropertyBase>(Find(u"WeakNode"));
    Weak->SetObjectPropertyValue(Weak->ContainerPtrToValuePtr<void>(Record), Target);
    EXPECT_EQ(Record->WeakNode.Get(), Target);
    EXPECT_EQ(Weak->GetObjectPropertyValue(Weak->ContainerPtrToValuePtr<void>(Record)), Target);
}

// Iteration includes the base class unless told otherwise, and access specifiers do not hide a
// property.
TEST(PropertyTable, InheritedPropertiesFollowTheOwnOnesAndPrivateMembersAreReachable)
{
    int32 Own = 0, All = 0;
    // UTestLeaf declares nothing itself, so leaving out the super class must give no properties at
    // all.
    for (TFieldIterator<FProperty> It(UTestLeaf::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
    {
        ++Own;
    }
    for (FProperty* Property : TFieldRange<FProperty>(UTestLeaf::StaticClass()))
    {
        EXPECT_EQ(Property->GetOwnerStruct(), UTestNode::StaticClass());
        ++All;
    }
    EXPECT_EQ(Own, 0);
    // The six are Child, Children, Holder, Holders, ByName and Weak. Unreflected and NumPings lack
    // UPROPERTY and are not listed.
    EXPECT_EQ(All, 6);
    int32 Objects = 0;
    // The iterator filters by property type and does not look inside containers or structs, so
    // Children, ByName and Holder.Held are left out, as is the weak pointer.
    for (TFieldIterator<FObjectProperty> It(UTestNode::StaticClass()); It; ++It)
    {
        ++Objects;
    }
    EXPECT_EQ(Objects, 1) << "only Child is a direct object property";

    ATestActor* Actor = NewObject<ATestActor>();
    const FProperty* Counter = ATestActor::StaticClass()->FindPropertyByName(FName(TEXT("PrivateCounter")));
    ASSERT_NE(Counter, nullptr);
    EXPECT_EQ(*Counter->ContainerPtrToValuePtr<int32>(Actor), 7);
    // Private access is recorded as a flag on the property; the value was still readable through
    // its offset.
    EXPECT_TRUE(Counter->HasAnyPropertyFlags(CPF_NativeAccessSpecifierPrivate));
    const FProperty* Secret = ATestActor::StaticClass()->FindPropertyByName(FName(TEXT("Secret")));
    EXPECT_EQ(CastField<FObjectProperty>(Secret)->GetObjectPropertyValue(Secret->ContainerPtrToValuePtr<void>(Actor)), Actor->GetSecret());
    // This flag comes from the Instanced specifier on Secret.
    EXPECT_TRUE(Secret->HasAnyPropertyFlags(CPF_InstancedReference));
    // VisibleAnywhere means shown but not editable, hence both flags together.
    EXPECT_TRUE(ATestActor::StaticClass()->FindPropertyByName(FName(TEXT("Root")))->HasAllPropertyFlags(CPF_Edit | CPF_EditConst));
}

namespace
{
// Appends the vector's memory as it is, so the bytes follow this build's layout and byte order and
// suit LoadVector only.
void SaveVector(const void* Value, TArray<uint8>& Out)
{
    const uint8* Bytes = static_cast<const uint8*>(Value);
    Out.Append(Bytes, sizeof(FVector));
}
// Checks the length before copying, so a buffer of any other size returns false and leaves Value
// untouched.
bool LoadVector(void* Value, const uint8* Bytes, int32 Num)
{
    if (Num != static_cast<int32>(sizeof(FVector)))
    {
        return false;
    }
    std::memcpy(Value, Bytes, sizeof(FVector));
    return true;
}
}

TEST(PropertyTable, EngineValueTypesFindTheSerialiserRegisteredForTheirPath)
{
    const FStructProperty* Location = CastField<FStructProperty>(UTestRecord::StaticClass()->FindPropertyByName(FName(TEXT("Location"))));
    ASSERT_NE(Location, nullptr);
    // Must stay ahead of the registration below, which would make this lookup succeed.
    EXPECT_EQ(Location->Struct->GetCustomSerializer(), nullptr);

    FStructSerializer Serializer;
    Serializer.Save = &SaveVector;
    Serializer.Load = &LoadVector;
    // The key is the struct's path, so the property finds the serialiser through its Struct
    // without being told about it.
    UScriptStruct::RegisterCustomSerializer(TEXT("/Script/CoreUObject.Vector"), Serializer);
    const FStructSerializer* Found = Location->Struct->GetCustomSerializer();
    ASSERT_NE(Found, nullptr);

    UTestRecord* Record = NewObject<UTestRecord>();
    Record->Location = FVector(1.0, 2.0, 3.0);
    TArray<uint8> Bytes;
    Found->Save(Location->ContainerPtrToValuePtr<void>(Record), Bytes);
    // A second record receives the bytes, so equality proves the round trip and not just an
    // unchanged source.
    UTestRecord* Copy = NewObject<UTestRecord>();
    ASSERT_TRUE(Found->Load(Location->ContainerPtrToValuePtr<void>(Copy), Bytes.GetData(), Bytes.Num()));
    EXPECT_EQ(Copy->Location, Record->Location);

    const FStructProperty* SavedAt = CastField<FStructProperty>(UTestRecord::StaticClass()->FindPropertyByName(FName(TEXT("SavedAt"))));
    // Registering one path does not affect another struct.
    EXPECT_EQ(SavedAt->Struct->GetCustomSerializer(), nullptr);
}

TEST(PropertyTable, StructOpsConstructCopyAndDestroyValues)
{
    UScriptStruct* Struct = FTestEntry::StaticStruct();
    // Raw bytes with the right size and alignment; no FTestEntry exists here until
    // InitializeStruct constructs one.
    alignas(FTestEntry) uint8 Storage[sizeof(FTestEntry)];
    Struct->InitializeStruct(Storage);
    FTestEntry Source;
    Source.Label = TEXT("Copied");
    Source.Score = 3;
    // Copying assigns to an FString, so the destination must already be constructed.
    Struct->CopyScriptStruct(Storage, &Source);
    EXPECT_EQ(reinterpret_cast<FTestEntry*>(Storage)->Label, FString(TEXT("Copied")));
    EXPECT_EQ(reinterpret_cast<FTestEntry*>(Storage)->Score, 3);
    // The array going out of scope runs no FTestEntry destructor, so the copied Label has to be
    // released here. Source is an ordinary local and cleans up after itself.
    Struct->DestroyStruct(Storage);
}
