#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

// Visits the live actors of class T (and subclasses) in a world, in spawn order. Actors
// destroyed during the iteration are skipped; actors spawned during it are visited too.
template <typename T>
class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* InWorld, UClass* InClass = T::StaticClass())
        : List(InWorld ? &InWorld->GetActorsOfClass(InClass) : nullptr)
    {
        Advance();
    }

    T* operator*() const { return static_cast<T*>((*List)[Index]); }
    T* operator->() const { return **this; }
    explicit operator bool() const { return List && Index < List->Num(); }
    TActorIterator& operator++()
    {
        ++Index;
        Advance();
        return *this;
    }

private:
    void Advance()
    {
        while (List && Index < List->Num() && !IsValid((*List)[Index]))
        {
            ++Index;
        }
    }

    const TArray<AActor*>* List;
    int32 Index = 0;
};

// TActorRange for range-for loops.
template <typename T>
class TActorRange
{
public:
    explicit TActorRange(const UWorld* InWorld) : World(InWorld) {}

    struct FSentinel
    {
    };
    struct FIterator
    {
        TActorIterator<T> It;
        T* operator*() const { return *It; }
        FIterator& operator++()
        {
            ++It;
            return *this;
        }
        bool operator!=(FSentinel) const { return bool(It); }
    };
    FIterator begin() const { return FIterator{TActorIterator<T>(World)}; }
    FSentinel end() const { return FSentinel{}; }

private:
    const UWorld* World;
};
