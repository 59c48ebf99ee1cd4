/*
 * Checks reference counting, object lifetime and pointer conversion for the shared, weak and
 * self-referencing pointer types. The helper objects report their destruction through a counter or
 * flag that the test owns, so it can still be read once the object is gone. The tests copy, pin,
 * cast or drop handles, then compare the strong count with the reported destructions. Some
 * pointers end at an inner brace so that the final release can be checked after it.
 */
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

namespace
{
// Counts destructions so tests can see exactly when an object dies.
struct FTracked
{
    // The counter is borrowed and must outlive the object, because the destructor writes through
    // it.
    explicit FTracked(int32* InDestroyed, int32 InValue = 0) : Destroyed(InDestroyed), Value(InValue) {}
    ~FTracked() { ++*Destroyed; }

    int32* Destroyed;
    int32 Value;
};

struct FNode;

struct FNodeOwner
{
    TSharedPtr<FNode> Node;
};

// Drops its owner's reference to itself, then keeps using its own members.
struct FNode : TSharedFromThis<FNode>
{
    FNode(FNodeOwner* InOwner, bool* InDestroyed) : Owner(InOwner), Destroyed(InDestroyed) {}
    ~FNode() { *Destroyed = true; }

    bool DetachAndReportAlive()
    {
        // This takes the count from 2 to 1 when the caller holds a pinned pointer. Without that
        // pin the object would be destroyed here, and the next line would read members of a dead
        // object.
        Owner->Node.Reset();
        return !*Destroyed && Owner != nullptr;
    }

    FNodeOwner* Owner;
    bool* Destroyed;
};

struct FWidgetBase : TSharedFromThis<FWidgetBase>
{
    virtual ~FWidgetBase() = default;
};

struct FWidget : FWidgetBase
{
    TSharedRef<FWidget> Self() { return SharedThis(this); }
    // SharedThis takes its type from the pointer passed in, so the const this of a const method
    // yields a reference to const.
    TSharedRef<const FWidget> ConstSelf() const { return SharedThis(this); }
    int32 Id = 7;
};

struct FFirstBase
{
    int32 First = 1;
};
struct FSecondBase
{
    int32 Second = 2;
};
// No virtual destructor: deleting through a base pointer would be wrong.
struct FMultiDerived : FFirstBase, FSecondBase
{
    explicit FMultiDerived(int32* InDestroyed) : Destroyed(InDestroyed) {}
    ~FMultiDerived() { ++*Destroyed; }
    int32* Destroyed;
};
}

TEST(SharedPointer, WeakPointerTurnsInvalidWhenLastStrongReferenceGoes)
{
    int32 Destroyed = 0;
    TSharedRef<FTracked> Ref = MakeShared<FTracked>(&Destroyed, 5);
    TSharedPtr<FTracked> Ptr = Ref;
    // A weak pointer adds nothing to the strong count, so the count below is 2, for Ref and Ptr.
    TWeakPtr<FTracked> Weak = Ptr;
    EXPECT_EQ(Ref.GetSharedReferenceCount(), 2);
    EXPECT_FALSE(Ref.IsUnique());

    {
        // Pin adds a strong reference for as long as the result lives, which raises the count to 3
        // until the closing brace.
        TSharedPtr<FTracked> Pinned = Weak.Pin();
        ASSERT_TRUE(Pinned.IsValid());
        EXPECT_EQ(Pinned->Value, 5);
        EXPECT_EQ(Ref.GetSharedReferenceCount(), 3);
    }
    EXPECT_EQ(Ref.GetSharedReferenceCount(), 2);

    Ptr.Reset();
    EXPECT_TRUE(Weak.IsValid());
    EXPECT_TRUE(Ref.IsUnique());
    EXPECT_EQ(Destroyed, 0);

    // The new object exists before Ref lets go of the old one. That release is the old object's
    // last, so Destroyed becomes 1 although Ref itself is never empty.
    Ref = MakeShared<FTracked>(&Destroyed, 6);
    EXPECT_EQ(Destroyed, 1);
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(Weak.Pin().IsValid());
    EXPECT_TRUE(Weak == nullptr);

    // A weak pointer that outlives everything still releases cleanly.
    TWeakPtr<FTracked> Copy = Weak;
    Weak.Reset();
    EXPECT_FALSE(Copy.IsValid());
    EXPECT_EQ(Destroyed, 1);
}

TEST(SharedPointer, PinnedReferenceKeepsObjectAliveThroughACallThatDropsItsOwner)
{
    bool bDestroyed = false;
    FNodeOwner Owner;
    // Owner.Node is the sole strong reference here, since the node's link back to its owner is a
    // raw pointer and forms no cycle.
    Owner.Node = MakeShared<FNode>(&Owner, &bDestroyed);
    TWeakPtr<FNode> Weak = Owner.Node;

    {
        TSharedPtr<FNode> Pinned = Weak.Pin();
        EXPECT_TRUE(Pinned->DetachAndReportAlive());
        EXPECT_FALSE(Owner.Node.IsValid());
        EXPECT_FALSE(bDestroyed);
        EXPECT_TRUE(Weak.IsValid());
    }
    // The pin was the last strong reference, so the node dies at the brace above and not inside
    // the call.
    EXPECT_TRUE(bDestroyed);
    EXPECT_FALSE(Weak.IsValid());
}

TEST(SharedPointer, SharedThisReturnsReferenceOfTheCallingClass)
{
    TSharedRef<FWidget> Widget = MakeShared<FWidget>();
    TSharedRef<FWidget> Self = Widget->Self();
    EXPECT_EQ(Self.Get(), Widget.Get());
    EXPECT_EQ(Widget.GetSharedReferenceCount(), 2);
    EXPECT_EQ(Widget->ConstSelf()->Id, 7);

    // AsShared is typed by the class given to TSharedFromThis, so it yields the base, whereas Self
    // above yields FWidget.
    TSharedRef<FWidgetBase> AsBase = Widget->AsShared();
    EXPECT_EQ(AsBase.Get(), static_cast<FWidgetBase*>(Widget.Get()));

    // MakeShareable and the raw-pointer constructors set up the self-reference too.
    TSharedPtr<FWidget> Shareable = MakeShareable(new FWidget());
    EXPECT_EQ(Shareable->Self().Get(), Shareable.Get());
    TSharedRef<FWidgetBase> FromRaw(new FWidget());
    EXPECT_EQ(FromRaw->AsShared().Get(), FromRaw.Get());

    FWidget OnStack;
    EXPECT_FALSE(OnStack.DoesSharedInstanceExist());
    EXPECT_TRUE(Widget->DoesSharedInstanceExist());

    // A copy of a shared object is a new object with no shared owner yet.
    FWidget Copy(*Widget);
    EXPECT_FALSE(Copy.DoesSharedInstanceExist());
}

TEST(SharedPointer, ConversionsToBaseShareOneCountAndDeleteTheRealType)
{
    int32 Destroyed = 0;
    {
        TSharedRef<FMultiDerived> Derived = MakeShared<FMultiDerived>(&Destroyed);
        TSharedPtr<FSecondBase> Second = Derived;
        TSharedPtr<FFirstBase> First = TSharedPtr<FMultiDerived>(Derived);
        EXPECT_EQ(Derived.GetSharedReferenceCount(), 3);
        // FSecondBase lies behind the int32 of FFirstBase, so its address is not the start of the
        // object. The conversion has to shift the pointer while still using the same count.
        EXPECT_EQ(Second.Get(), static_cast<FSecondBase*>(Derived.Get()));
        EXPECT_EQ(Second->Second, 2);
        EXPECT_EQ(First->First, 1);

        TSharedPtr<FMultiDerived> Back = StaticCastSharedPtr<FMultiDerived>(Second);
        EXPECT_EQ(Back, Derived);
        EXPECT_TRUE(Derived == Back);
        // Equal pointers must hash alike, or a hashed container could miss an entry.
        EXPECT_EQ(GetTypeHash(Back), GetTypeHash(Derived));

        TSharedRef<const FMultiDerived> Const = Derived;
        TSharedRef<FMultiDerived> Mutable = ConstCastSharedRef<FMultiDerived>(Const);
        EXPECT_EQ(Mutable.Get(), Derived.Get());

        TWeakPtr<FSecondBase> WeakSecond = Derived;
        EXPECT_EQ(WeakSecond.Pin(), Second);
    }
    // Six strong handles of four pointee types ended together, yet the destructor ran once.
    EXPECT_EQ(Destroyed, 1);

    // Deleted as the type it was created as, though only a base pointer remains.
    {
        TSharedPtr<FSecondBase> OnlyBase = MakeShareable(new FMultiDerived(&Destroyed));
        EXPECT_EQ(OnlyBase->Second, 2);
    }
    EXPECT_EQ(Destroyed, 2);
}

TEST(SharedPointer, NullComparisonsAndMoves)
{
    int32 Destroyed = 0;
    TSharedPtr<FTracked> Empty;
    EXPECT_TRUE(Empty == nullptr);
    EXPECT_TRUE(nullptr == Empty);
    EXPECT_FALSE(Empty);
    EXPECT_EQ(Empty.GetSharedReferenceCount(), 0);

    TSharedPtr<FTracked> Ptr = MakeShared<FTracked>(&Destroyed);
    EXPECT_TRUE(Ptr != nullptr);
    TSharedPtr<FTracked> Moved = MoveTemp(Ptr);
    EXPECT_FALSE(Ptr.IsValid());
    // The move handed over the reference without raising the count, so it is still 1.
    EXPECT_TRUE(Moved.IsUnique());

    // A moved shared reference must stay usable: it can never be null.
    TSharedRef<FTracked> Ref = Moved.ToSharedRef();
    TSharedRef<FTracked> MovedRef = MoveTemp(Ref);
    EXPECT_EQ(Ref.Get(), MovedRef.Get());
    // Moving a shared reference acts as a copy here: Moved, Ref and MovedRef each hold one
    // reference, which makes 3.
    EXPECT_EQ(MovedRef.GetSharedReferenceCount(), 3);

    Moved = nullptr;
    // Self-assignment of a pointer that is already null must not release anything a second time,
    // so the count below stays at 2.
    Moved = Moved;
    EXPECT_EQ(Destroyed, 0);
    EXPECT_EQ(MovedRef.GetSharedReferenceCount(), 2);
}

TEST(SharedPointer, CustomDeleterRunsOnceWhenLastOwnerGoes)
{
    int32 Deletions = 0;
    int32 Destroyed = 0;
    {
        // The deleter replaces the default deletion, so it has to delete the object itself. It
        // captures Deletions by reference, which is why that counter is declared outside the
        // block.
        auto Deleter = [&Deletions](FTracked* Object) {
            ++Deletions;
            delete Object;
        };
        TSharedPtr<FTracked> Ptr = MakeShareable(new FTracked(&Destroyed), Deleter);
        TSharedPtr<FTracked> Copy = Ptr;
        Ptr.Reset();
        EXPECT_EQ(Deletions, 0);
    }
    EXPECT_EQ(Deletions, 1);
    EXPECT_EQ(Destroyed, 1);
}

TEST(SharedPointer, ObjectThatResetsItsOwnerFromItsDestructorIsFreedOnce)
{
    // The destructor of A drops the last reference to B, which holds the last weak pointer
    // to A: the blocks must survive until every count is released.
    struct FLinked : TSharedFromThis<FLinked>
    {
        TSharedPtr<FLinked> Next;
        // The back link is weak because two strong links would keep both nodes alive forever.
        TWeakPtr<FLinked> Prev;
    };
    TSharedPtr<FLinked> Head = MakeShared<FLinked>();
    Head->Next = MakeShared<FLinked>();
    Head->Next->Prev = Head;
    TWeakPtr<FLinked> WeakNext = Head->Next;
    // Head is the first node's last strong reference. Destroying that node releases Next, and the
    // second node's destructor then releases Prev while the first is still being destroyed.
    Head.Reset();
    EXPECT_FALSE(WeakNext.IsValid());
}
