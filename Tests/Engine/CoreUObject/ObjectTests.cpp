/*
 * Exercises the object system from the outside: weak pointers, casts, class and enum reflection,
 * naming and lookup, default subobjects, asset loading and object delegates. Most tests create
 * objects with NewObject, change or destroy them, and then check that pointers and lookups by name
 * agree with what is left. Classes, names, asset loaders and object slots are shared by the whole
 * process, so tests that register a loader unregister it again. The last test repeats creation and
 * destruction many times to check that the name table stays exact.
 */
#include "TestObjects.h"

#include "Delegates/Delegate.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(WeakObjectPtr, TurnsNullWhenTheObjectDiesAndNeverResolvesToTheNextObjectInItsSlot)
{
    UTestNode* First = NewObject<UTestNode>();
    const TWeakObjectPtr<UTestNode> Weak(First);
    const TWeakObjectPtr<UObject> AsBase = Weak;
    ASSERT_EQ(Weak.Get(), First);
    EXPECT_TRUE(Weak.IsValid());
    EXPECT_EQ(AsBase.Get(), First);
    EXPECT_TRUE(Weak == First);

    // Read before the object is destroyed, to prove later that the next object really takes the
    // same slot.
    const uint32 Slot = First->GetUniqueID();
    FUObjectDestroyer::DestroyNow(First);
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(Weak.Get(), nullptr);
    // Stale means the pointer once had an object and lost it, as opposed to one that was reset or
    // never set.
    EXPECT_TRUE(Weak.IsStale());
    EXPECT_FALSE(static_cast<bool>(Weak));

    UTestNode* Second = NewObject<UTestNode>();
    // An assertion, because the checks after it prove nothing unless the slot is shared. A weak
    // pointer that remembered the slot alone would now resolve to Second.
    ASSERT_EQ(Second->GetUniqueID(), Slot) << "the freed slot is reused first";
    EXPECT_EQ(Weak.Get(), nullptr);
    // The slots are equal, so the hash must also take in whatever tells the two occupants apart.
    EXPECT_NE(GetTypeHash(Weak), GetTypeHash(TWeakObjectPtr<UTestNode>(Second)));
}

TEST(WeakObjectPtr, TurnsNullAsSoonAsTheObjectIsMarkedAsGarbage)
{
    UTestNode* Node = NewObject<UTestNode>();
    TWeakObjectPtr<UTestNode> Weak(Node);
    // Marking does not free anything. The object is still in memory, which is why Get(true) can
    // return it below while plain Get treats it as gone.
    Node->MarkAsGarbage();
    EXPECT_FALSE(IsValid(Node));
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_EQ(Weak.Get(true), Node);
    EXPECT_FALSE(IsValid(nullptr));

    Weak.Reset();
    // Resetting forgets the old object entirely, so the pointer counts as null by choice and no
    // longer as stale.
    EXPECT_TRUE(Weak.IsExplicitlyNull());
    EXPECT_FALSE(Weak.IsStale());
}

TEST(Cast, IsNullForNullAndForForeignClasses)
{
    UTestLeaf* Leaf = NewObject<UTestLeaf>();
    UTestOther* Other = NewObject<UTestOther>();
    UObject* LeafAsObject = Leaf;
    UObject* OtherAsObject = Other;
    UObject* Null = nullptr;

    EXPECT_EQ(Cast<UTestNode>(LeafAsObject), Leaf);
    EXPECT_EQ(Cast<UTestLeaf>(LeafAsObject), Leaf);
    EXPECT_EQ(Cast<UTestNode>(OtherAsObject), nullptr);
    EXPECT_EQ(Cast<UTestNode>(Null), nullptr);
    // ExactCast wants the very class and refuses a leaf asked for as its base, where Cast accepts
    // any class along the chain.
    EXPECT_EQ(ExactCast<UTestNode>(LeafAsObject), nullptr);
    EXPECT_EQ(ExactCast<UTestLeaf>(LeafAsObject), Leaf);

    const UObject* ConstLeaf = Leaf;
    const UTestNode* ConstNode = Cast<UTestNode>(ConstLeaf);
    EXPECT_EQ(ConstNode, Leaf);

    TObjectPtr<UObject> Ptr = LeafAsObject;
    EXPECT_EQ(Cast<UTestLeaf>(Ptr), Leaf);
}

TEST(Class, IsAAndIsChildOfFollowTheClassChain)
{
    UTestLeaf* Leaf = NewObject<UTestLeaf>();
    EXPECT_TRUE(Leaf->IsA<UTestLeaf>());
    EXPECT_TRUE(Leaf->IsA<UTestNode>());
    EXPECT_TRUE(Leaf->IsA<UObject>());
    EXPECT_FALSE(Leaf->IsA<UTestOther>());
    // A null class matches nothing, and the call has to cope with it without reading through it.
    EXPECT_FALSE(Leaf->IsA(nullptr));

    EXPECT_TRUE(UTestLeaf::StaticClass()->IsChildOf(UTestNode::StaticClass()));
    // A class counts as a child of itself here, whereas GetDerivedClasses below leaves the
    // starting class out.
    EXPECT_TRUE(UTestLeaf::StaticClass()->IsChildOf(UTestLeaf::StaticClass()));
    EXPECT_FALSE(UTestNode::StaticClass()->IsChildOf(UTestLeaf::StaticClass()));
    EXPECT_EQ(UTestLeaf::StaticClass()->GetSuperClass(), UTestNode::StaticClass());
    EXPECT_EQ(UObject::StaticClass()->GetSuperClass(), nullptr);
    EXPECT_EQ(Leaf->GetClass(), UTestLeaf::StaticClass());
    // Classes are objects too, and their own class is UClass.
    EXPECT_EQ(UTestLeaf::StaticClass()->GetClass(), UClass::StaticClass());

    TArray<UClass*> Derived;
    UClass::GetDerivedClasses(UTestNode::StaticClass(), Derived);
    EXPECT_TRUE(Derived.Contains(UTestLeaf::StaticClass()));
    EXPECT_FALSE(Derived.Contains(UTestNode::StaticClass()));
}

TEST(Class, NamesPathsAndLookupFollowTheEngineRules)
{
    struct FCase
    {
        UClass* Class;
        const TCHAR* Name;
        const TCHAR* Path;
        const TCHAR* Prefix;
    };
    // Reflected names drop the C++ prefix letter: UTestNode becomes TestNode and ATestActor
    // becomes TestActor. The path is /Script/, the module, a dot and that name, and the dropped
    // letter stays available through GetPrefixCPP.
    const FCase Cases[] = {
        {UTestNode::StaticClass(), u"TestNode", u"/Script/CoreUObjectTests.TestNode", u"U"},
        {ATestActor::StaticClass(), u"TestActor", u"/Script/CoreUObjectTests.TestActor", u"A"},
        {UObject::StaticClass(), u"Object", u"/Script/CoreUObject.Object", u"U"},
        {UPackage::StaticClass(), u"Package", u"/Script/CoreUObject.Package", u"U"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Class->GetName(), FString(Case.Name));
        EXPECT_EQ(Case.Class->GetPathName(), FString(Case.Path));
        EXPECT_EQ(FString(Case.Class->GetPrefixCPP()), FString(Case.Prefix));
        EXPECT_EQ(UClass::FindClassByPath(Case.Path), Case.Class);
        EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), Case.Class);
    }
    // The quoted form with the class name in front is accepted as well, and resolves to the same
    // class as the bare path.
    EXPECT_EQ(UClass::FindClassByPath(TEXT("Class'/Script/CoreUObjectTests.TestLeaf'")), UTestLeaf::StaticClass());
    EXPECT_EQ(FindFirstObject<UClass>(TEXT("TestLeaf")), UTestLeaf::StaticClass());
    EXPECT_EQ(UClass::FindClassByPath(TEXT("/Script/CoreUObjectTests.NoSuchClass")), nullptr);
    EXPECT_EQ(UClass::FindClassByPath(TEXT("/Script/NoSuchModule.TestNode")), nullptr);
    EXPECT_EQ(FindObject<UTestNode>(nullptr, TEXT("/Script/CoreUObjectTests.TestNode")), nullptr) << "a class is not a UTestNode";
}

TEST(Class, FlagsAreRecordedAndInheritedAsTheEngineDoes)
{
    UClass* Configured = UTestConfigured::StaticClass();
    UClass* Child = UTestConfiguredChild::StaticClass();
    EXPECT_TRUE(Configured->HasAllClassFlags(CLASS_Transient | CLASS_Config));
    EXPECT_FALSE(Configured->HasAnyClassFlags(CLASS_NotPlaceable));
    EXPECT_EQ(Configured->GetConfigName(), FName(TEXT("Game")));
    // Transient, Config and the config name Game also hold for the parent, while NotPlaceable is
    // the child's own: the parent was just checked not to have it.
    EXPECT_TRUE(Child->HasAllClassFlags(CLASS_Transient | CLASS_Config | CLASS_NotPlaceable));
    EXPECT_EQ(Child->GetConfigName(), FName(TEXT("Game")));

    EXPECT_TRUE(UTestAbstract::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
    // NewObject refuses a class marked abstract by returning null, so callers that pass a class
    // chosen at run time have to check the result.
    EXPECT_EQ(NewObject<UTestAbstract>(), nullptr);
    EXPECT_FALSE(UTestLeaf::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
}

TEST(Object, DefaultSubobjectsGetTheirOwnerAsOuterAndTheGivenNames)
{
    UPackage* Package = CreatePackage(TEXT("/Game/Maps/Arena"));
    // The actor has the same short name as its package, as a map asset would. That is why its path
    // repeats the word: /Game/Maps/Arena.Arena.
    ATestActor* Actor = NewObject<ATestActor>(Package, TEXT("Arena"));
    ASSERT_NE(Actor->Root, nullptr);
    ASSERT_NE(Actor->GetSecret(), nullptr);

    UTestComponent* Root = Actor->Root;
    EXPECT_EQ(Root->GetOuter(), Actor);
    EXPECT_EQ(Root->OuterDuringConstruction, Actor);
    EXPECT_EQ(Root->GetName(), FString(TEXT("Root")));
    EXPECT_TRUE(Root->HasAnyFlags(RF_DefaultSubObject));
    EXPECT_EQ(Actor->GetSecret()->GetName(), FString(TEXT("Secret")));

    // Nested: the component's own subobject belongs to the component.
    ASSERT_NE(Root->Sub, nullptr);
    EXPECT_EQ(Root->Sub->GetOuter(), Root);
    EXPECT_EQ(Root->Sub->GetName(), FString(TEXT("Sub")));
    EXPECT_EQ(Root->Sub->GetTypedOuter<ATestActor>(), Actor);
    EXPECT_EQ(Root->Sub->GetOutermost(), Package);

    EXPECT_EQ(Actor->GetPathName(), FString(TEXT("/Game/Maps/Arena.Arena")));
    // A dot separates the package from its top object, a colon comes before the first subobject,
    // and further levels use dots again.
    EXPECT_EQ(Root->Sub->GetPathName(), FString(TEXT("/Game/Maps/Arena.Arena:Root.Sub")));
    EXPECT_EQ(Root->GetFullName(), FString(TEXT("TestComponent /Game/Maps/Arena.Arena:Root")));

    TArray<UObject*> Subobjects;
    Actor->GetDefaultSubobjects(Subobjects);
    // Two and not three, because the list holds direct subobjects and Sub belongs to Root. The
    // assertion guards the indexing that follows.
    ASSERT_EQ(Subobjects.Num(), 2);
    EXPECT_EQ(Subobjects[0], Root);
    EXPECT_EQ(Subobjects[1], Actor->GetSecret());
    EXPECT_EQ(Actor->GetDefaultSubobjectByName(TEXT("Secret")), Actor->GetSecret());
    // With a null outer the name is a full path from the package down; with an outer, as in the
    // next check, it is relative to that object.
    EXPECT_EQ(FindObject<UTestSubComponent>(nullptr, TEXT("/Game/Maps/Arena.Arena:Root.Sub")), Root->Sub);
    EXPECT_EQ(FindObject<UTestComponent>(Actor, TEXT("Root")), Root);
}

// Satisfied when Hidden can be named from outside the class. For a private member the expression
// is ill-formed, which makes the concept false instead of breaking the build.
template <typename T>
concept CanReadHidden = requires(T* Object) { Object->Hidden; };

TEST(Object, GeneratedBodyLeavesTheFollowingMembersPrivate)
{
    // Fails at compile time if the generated body macro leaves its own access level in force for
    // the members after it.
    static_assert(!CanReadHidden<UTestDefaultAccess>);
    UTestDefaultAccess* Object = NewObject<UTestDefaultAccess>();
    const FProperty* Hidden = UTestDefaultAccess::StaticClass()->FindPropertyByName(FName(TEXT("Hidden")));
    ASSERT_NE(Hidden, nullptr);
    // Reflection finds the value by its place in the object, so C++ access rules do not apply, and
    // reads the 4 that a new object holds.
    EXPECT_EQ(*Hidden->ContainerPtrToValuePtr<int32>(Object), 4);
    EXPECT_TRUE(Hidden->HasAnyPropertyFlags(CPF_NativeAccessSpecifierPrivate));
}

TEST(Object, CreateDefaultSubobjectOutsideAConstructorReturnsNull)
{
    UTestNode* Node = NewObject<UTestNode>();
    // Default subobjects can be added while their owner is being constructed. Afterwards the call
    // has to return null instead of attaching a late one.
    EXPECT_EQ(Node->CreateDefaultSubobject<UTestNode>(TEXT("Late")), nullptr);
}

TEST(Object, ConstructorTakingAnObjectInitializerSeesItsOuter)
{
    UTestNode* Outer = NewObject<UTestNode>();
    UTestWithInitializer* Object = NewObject<UTestWithInitializer>(Outer);
    // The constructor records what the initializer reports, so the outer must be known before the
    // object is finished.
    EXPECT_EQ(Object->SeenOuter, Outer);
    EXPECT_EQ(Object->GetOuter(), Outer);
}

TEST(Object, NamesAreUniquePerOuterAndDefaultToTheTransientPackage)
{
    UTestNode* First = NewObject<UTestNode>();
    UTestNode* Second = NewObject<UTestNode>();
    EXPECT_EQ(First->GetOuter(), GetTransientPackage());
    EXPECT_EQ(GetTransientPackage()->GetName(), FString(TEXT("/Engine/Transient")));
    // Two unnamed objects of one class in the same outer get different generated names, built from
    // the class name, an underscore and a number.
    EXPECT_NE(First->GetName(), Second->GetName());
    EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestNode_")));
    EXPECT_EQ(First->GetPathName(), FString(TEXT("/Engine/Transient.")) + First->GetName());

    UTestNode* Named = NewObject<UTestNode>(First, TEXT("Flash"));
    UTestNode* SameNameElsewhere = NewObject<UTestNode>(Second, TEXT("Flash"));
    // Asking for a taken name in the same outer does not replace or return the first object. The
    // new one gets another name, and the lookup below still finds Named.
    UTestNode* Clash = NewObject<UTestNode>(First, TEXT("Flash"));
    EXPECT_EQ(Named->GetName(), FString(TEXT("Flash")));
    EXPECT_EQ(SameNameElsewhere->GetName(), FString(TEXT("Flash")));
    EXPECT_NE(Clash->GetName(), FString(TEXT("Flash")));
    EXPECT_EQ(FindObject<UTestNode>(First, TEXT("Flash")), Named);

    // Generated names and names spelt out by hand meet in one table: each finds the other's
    // object by its printed name, and the generator steps over a name already given by hand.
    UTestNode* Generated = NewObject<UTestNode>(First);
    EXPECT_EQ(FindObject<UTestNode>(First, *Generated->GetName()), Generated);
    const FName GeneratedName = Generated->GetFName();
    // FName stores its number one higher than it prints, so the macro takes one off before one is
    // added for the next name. If Generated is TestNode_7, the stored number is 8, the macro gives
    // 7 and NextName is TestNode_8.
    const FString NextName = FString::Printf(TEXT("TestNode_%d"), NAME_INTERNAL_TO_EXTERNAL(GeneratedName.GetNumber()) + 1);
    // Takes by hand the name the generator would be expected to give next, so AfterIt has to skip
    // it.
    UTestNode* ByHand = NewObject<UTestNode>(First, FName(*NextName));
    UTestNode* AfterIt = NewObject<UTestNode>(First);
    EXPECT_EQ(ByHand->GetName(), NextName);
    EXPECT_NE(AfterIt->GetName(), NextName);
    EXPECT_EQ(FindObject<UTestNode>(First, *NextName), ByHand);
    EXPECT_EQ(FindObject<UTestNode>(First, *AfterIt->GetName()), AfterIt);
}

TEST(Object, TheClassDefaultObjectIsCreatedOnFirstRequestAndNotIterated)
{
    UClass* Class = UTestOther::StaticClass();
    // Passing false looks without creating, so null shows that no default object has been made for
    // this class so far.
    EXPECT_EQ(Class->GetDefaultObject(false), nullptr);
    UObject* Default = Class->GetDefaultObject();
    ASSERT_NE(Default, nullptr);
    EXPECT_EQ(Class->GetDefaultObject(), Default);
    EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
    EXPECT_EQ(Default->GetClass(), Class);
    EXPECT_EQ(UTestAbstract::StaticClass()->GetDefaultObject() != nullptr, true) << "abstract by specifier, constructible in C++";

    UTestOther* Live = NewObject<UTestOther>();
    UTestOther* Dead = NewObject<UTestOther>();
    Dead->MarkAsGarbage();
    TArray<UTestOther*> Seen;
    // Live, Dead and the default object are all of this class and still in memory, so leaving the
    // latter two out is the iterator's own doing.
    for (TObjectIterator<UTestOther> It; It; ++It)
    {
        Seen.Add(*It);
    }
    EXPECT_TRUE(Seen.Contains(Live));
    EXPECT_FALSE(Seen.Contains(Dead)) << "garbage is skipped";
    EXPECT_FALSE(Seen.Contains(static_cast<UTestOther*>(Default))) << "class default objects are skipped";
}

TEST(Enum, EntriesNamesAndValuesMatchTheDeclaration)
{
    UEnum* Enum = StaticEnum<ETestDifficulty>();
    ASSERT_NE(Enum, nullptr);
    EXPECT_EQ(Enum->GetName(), FString(TEXT("ETestDifficulty")));
    EXPECT_EQ(Enum->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.ETestDifficulty")));
    // The entries are Easy 0, Normal 1 and Hard 5. The added MAX entry is one above the highest
    // value, so it is 6 and not the number of entries.
    EXPECT_EQ(Enum->NumEnums(), 4) << "three entries and ETestDifficulty_MAX";
    EXPECT_EQ(Enum->GetNameStringByValue(0), FString(TEXT("Easy")));
    EXPECT_EQ(Enum->GetNameStringByValue(5), FString(TEXT("Hard")));
    // Values may have gaps. 3 lies between Normal and Hard and gives an empty string instead of
    // the nearest entry.
    EXPECT_EQ(Enum->GetNameStringByValue(3), FString());
    // The FName form carries the enum name in front, whereas the string form is the bare entry.
    // Lookup by name accepts both.
    EXPECT_EQ(Enum->GetNameByValue(1), FName(TEXT("ETestDifficulty::Normal")));
    // Normal has a display name of its own. Easy has none, so its display name falls back to the
    // entry name.
    EXPECT_EQ(Enum->GetDisplayNameStringByValue(1), FString(TEXT("Medium")));
    EXPECT_EQ(Enum->GetDisplayNameStringByValue(0), FString(TEXT("Easy")));
    EXPECT_EQ(Enum->GetValueByName(TEXT("Hard")), 5);
    EXPECT_EQ(Enum->GetValueByName(TEXT("ETestDifficulty::Hard")), 5);
    EXPECT_EQ(Enum->GetMaxEnumValue(), 6);
    // Index and value differ: index 3 is the fourth entry, although no entry has the value 3.
    EXPECT_EQ(Enum->GetNameStringByIndex(3), FString(TEXT("ETestDifficulty_MAX")));

    UEnum* Legacy = StaticEnum<ETestLegacy::Type>();
    EXPECT_EQ(Legacy->GetCppForm(), UEnum::ECppForm::Namespaced);
    // For an enum wrapped in a namespace the prefix is the namespace, not the inner name Type.
    EXPECT_EQ(Legacy->GetNameByValue(1), FName(TEXT("ETestLegacy::Second")));
}

TEST(StaticLoadObject, AMissIsNullSilentAndRemembered)
{
    int32 Calls = 0;
    // The loader counts its calls, so the test can tell a fresh load from a remembered answer. It
    // knows the full form Good.Good alone, which means a request for the short package path must
    // be expanded before it gets here.
    FAssetLoaders::Register(UTestNode::StaticClass(), [&Calls](const FString& Path) -> UObject* {
        ++Calls;
        if (Path == FString(TEXT("/Game/Things/Good.Good")))
        {
            return NewObject<UTestLeaf>(CreatePackage(TEXT("/Game/Things/Good")), TEXT("Good"));
        }
        return nullptr;
    });

    EXPECT_EQ(StaticLoadObject(UTestNode::StaticClass(), nullptr, TEXT("/Game/Things/Missing"), nullptr, LOAD_NoWarn | LOAD_Quiet), nullptr);
    // The short path before and this long one name the same object, so they have to share one
    // remembered miss.
    EXPECT_EQ(LoadObject<UTestNode>(nullptr, TEXT("/Game/Things/Missing.Missing")), nullptr);
    EXPECT_EQ(Calls, 1) << "the second request is answered from the remembered miss";

    UTestNode* Good = LoadObject<UTestNode>(nullptr, TEXT("/Game/Things/Good"));
    ASSERT_NE(Good, nullptr);
    EXPECT_TRUE(Good->IsRooted());
    EXPECT_EQ(LoadObject<UTestNode>(nullptr, TEXT("/Game/Things/Good.Good")), Good);
    // One call for the miss and one for the first load of Good. The repeated request finds the
    // loaded object without asking the loader again.
    EXPECT_EQ(Calls, 2);
    // A request for a child class is served by the base class's loader, and checked.
    EXPECT_EQ(LoadObject<UTestLeaf>(nullptr, TEXT("/Game/Things/Good.Good")), Good);
    EXPECT_EQ(LoadObject<UTestOther>(nullptr, TEXT("/Game/Things/Good.Good")), nullptr) << "no loader, wrong class";

    CollectGarbage();
    EXPECT_TRUE(IsValid(Good)) << "loaded assets live for the process";
    // The loader refers to the local Calls, so it must be gone before this function returns.
    FAssetLoaders::Unregister(UTestNode::StaticClass());
}

TEST(StaticLoadObject, AskingForABaseClassUsesTheLoaderOfADerivedClass)
{
    // Accepts any path, since this test is about which loader is picked and not about what it
    // loads.
    FAssetLoaders::Register(UTestLeaf::StaticClass(), [](const FString&) -> UObject* { return NewObject<UTestLeaf>(); });
    UObject* Loaded = StaticLoadObject(UTestNode::StaticClass(), nullptr, TEXT("/Game/Any"));
    EXPECT_NE(Cast<UTestLeaf>(Loaded), nullptr);
    FAssetLoaders::Unregister(UTestLeaf::StaticClass());
}

TEST(Delegate, CreateUObjectIsSkippedOnceTheObjectIsCollected)
{
    UTestNode* Node = NewObject<UTestNode>();
    Node->AddToRoot();
    // The delegate does not keep Node alive. That is why the object is rooted for the first call
    // and can be collected as soon as the root is removed.
    FSimpleDelegate Delegate = FSimpleDelegate::CreateUObject(Node, &UTestNode::Ping);
    EXPECT_TRUE(Delegate.ExecuteIfBound());
    EXPECT_EQ(Node->NumPings, 1);

    Node->RemoveFromRoot();
    CollectGarbage();
    // A dead binding reports itself as unbound, and executing it returns false without calling the
    // method.
    EXPECT_FALSE(Delegate.IsBound());
    EXPECT_FALSE(Delegate.ExecuteIfBound());
    // A new object in the freed slot does not revive the binding.
    NewObject<UTestNode>();
    EXPECT_FALSE(Delegate.ExecuteIfBound());
}

TEST(Object, GetWorldIsNullWithoutAWorldAndTheOuterChainIsWalked)
{
    UTestNode* Outer = NewObject<UTestNode>();
    UTestNode* Inner = NewObject<UTestNode>(Outer);
    EXPECT_EQ(Inner->GetWorld(), nullptr);
    EXPECT_TRUE(Inner->IsIn(Outer));
    // IsIn climbs the whole chain: the package is two levels up, past Outer.
    EXPECT_TRUE(Inner->IsIn(GetTransientPackage()));
    EXPECT_FALSE(Outer->IsIn(Inner));
    EXPECT_TRUE(Inner->IsValidLowLevel());

    // One call changes both the name and the outer. The lookup by the new path below shows that
    // the name table follows the move.
    EXPECT_TRUE(Inner->Rename(TEXT("Moved"), GetTransientPackage()));
    EXPECT_EQ(Inner->GetOuter(), GetTransientPackage());
    EXPECT_EQ(FindObject<UTestNode>(nullptr, TEXT("/Engine/Transient.Moved")), Inner);
    EXPECT_FALSE(Outer->Rename(TEXT("Moved"))) << "the name is taken in that outer";
    // Inner now sits directly in the transient package, so putting the package inside Inner would
    // make a loop that a walk up the outers could not leave.
    EXPECT_FALSE(GetTransientPackage()->Rename(nullptr, Inner)) << "no cycles";
}

TEST(Object, NameLookupsStayExactThroughHeavyCreateAndDestroyChurn)
{
    // Thousands of names under a few outers collide in the lookup table; destroying a random
    // half must leave every survivor findable and no dead name resolving.
    UTestNode* Outers[3] = {NewObject<UTestNode>(), NewObject<UTestNode>(), NewObject<UTestNode>()};
    // The three Alive arrays run in step, as do the two Dead ones: one index describes the same
    // object in each, so every add or removal has to touch the whole group.
    TArray<UObject*> Alive;
    TArray<FString> AliveNames;
    TArray<int32> AliveOuters;
    TArray<FString> DeadNames;
    TArray<int32> DeadOuters;
    // A fixed seed makes each run create and destroy in the same order, so a failure can be
    // repeated. The multiplication wraps around, which is well defined for unsigned numbers.
    uint32 Random = 12345;
    const auto Next = [&Random] { return Random = Random * 1103515245u + 12345u; };
    for (int32 Round = 0; Round < 4; ++Round)
    {
        for (int32 Index = 0; Index < 3000; ++Index)
        {
            // The shift drops the low bits, which repeat quickly in a generator of this kind. It
            // also leaves at most 65535, so the signed remainder is 0, 1 or 2.
            const int32 Which = int32(Next() >> 16) % 3;
            UTestNode* Node = NewObject<UTestNode>(Outers[Which]);
            Alive.Add(Node);
            AliveNames.Add(Node->GetName());
            AliveOuters.Add(Which);
        }
        // Runs backwards because RemoveAt shifts the later entries down, and those have already
        // been visited.
        for (int32 Index = Alive.Num() - 1; Index >= 0; --Index)
        {
            // One bit decides, so about half go in each round, including survivors of earlier
            // rounds. Of 12000 objects made in all, roughly 2800 should be left at the end.
            if ((Next() >> 16) & 1)
            {
                // Name and outer are saved first, since the entries at this index are removed
                // below.
                DeadNames.Add(AliveNames[Index]);
                DeadOuters.Add(AliveOuters[Index]);
                FUObjectDestroyer::DestroyNow(Alive[Index]);
                Alive.RemoveAt(Index);
                AliveNames.RemoveAt(Index);
                AliveOuters.RemoveAt(Index);
            }
        }
    }
    for (int32 Index = 0; Index < Alive.Num(); ++Index)
    {
        // Stops at the first miss, as one broken chain in the table could otherwise report
        // thousands of failures.
        ASSERT_EQ(FindObject<UTestNode>(Outers[AliveOuters[Index]], *AliveNames[Index]), Alive[Index]) << AliveNames[Index].ToUtf8();
    }
    for (int32 Index = 0; Index < DeadNames.Num(); ++Index)
    {
        // Names of destroyed objects from early rounds are checked after later rounds have added
        // more. The test therefore also expects that a generated name is not given out again in
        // the same outer.
        ASSERT_EQ(FindObject<UTestNode>(Outers[DeadOuters[Index]], *DeadNames[Index]), nullptr);
    }
}
