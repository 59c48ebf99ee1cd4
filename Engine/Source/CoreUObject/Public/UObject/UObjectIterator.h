/*
 * Walks the global object array and yields the objects that pass a class and flag filter. Advance
 * does the searching for both construction and ++, so a TObjectIterator rests on a match or on
 * null. TObjectRange stores only the filter and starts a new walk at each begin(). The walk takes
 * no snapshot and keeps no object alive.
 */
#pragma once

// TObjectIterator<T>: every live object that is a T, in slot order, skipping garbage and, by
// default, class default objects.
#include "UObject/Class.h"
#include "UObject/UObjectArray.h"

template <typename T>
class TObjectIterator
{
public:
    explicit TObjectIterator(EObjectFlags ExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true)
        : Class(T::StaticClass()), Exclusion(ExclusionFlags), bDerived(bIncludeDerivedClasses)
    {
        Advance();
    }
    struct FEndTag
    {
    };
    // Runs no search, so Current stays null and the iterator reads as finished.
    explicit TObjectIterator(FEndTag) : Class(nullptr), Exclusion(RF_NoFlags), bDerived(false) {}

    explicit operator bool() const { return Current != nullptr; }
    bool operator!() const { return Current == nullptr; }
    TObjectIterator& operator++()
    {
        Advance();
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Current); }
    T* operator->() const { return static_cast<T*>(Current); }

private:
    void Advance()
    {
        Current = nullptr;
        // The size is read again on each call, so an object created mid-loop is visited if its
        // slot lies ahead and missed if it reuses one already passed. With slot 0 free and the
        // first match in slot 2, Index goes from -1 to 2, and the next call resumes at 3.
        const int32 Num = FUObjectArray::GetObjectArrayNum();
        while (++Index < Num)
        {
            UObject* Object = FUObjectArray::IndexToObject(Index);
            if (Object && !Object->HasAnyFlags(Exclusion) &&
                (bDerived ? Object->IsA(Class) : Object->GetClass() == Class))
            {
                Current = Object;
                return;
            }
        }
    }

    UClass* Class;
    EObjectFlags Exclusion;
    bool bDerived;
    int32 Index = -1;
    UObject* Current = nullptr;
};

template <typename T>
class TObjectRange
{
public:
    explicit TObjectRange(EObjectFlags ExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true)
        : Flags(ExclusionFlags), bDerived(bIncludeDerivedClasses)
    {
    }

    struct FIterator
    {
        TObjectIterator<T> It;
        T* operator*() const { return *It; }
        FIterator& operator++()
        {
            ++It;
            return *this;
        }
        // Ignores its argument: the walk ends when this iterator runs out, so end() is only a
        // placeholder for range-based for.
        bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
    };
    FIterator begin() const { return FIterator{TObjectIterator<T>(Flags, bDerived)}; }
    FIterator end() const { return FIterator{TObjectIterator<T>(typename TObjectIterator<T>::FEndTag())}; }

private:
    EObjectFlags Flags;
    bool bDerived;
};
