/*
 * Exercises the array, map and set containers, mostly by running a short series of edits and
 * comparing the whole content afterwards. The array tests stress growth, arguments that refer into
 * the array itself, element lifetimes and sorting. The map and set tests pin down insertion order
 * across removals, as well as case-insensitive string keys. Lifetimes are checked through a
 * counting element type whose static counter has to be back at zero when its arrays are gone.
 */
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts live instances so leaks and double destruction show up.
struct FTracked
{
    // Every constructor adds one and the destructor takes one away. The assignments leave it
    // alone, since they change a value and not the number of instances.
    static inline int32 Live = 0;
    std::unique_ptr<int32> Value;

    explicit FTracked(int32 V = 0) : Value(std::make_unique<int32>(V)) { ++Live; }
    FTracked(const FTracked& Other) : Value(std::make_unique<int32>(*Other.Value)) { ++Live; }
    FTracked(FTracked&& Other) noexcept : Value(std::move(Other.Value)) { ++Live; }
    FTracked& operator=(const FTracked& Other)
    {
        // The new int32 is made before the old one is released, so assigning an element to itself
        // still reads a live value. Other must not have been moved from, as its Value would then
        // be null.
        Value = std::make_unique<int32>(*Other.Value);
        return *this;
    }
    FTracked& operator=(FTracked&&) noexcept = default;
    ~FTracked() { --Live; }
    bool operator==(const FTracked& Other) const { return *Value == *Other.Value; }
};

TArray<FString> Strings(std::initializer_list<const char*> Items)
{
    TArray<FString> Result;
    for (const char* Item : Items)
    {
        Result.Add(FString(Item));
    }
    return Result;
}
}

TEST(TArrayTest, GrowthKeepsNonTrivialElements)
{
    TArray<FString> Array;
    for (int32 i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(Array.Add(FString::Printf(TEXT("item %d"), i)), i);
    }
    ASSERT_EQ(Array.Num(), 1000);
    for (int32 i = 0; i < 1000; i += 97)
    {
        EXPECT_EQ(Array[i], FString::Printf(TEXT("item %d"), i));
    }
    // Adding an element of the array itself while it has to grow.
    TArray<FString> Self = Strings({"first"});
    // Dropping the spare capacity makes the next Add reallocate while its argument still refers to
    // an element in the old buffer. The value has to survive that move.
    Self.Shrink();
    for (int32 i = 0; i < 20; ++i)
    {
        Self.Add(Self[0]);
        Self.Insert(Self[0], 0);
    }
    for (const FString& Item : Self)
    {
        EXPECT_EQ(Item.ToUtf8(), "first");
    }
}

TEST(TArrayTest, GetRefAddsReturnTheNewElementAcrossGrowth)
{
    TArray<FString> Array;
    for (int32 i = 0; i < 100; ++i)
    {
        // The remainder of i by 4 picks one of four ways to add. The last two give an empty string
        // that is filled in through the returned reference, which also proves that a zeroed
        // FString can be assigned to.
        FString& Added = (i % 4 == 0)   ? Array.Add_GetRef(FString::Printf(TEXT("%d"), i))
                         : (i % 4 == 1) ? Array.Emplace_GetRef(FString::Printf(TEXT("%d"), i))
                         : (i % 4 == 2) ? Array.AddDefaulted_GetRef()
                                        : Array.AddZeroed_GetRef();
        // A reference taken before the array grew would point into the old buffer and differ from
        // the address of the last element.
        EXPECT_EQ(&Added, &Array.Last());
        if (i % 4 >= 2)
        {
            Added = FString::Printf(TEXT("%d"), i);
        }
    }
    for (int32 i = 0; i < 100; ++i)
    {
        EXPECT_EQ(Array[i], FString::Printf(TEXT("%d"), i));
    }
}

TEST(TArrayTest, InsertRemoveAndLifetimes)
{
    {
        TArray<FTracked> Array;
        for (int32 i = 0; i < 10; ++i)
        {
            Array.Emplace(i);
        }
        // Traced from 0 to 9: the insert gives 0 1 2 100 3 and on to 9, and RemoveAt drops 0 and
        // 1. RemoveAtSwap then overwrites the leading 2 with the last element, 9, and two
        // defaulted zeros go in behind it.
        Array.Insert(FTracked(100), 3);
        Array.RemoveAt(0, 2);
        Array.RemoveAtSwap(0);
        Array.InsertDefaulted(1, 2);
        TArray<int32> Values;
        for (const FTracked& Item : Array)
        {
            Values.Add(*Item.Value);
        }
        EXPECT_EQ(Values, (TArray<int32>{9, 0, 0, 100, 3, 4, 5, 6, 7, 8}));
        // The temporary passed to Insert is already destroyed here, so only the elements in the
        // array may count as live.
        EXPECT_EQ(FTracked::Live, Array.Num());
        Array.SetNum(3);
        EXPECT_EQ(FTracked::Live, 3);
        TArray<FTracked> Copy = Array;
        TArray<FTracked> Moved = MoveTemp(Copy);
        EXPECT_EQ(Copy.Num(), 0);
        EXPECT_EQ(Moved, Array);
    }
    // The arrays went out of scope above. A positive count would mean a leaked element, a negative
    // one a double destruction.
    EXPECT_EQ(FTracked::Live, 0);

    TArray<int32> Numbers{1, 2, 3, 2, 4, 2, 5};
    EXPECT_EQ(Numbers.Remove(2), 3);
    EXPECT_EQ(Numbers, (TArray<int32>{1, 3, 4, 5}));
    EXPECT_EQ(Numbers.RemoveAll([](int32 V) { return V % 2 == 1; }), 3);
    EXPECT_EQ(Numbers, (TArray<int32>{4}));
    EXPECT_EQ(Numbers.RemoveSingle(7), 0);
    // Both spellings of the shrink switch.
    TArray<int32> Shrinking{1, 2, 3, 4};
    Shrinking.RemoveAt(0, 1, false);
    Shrinking.RemoveAt(0, 1, EAllowShrinking::No);
    Shrinking.RemoveAtSwap(0, 1, EAllowShrinking::Yes);
    EXPECT_EQ(Shrinking, (TArray<int32>{4}));
    // Removing by a reference into the array itself.
    TArray<int32> Same{5, 5, 1, 5};
    // The argument refers to the first element, which is itself removed. The result is 3 only if
    // the value looked for stays 5 while the elements shift.
    EXPECT_EQ(Same.Remove(Same[0]), 3);
    EXPECT_EQ(Same, (TArray<int32>{1}));
}

TEST(TArrayTest, SearchAndHelpers)
{
    TArray<int32> A{10, 20, 30, 20};
    int32 Index = 0;
    EXPECT_EQ(A.Find(20), 1);
    EXPECT_TRUE(A.Find(30, Index));
    EXPECT_EQ(Index, 2);
    EXPECT_FALSE(A.Find(99, Index));
    // A failed search overwrites the index, so the 2 from the previous hit does not linger.
    EXPECT_EQ(Index, INDEX_NONE);
    EXPECT_EQ(A.FindLast(20), 3);
    EXPECT_EQ(A.IndexOfByPredicate([](int32 V) { return V > 15; }), 1);
    EXPECT_EQ(*A.FindByPredicate([](int32 V) { return V > 25; }), 30);
    EXPECT_EQ(A.FindByKey(77), nullptr);
    EXPECT_EQ(A.AddUnique(10), 0);
    EXPECT_EQ(A.AddUnique(40), 4);
    EXPECT_EQ(A.Last(), 40);
    EXPECT_EQ(A.Last(1), 20);
    EXPECT_EQ(A.Pop(), 40);
    EXPECT_EQ(A.FilterByPredicate([](int32 V) { return V == 20; }).Num(), 2);
    A.Append({1, 2});
    A += TArray<int32>{3};
    EXPECT_EQ(A.Num(), 7);
    // The source is the array being grown, so its 7 elements have to be read correctly even if the
    // buffer moves.
    A.Append(A);
    EXPECT_EQ(A.Num(), 14);
    A.Init(7, 3);
    EXPECT_EQ(A, (TArray<int32>{7, 7, 7}));
    A.SetNumZeroed(5);
    EXPECT_EQ(A[4], 0);
    A.Reset();
    EXPECT_TRUE(A.IsEmpty());
    // Reset keeps the allocation for reuse, while Empty below gives it back and brings Max to 0.
    EXPECT_GE(A.Max(), 5);
    A.Empty();
    EXPECT_EQ(A.Max(), 0);
    EXPECT_FALSE(A.IsValidIndex(0));

    TArray<int32> ByIndex{1, 2, 3};
    // Num is read again on each pass, so added elements are visited too. Each start value adds
    // five more, as in 1, 11, 21, 31, 41, 51, where 51 fails the test and ends the chain: 3 + 3 *
    // 5 = 18.
    for (int32 i = 0; i < ByIndex.Num() && i < 100; ++i)
    {
        if (ByIndex[i] < 50)
        {
            ByIndex.Add(ByIndex[i] + 10);
        }
    }
    EXPECT_EQ(ByIndex.Num(), 18);
}

TEST(TArrayTest, SortsValuesAndPointersByPointee)
{
    TArray<FString> Names = Strings({"pear", "Apple", "fig"});
    Names.Sort();
    EXPECT_EQ(FString::Join(Names, TEXT(",")).ToUtf8(), "Apple,fig,pear");

    int32 Values[] = {30, 10, 20};
    TArray<int32*> Pointers{&Values[0], &Values[1], &Values[2]};
    // The predicate takes the pointed-to values, not the pointers, so the array must dereference
    // its elements before calling it.
    Pointers.Sort([](const int32& A, const int32& B) { return A < B; });
    EXPECT_EQ(Pointers[0], &Values[1]);
    EXPECT_EQ(Pointers[2], &Values[0]);
    Pointers.Sort();
    // Ordering by address would put the pointer to 30 first, because it is the first element of
    // Values. Getting 10 shows that the default order also looks at the pointees.
    EXPECT_EQ(*Pointers[0], 10);

    struct FEntry
    {
        int32 Key;
        int32 Order;
    };
    TArray<FEntry> Entries{{2, 0}, {1, 1}, {2, 2}, {1, 3}};
    Entries.StableSort([](const FEntry& A, const FEntry& B) { return A.Key < B.Key; });
    // Equal keys keep their original order: the two entries with key 1 stay as 1, 3, followed by
    // those with key 2 as 0, 2.
    EXPECT_EQ(Entries[0].Order, 1);
    EXPECT_EQ(Entries[1].Order, 3);
    EXPECT_EQ(Entries[2].Order, 0);

    // Not a strict weak order: must still stay inside the array.
    TArray<int32> Many;
    for (int32 i = 0; i < 200; ++i)
    {
        Many.Add(i % 7);
    }
    // With only seven distinct values among 200 there are many equal pairs, and the predicate says
    // true for them in both directions. The resulting order is not checked, only the count.
    Many.Sort([](int32 A, int32 B) { return A <= B; });
    EXPECT_EQ(Many.Num(), 200);
}

TEST(TMapTest, KeepsInsertionOrderAcrossRemove)
{
    TMap<FName, int32> Map;
    const char* Keys[] = {"e", "b", "d", "a", "c"};
    for (int32 i = 0; i < 5; ++i)
    {
        Map.Add(FName(Keys[i]), i);
    }
    EXPECT_EQ(Map.Remove(FName("d")), 1);
    EXPECT_EQ(Map.Remove(FName("zz")), 0);
    Map.Add(FName("b"), 10);  // replaces in place
    // The new key must go to the end and not into the gap left by "d", otherwise iteration would
    // no longer follow insertion order.
    Map.Add(FName("f"), 5);
    FString Order;
    for (const TPair<FName, int32>& Pair : Map)
    {
        Order += FString::Printf(TEXT("%s=%d "), *Pair.Key.ToString(), Pair.Value);
    }
    EXPECT_EQ(Order.ToUtf8(), "e=0 b=10 a=3 c=4 f=5 ");

    // Removal during iteration, then many adds that compact the holes.
    for (auto It = Map.CreateIterator(); It; ++It)
    {
        // The values at this point are 0, 10, 3, 4 and 5, so "a" and "f" are what remains.
        if (It.Value() % 2 == 0)
        {
            It.RemoveCurrent();
        }
    }
    TArray<FName> KeysLeft;
    Map.GenerateKeyArray(KeysLeft);
    EXPECT_EQ(KeysLeft, (TArray<FName>{FName("a"), FName("f")}));
    for (int32 i = 0; i < 100; ++i)
    {
        Map.Add(FName(*FString::Printf(TEXT("k%d"), i)), i);
        if (i % 3 == 0)
        {
            Map.Remove(FName(*FString::Printf(TEXT("k%d"), i)));
        }
    }
    // Of the 100 keys, the 34 whose number divides by 3 (0, 3, up to 99) are removed again, which
    // leaves 66 besides "a" and "f".
    EXPECT_EQ(Map.Num(), 2 + 66);
    int32 Previous = -1;
    for (auto& [Key, Value] : Map)
    {
        // The two older entries hold 3 and 5 and come before k1 with value 1, so they would break
        // the rising sequence.
        if (Key.ToString().StartsWith(TEXT("k")))
        {
            EXPECT_GT(Value, Previous);
            Previous = Value;
        }
    }
    EXPECT_EQ(Map.FindRef(FName("k98")), 98);
    // FindRef gives 0 for a missing key, which looks the same as a stored 0. Find tells the two
    // apart by returning null.
    EXPECT_EQ(Map.FindRef(FName("k99")), 0);
    EXPECT_EQ(Map.Find(FName("k99")), nullptr);
}

TEST(TMapTest, FStringKeysIgnoreCase)
{
    TMap<FString, int32> Map;
    Map.Add(TEXT("Health"), 100);
    Map.FindOrAdd(TEXT("AMMO")) = 30;
    ASSERT_NE(Map.Find(TEXT("health")), nullptr);
    EXPECT_EQ(*Map.Find(TEXT("HEALTH")), 100);
    EXPECT_EQ(Map.FindChecked(TEXT("ammo")), 30);
    // This matches the existing "Health" entry, so the value changes and the count does not.
    Map.Add(TEXT("hEaLtH"), 50);
    EXPECT_EQ(Map.Num(), 2);
    EXPECT_EQ(Map.FindRef(TEXT("Health")), 50);
    // The first spelling of the key stays.
    EXPECT_EQ(Map.begin()->Key.ToUtf8(), "Health");
    EXPECT_TRUE(Map.Contains(TEXT("ammo")));
    int32 Removed = 0;
    EXPECT_TRUE(Map.RemoveAndCopyValue(TEXT("Ammo"), Removed));
    EXPECT_EQ(Removed, 30);
    EXPECT_FALSE(Map.Contains(TEXT("ammo")));
}

TEST(TMapTest, SortsAndGeneratesArrays)
{
    TMap<int32, FString> Map;
    Map.Add(3, TEXT("c"));
    Map.Add(1, TEXT("a"));
    Map.Add(2, TEXT("b"));
    Map.KeySort([](int32 A, int32 B) { return A < B; });
    TArray<FString> Values;
    Map.GenerateValueArray(Values);
    EXPECT_EQ(FString::Join(Values, TEXT("")).ToUtf8(), "abc");
    Map.ValueSort([](const FString& A, const FString& B) { return B < A; });
    TArray<int32> Keys;
    Map.GetKeys(Keys);
    EXPECT_EQ(Keys, (TArray<int32>{3, 2, 1}));
    // Looks up by value and returns a pointer to the key. Running it after both sorts also checks
    // that lookups still work once the entries have been reordered.
    EXPECT_EQ(*Map.FindKey(TEXT("b")), 2);
    EXPECT_EQ(Map[1].ToUtf8(), "a");
    TMap<int32, FString> Copy = Map;
    EXPECT_TRUE(Copy.OrderIndependentCompareEqual(Map));

    TMap<const int32*, int32> ByPointer;
    const int32 Target = 4;
    ByPointer.Add(&Target, 1);
    EXPECT_TRUE(ByPointer.Contains(&Target));
}

TEST(TSetTest, AddFindRemoveAndOrder)
{
    TSet<FString> Set;
    // Starts as true so that the false expected below must have been written by Add.
    bool bAlready = true;
    Set.Add(TEXT("one"), &bAlready);
    EXPECT_FALSE(bAlready);
    Set.Add(TEXT("two"));
    // An equal element replaces the stored one in its place, so the set ends up with the new
    // spelling "ONE". The map differs: it keeps the first spelling of a key.
    Set.Add(TEXT("ONE"), &bAlready);
    EXPECT_TRUE(bAlready);
    Set.Add(TEXT("three"));
    EXPECT_EQ(Set.Num(), 3);
    EXPECT_TRUE(Set.Contains(TEXT("Two")));
    EXPECT_EQ(Set.Remove(TEXT("TWO")), 1);
    EXPECT_EQ(Set.Remove(TEXT("TWO")), 0);
    ASSERT_NE(Set.Find(TEXT("three")), nullptr);
    EXPECT_EQ(FString::Join(Set.Array(), TEXT(",")).ToUtf8(), "ONE,three");

    TSet<int32> A{1, 2, 3};
    const TSet<int32> B{2, 3, 4};
    // The three set operations return new sets and leave A as it was, which the final check relies
    // on: it expects 1 and 3 after removing just the 2.
    EXPECT_EQ(A.Intersect(B).Num(), 2);
    EXPECT_EQ(A.Union(B).Num(), 4);
    EXPECT_EQ(A.Difference(B).Array(), (TArray<int32>{1}));
    EXPECT_FALSE(A.Includes(B));
    for (auto It = A.CreateIterator(); It; ++It)
    {
        if (*It == 2)
        {
            It.RemoveCurrent();
        }
    }
    EXPECT_EQ(A.Array(), (TArray<int32>{1, 3}));
}
