/*
 * Exercises bit-flag operators on scoped enums, an optional value and a single-owner pointer. The
 * flag and optional tests change one object step by step, so each assertion depends on the lines
 * before it. The pointer test counts destructor calls through FDerived to show exactly when an
 * object dies.
 */
#include "Misc/EnumClassFlags.h"
#include "Misc/Optional.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each flag has its own bit, so masks can be combined and removed independently.
enum class EFlags : uint8
{
    None = 0,
    A = 1 << 0,
    B = 1 << 1,
    C = 1 << 2,
};
ENUM_CLASS_FLAGS(EFlags)

struct FHolder
{
    enum class ENested : uint32
    {
        None = 0,
        X = 1,
        Y = 2
    };
    // Operators on a nested enum have to be non-member functions. Declared as friends, they are
    // found through the enclosing class by argument-dependent lookup.
    FRIEND_ENUM_CLASS_FLAGS(ENested)
};

struct FBase
{
    // Objects are deleted through FBase pointers, so without a virtual destructor the behaviour
    // would be undefined and the count meaningless.
    virtual ~FBase() = default;
};
struct FDerived : FBase
{
    explicit FDerived(int32* InDestroyed) : Destroyed(InDestroyed) {}
    ~FDerived() override { ++*Destroyed; }
    // Borrowed, not owned: the counter must outlive the object, which is why the test declares it
    // first.
    int32* Destroyed;
};
}

TEST(EnumClassFlags, OperatorsAndQueries)
{
    EFlags Flags = EFlags::A | EFlags::C;
    EXPECT_TRUE(EnumHasAllFlags(Flags, EFlags::A | EFlags::C));
    EXPECT_FALSE(EnumHasAllFlags(Flags, EFlags::A | EFlags::B));
    EXPECT_TRUE(EnumHasAnyFlags(Flags, EFlags::A | EFlags::B));
    EXPECT_FALSE(EnumHasAnyFlags(Flags, EFlags::B));
    // Asking for no bits is satisfied by any value.
    EXPECT_TRUE(EnumHasAllFlags(Flags, EFlags::None));

    Flags &= ~EFlags::A;
    EXPECT_EQ(Flags, EFlags::C);
    Flags |= EFlags::B;
    // B|C is 110 in binary; toggling C (100) leaves B (010).
    Flags ^= EFlags::C;
    EXPECT_EQ(Flags, EFlags::B);
    EXPECT_TRUE(!(Flags & EFlags::A));
    EnumAddFlags(Flags, EFlags::A);
    EnumRemoveFlags(Flags, EFlags::B);
    EXPECT_EQ(Flags, EFlags::A);

    const FHolder::ENested Nested = FHolder::ENested::X | FHolder::ENested::Y;
    EXPECT_TRUE(EnumHasAllFlags(Nested, FHolder::ENested::Y));
}

TEST(Optional, SetResetEmplaceAndCompare)
{
    TOptional<std::string> Value;
    EXPECT_FALSE(Value.IsSet());
    EXPECT_FALSE(Value);
    // The fallback is returned without being stored.
    EXPECT_EQ(Value.Get("fallback"), "fallback");
    EXPECT_EQ(Value.GetPtrOrNull(), nullptr);

    Value = std::string("set");
    EXPECT_TRUE(Value);
    EXPECT_EQ(*Value, "set");
    EXPECT_EQ(Value->size(), 3u);
    EXPECT_EQ(Value.Get("fallback"), "set");

    // Destroys the old string and builds the new one from constructor arguments: three copies of
    // 'z'.
    Value.Emplace(3, 'z');
    EXPECT_EQ(Value.GetValue(), "zzz");

    TOptional<std::string> Other = std::string("zzz");
    EXPECT_TRUE(Value == Other);
    Other.Reset();
    // A set value differs from an unset one, while two unset ones are equal.
    EXPECT_FALSE(Value == Other);
    EXPECT_TRUE(Other == TOptional<std::string>(NullOpt));

    TOptional<int32> Number = 4;
    EXPECT_NE(GetTypeHash(Number), GetTypeHash(TOptional<int32>()));
}

TEST(UniquePtr, OwnershipMovesAndResetDeletesTheOldObject)
{
    int32 Destroyed = 0;
    TUniquePtr<FBase> Owner = MakeUnique<FDerived>(&Destroyed);
    TUniquePtr<FBase> Moved = MoveTemp(Owner);
    EXPECT_FALSE(Owner.IsValid());
    EXPECT_TRUE(Owner == nullptr);
    EXPECT_TRUE(Moved);

    // The new object is stored and the old one deleted, so the count becomes 1.
    Moved.Reset(new FDerived(&Destroyed));
    EXPECT_EQ(Destroyed, 1);
    // Release gives up ownership without deleting, so the caller must delete the object.
    FBase* Released = Moved.Release();
    EXPECT_FALSE(Moved);
    delete Released;
    EXPECT_EQ(Destroyed, 2);

    Moved = MakeUnique<FDerived>(&Destroyed);
    Moved = nullptr;
    EXPECT_EQ(Destroyed, 3);

    TUniquePtr<int32[]> Array = MakeUnique<int32[]>(4);
    // Array elements start at zero.
    EXPECT_EQ(Array[3], 0);
    Array[3] = 5;
    EXPECT_EQ(Array.Get()[3], 5);
}
