/*
 * Builds small object graphs, runs a collection or a direct destroy, and asks weak pointers which
 * objects are left. Roots, reflected properties, default subobjects, outers of live objects and
 * FGCObject reports keep objects alive; unreflected and weak pointers do not. The collector tests
 * call CollectGarbage themselves, since nothing is freed until asked. The FUObjectDestroyer tests
 * cover the other way out, where one object is destroyed at once and references to it are cleared.
 */
#include "TestObjects.h"

#include "UObject/GCObject.h"
#include "UObject/UObjectArray.h"

#include <gtest/gtest.h>

namespace
{
// A rooted holder and one target reached through the given kind of reference.
struct FReferenceCase
{
    const char* Kind;
    void (*Link)(UTestNode* Holder, UTestNode* Target);
};

// Each entry stores the target in a different kind of reflected property. The array entries put a
// null or an empty struct at index 0 and the target at index 1, so a walk that stopped at the
// first empty element would lose it.
const FReferenceCase ReferenceCases[] = {
    {"object pointer", [](UTestNode* H, UTestNode* T) { H->Child = T; }},
    {"array of object pointers", [](UTestNode* H, UTestNode* T) { H->Children.Add(nullptr), H->Children.Add(T); }},
    {"struct member", [](UTestNode* H, UTestNode* T) { H->Holder.Held = T; }},
    {"array of structs", [](UTestNode* H, UTestNode* T) { H->Holders.AddDefaulted(2), H->Holders[1].Held = T; }},
    {"map value", [](UTestNode* H, UTestNode* T) { H->ByName.FindOrAdd(FName(TEXT("Key"))) = T; }},
};
}

TEST(GarbageCollection, ReflectedReferencesKeepObjectsAliveAndEverythingElseIsFreed)
{
    for (const FReferenceCase& Case : ReferenceCases)
    {
        UTestNode* Holder = NewObject<UTestNode>();
        Holder->AddToRoot();
        UTestNode* Referenced = NewObject<UTestNode>();
        UTestNode* OnlyUnreflected = NewObject<UTestNode>();
        UTestNode* OnlyWeak = NewObject<UTestNode>();
        UTestNode* Loose = NewObject<UTestNode>();
        Case.Link(Holder, Referenced);
        // These two pointers are the sole links to their objects, and neither kind may count as a
        // reference for the collector.
        Holder->Unreflected = OnlyUnreflected;
        Holder->Weak = OnlyWeak;
        // The referenced object passes the chain on.
        UTestNode* Grandchild = NewObject<UTestNode>();
        Referenced->Child = Grandchild;

        // Weak pointers let the test ask about the objects after the collection without keeping
        // them alive or reading freed memory through the raw pointers.
        const TWeakObjectPtr<UTestNode> WeakReferenced(Referenced), WeakGrandchild(Grandchild), WeakUnreflected(OnlyUnreflected),
            WeakOnlyWeak(OnlyWeak), WeakLoose(Loose);
        CollectGarbage();

        EXPECT_TRUE(WeakReferenced.IsValid()) << Case.Kind;
        EXPECT_TRUE(WeakGrandchild.IsValid()) << Case.Kind;
        EXPECT_FALSE(WeakUnreflected.IsValid()) << Case.Kind;
        EXPECT_FALSE(WeakOnlyWeak.IsValid()) << Case.Kind;
        EXPECT_FALSE(WeakLoose.IsValid()) << Case.Kind;
        EXPECT_EQ(Holder->Weak.Get(), nullptr) << Case.Kind;

        // Without its root the holder is unreachable too, so the second collection must take the
        // whole chain.
        Holder->RemoveFromRoot();
        CollectGarbage();
        EXPECT_FALSE(WeakReferenced.IsValid()) << Case.Kind << ": nothing holds the chain any more";
    }
}

TEST(GarbageCollection, FreedObjectsGetBeginDestroyAndTheirDestructor)
{
    // Clears away loose objects left by earlier code, which would otherwise be freed below and
    // counted. The counters are static and keep running, so the test compares differences.
    CollectGarbage();
    const int32 BeginBefore = UTestNode::NumBeginDestroy;
    const int32 DestructedBefore = UTestNode::NumDestructed;
    UTestNode* Rooted = NewObject<UTestNode>();
    Rooted->AddToRoot();
    NewObject<UTestNode>();
    // Makes two objects, a leaf and the node that is its outer. With the loose node above that
    // gives three to free, and the rooted one must not be counted.
    NewObject<UTestLeaf>(NewObject<UTestNode>());
    CollectGarbage();
    EXPECT_EQ(UTestNode::NumBeginDestroy - BeginBefore, 3);
    EXPECT_EQ(UTestNode::NumDestructed - DestructedBefore, 3);
    EXPECT_TRUE(IsValid(Rooted));
}

TEST(GarbageCollection, AnInnerObjectKeepsItsOuterAlive)
{
    UTestNode* Holder = NewObject<UTestNode>();
    Holder->AddToRoot();
    UTestNode* Outer = NewObject<UTestNode>();
    UTestNode* Inner = NewObject<UTestNode>(Outer);
    UTestNode* Sibling = NewObject<UTestNode>(Outer);
    // Inner is the one object referenced. Outer is reached by going up from it, but Sibling is not
    // reached by going down from Outer.
    Holder->Child = Inner;
    const TWeakObjectPtr<UTestNode> WeakOuter(Outer), WeakSibling(Sibling);

    CollectGarbage();
    EXPECT_TRUE(WeakOuter.IsValid());
    EXPECT_FALSE(WeakSibling.IsValid()) << "an outer does not keep its plain inner objects";
    EXPECT_EQ(Inner->GetOuter(), Outer);
}

TEST(GarbageCollection, DefaultSubobjectsLiveWithTheirOwner)
{
    ATestActor* Actor = NewObject<ATestActor>();
    Actor->AddToRoot();
    const TWeakObjectPtr<UTestComponent> Secret(Actor->GetSecret());
    const TWeakObjectPtr<UTestSubComponent> Sub(Actor->Root->Sub);
    // Takes away the actor's own pointer to the component. Sub must still survive, because the
    // actor keeps its default subobjects and the component in turn keeps Sub.
    Actor->Root = nullptr;
    CollectGarbage();
    EXPECT_TRUE(Secret.IsValid());
    EXPECT_TRUE(Sub.IsValid());

    Actor->RemoveFromRoot();
    CollectGarbage();
    EXPECT_FALSE(Secret.IsValid());
    EXPECT_FALSE(Sub.IsValid());
}

TEST(GarbageCollection, ReferencesToGarbageAreClearedAndTheGarbageIsFreed)
{
    UTestNode* Holder = NewObject<UTestNode>();
    Holder->AddToRoot();
    UTestNode* Doomed = NewObject<UTestNode>();
    Holder->Child = Doomed;
    Holder->Children.Add(Doomed);
    Holder->Holder.Held = Doomed;
    // Marking overrides reachability: the holder is rooted and refers to the object in three
    // places, yet the collection frees it and sets those references to null.
    Doomed->MarkAsGarbage();
    // The slot index has to be read now, as the object is gone after the collection.
    const int32 DoomedSlot = static_cast<int32>(Doomed->GetUniqueID());
    const TWeakObjectPtr<UTestNode> WeakDoomed(Doomed);

    CollectGarbage();
    EXPECT_EQ(Holder->Child, nullptr);
    // The array keeps its length. Its element is set to null, not removed, so the indexes of other
    // elements would not shift.
    ASSERT_EQ(Holder->Children.Num(), 1);
    EXPECT_EQ(Holder->Children[0], nullptr);
    EXPECT_EQ(Holder->Holder.Held, nullptr);
    EXPECT_EQ(FUObjectArray::IndexToObject(DoomedSlot, true), nullptr);
    // Passing true also returns objects that are merely marked as garbage, so null here proves the
    // object was really freed.
    EXPECT_EQ(WeakDoomed.Get(true), nullptr);
}

TEST(GarbageCollection, AnFGCObjectKeepsWhatItReports)
{
    struct FKeeper : FGCObject
    {
        TObjectPtr<UTestNode> Kept;
        // The collector gets the member itself, not a copy of the pointer, which is how it can set
        // Kept to null once the object is garbage.
        void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Kept); }
    };
    FKeeper Keeper;
    Keeper.Kept = NewObject<UTestNode>();
    const TWeakObjectPtr<UTestNode> Weak(Keeper.Kept.Get());
    CollectGarbage();
    EXPECT_TRUE(Weak.IsValid());
    Keeper.Kept->MarkAsGarbage();
    CollectGarbage();
    EXPECT_EQ(Keeper.Kept, nullptr);
    EXPECT_FALSE(Weak.IsValid(true));
}

TEST(GarbageCollection, NothingIsCollectedUntilAsked)
{
    const TWeakObjectPtr<UTestNode> Weak(NewObject<UTestNode>());
    // A thousand loose objects must not trigger a collection by their number alone.
    for (int32 I = 0; I < 1000; ++I)
    {
        NewObject<UTestNode>();
    }
    EXPECT_TRUE(Weak.IsValid());
}

TEST(FUObjectDestroyer, DestroysTheObjectWithItsInnersAndClearsReferencesToThem)
{
    UTestNode* Holder = NewObject<UTestNode>();
    Holder->AddToRoot();
    ATestActor* Actor = NewObject<ATestActor>();
    // Being rooted does not protect the actor from DestroyNow, which differs from a plain
    // collection in that respect.
    Actor->AddToRoot();
    UTestNode* RuntimeInner = NewObject<UTestNode>(Actor);
    UTestNode* NestedInner = NewObject<UTestNode>(RuntimeInner);
    UTestComponent* Root = Actor->Root;
    Holder->Child = RuntimeInner;
    Holder->Children.Add(NestedInner);
    // A null map value gives the reference clearing an empty entry to pass over.
    Holder->ByName.FindOrAdd(FName(TEXT("Sub"))) = nullptr;
    const TWeakObjectPtr<UTestComponent> WeakRoot(Root);
    const TWeakObjectPtr<UTestSubComponent> WeakSub(Root->Sub);
    const TWeakObjectPtr<ATestActor> WeakActor(Actor);

    // Destroys the default subobjects and also the inner objects made later, at both levels.
    // Holder refers to one inner through a pointer and to the nested one through an array, and
    // both must read null afterwards.
    FUObjectDestroyer::DestroyNow(Actor);
    EXPECT_FALSE(WeakActor.IsValid());
    EXPECT_FALSE(WeakRoot.IsValid());
    EXPECT_FALSE(WeakSub.IsValid());
    EXPECT_EQ(Holder->Child, nullptr);
    EXPECT_EQ(Holder->Children[0], nullptr);
    EXPECT_TRUE(IsValid(Holder));

    Holder->RemoveFromRoot();
}

TEST(FUObjectDestroyer, WithoutInnersMovesThemToTheTransientPackage)
{
    UTestNode* Outer = NewObject<UTestNode>();
    UTestNode* Inner = NewObject<UTestNode>(Outer, TEXT("Kept"));
    Inner->AddToRoot();
    // False spares the inner objects. Inner is moved to the transient package under its old name,
    // so a lookup by its new path has to find it.
    FUObjectDestroyer::DestroyNow(Outer, false);
    ASSERT_TRUE(IsValid(Inner));
    EXPECT_EQ(Inner->GetOuter(), GetTransientPackage());
    EXPECT_EQ(FindObject<UTestNode>(nullptr, TEXT("/Engine/Transient.Kept")), Inner);
}

TEST(FUObjectDestroyer, RefusesClassesAndClassDefaultObjects)
{
    FUObjectDestroyer::DestroyNow(UTestOther::StaticClass());
    UObject* Default = UTestOther::StaticClass()->GetDefaultObject();
    FUObjectDestroyer::DestroyNow(Default);
    EXPECT_TRUE(IsValid(UTestOther::StaticClass()));
    EXPECT_TRUE(IsValid(Default));
    // Creating an instance shows that the class still works after both refused calls, not just
    // that its pointer looks valid.
    EXPECT_NE(NewObject<UTestOther>(), nullptr);
}
