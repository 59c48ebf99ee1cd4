#pragma once

// TMulticastDelegate<void(Args...)>: any number of bindings, all called by Broadcast in the
// order they were added. Handlers may add or remove bindings (or clear, reassign or destroy
// the delegate) while a broadcast runs: bindings added then first run on the next broadcast,
// bindings removed then are not called any more. Bindings whose shared object or UObject is
// gone are skipped and dropped.
#include "CoreTypes.h"
#include "Delegates/DelegateSignatureImpl.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename FuncType>
class TMulticastDelegate;

template <typename... ArgTypes>
class TMulticastDelegate<void(ArgTypes...)>
{
public:
    using FDelegate = TDelegate<void(ArgTypes...)>;

    TMulticastDelegate() = default;
    TMulticastDelegate(const TMulticastDelegate& Other) { CopyBindingsFrom(Other); }
    TMulticastDelegate(TMulticastDelegate&&) noexcept = default;

    TMulticastDelegate& operator=(const TMulticastDelegate& Other)
    {
        if (this != &Other)
        {
            CopyBindingsFrom(Other);
        }
        return *this;
    }
    TMulticastDelegate& operator=(TMulticastDelegate&&) noexcept = default;

    // Returns the binding's handle, or an invalid handle if Delegate is not bound.
    FDelegateHandle Add(const FDelegate& Delegate)
    {
        if (!Delegate.IsBound())
        {
            return FDelegateHandle();
        }
        FState& Bindings = GetOrCreateState();
        if (Bindings.BroadcastDepth == 0)
        {
            Compact(Bindings);
        }
        Bindings.Entries.push_back(Delegate);
        return Delegate.GetHandle();
    }

    template <typename... InArgTypes>
    FDelegateHandle AddStatic(InArgTypes&&... Args) { return Add(FDelegate::CreateStatic(Forward<InArgTypes>(Args)...)); }
    template <typename... InArgTypes>
    FDelegateHandle AddLambda(InArgTypes&&... Args) { return Add(FDelegate::CreateLambda(Forward<InArgTypes>(Args)...)); }
    template <typename... InArgTypes>
    FDelegateHandle AddRaw(InArgTypes&&... Args) { return Add(FDelegate::CreateRaw(Forward<InArgTypes>(Args)...)); }
    template <typename... InArgTypes>
    FDelegateHandle AddSP(InArgTypes&&... Args) { return Add(FDelegate::CreateSP(Forward<InArgTypes>(Args)...)); }
    template <typename... InArgTypes>
    FDelegateHandle AddSPLambda(InArgTypes&&... Args) { return Add(FDelegate::CreateSPLambda(Forward<InArgTypes>(Args)...)); }
    template <typename... InArgTypes>
    FDelegateHandle AddUObject(InArgTypes&&... Args) { return Add(FDelegate::CreateUObject(Forward<InArgTypes>(Args)...)); }
    template <typename... InArgTypes>
    FDelegateHandle AddWeakLambda(InArgTypes&&... Args) { return Add(FDelegate::CreateWeakLambda(Forward<InArgTypes>(Args)...)); }

    // True if a binding with this handle was removed.
    bool Remove(FDelegateHandle Handle)
    {
        return Handle.IsValid() && RemoveWhere([Handle](const FDelegate& Entry) { return Entry.GetHandle() == Handle; }, 1) > 0;
    }

    // Removes every binding that calls or depends on Object; returns how many.
    int32 RemoveAll(const void* Object)
    {
        return Object ? RemoveWhere([Object](const FDelegate& Entry) { return Entry.IsBoundToObject(Object); }) : 0;
    }

    void Clear()
    {
        RemoveWhere([](const FDelegate&) { return true; });
    }

    bool IsBound() const
    {
        return State && std::any_of(State->Entries.begin(), State->Entries.end(),
                                    [](const FDelegate& Entry) { return Entry.IsBound(); });
    }

    bool IsBoundToObject(const void* Object) const
    {
        return State && std::any_of(State->Entries.begin(), State->Entries.end(),
                                    [Object](const FDelegate& Entry) { return Entry.IsBoundToObject(Object); });
    }

    void Broadcast(ArgTypes... Args) const
    {
        if (!State)
        {
            return;
        }
        // Held for the whole broadcast: a handler may destroy or reassign this delegate.
        const TSharedPtr<FState> Pinned = State;
        FState& Bindings = *Pinned;
        ++Bindings.BroadcastDepth;
        const std::size_t NumToCall = Bindings.Entries.size();
        for (std::size_t Index = 0; Index < NumToCall; ++Index)
        {
            // The copy holds the binding if the handler removes it.
            const FDelegate Entry = Bindings.Entries[Index];
            Entry.ExecuteIfBound(Args...);
        }
        if (--Bindings.BroadcastDepth == 0 && Bindings.bHasGaps)
        {
            Compact(Bindings);
        }
    }

private:
    struct FState
    {
        std::vector<FDelegate> Entries;
        // Entries are only unbound, never erased, while a broadcast walks them.
        int32 BroadcastDepth = 0;
        bool bHasGaps = false;
    };

    FState& GetOrCreateState()
    {
        if (!State)
        {
            State = MakeShared<FState>();
        }
        return *State;
    }

    void CopyBindingsFrom(const TMulticastDelegate& Other)
    {
        TSharedPtr<FState> Copy;
        if (Other.State)
        {
            Copy = MakeShared<FState>();
            for (const FDelegate& Entry : Other.State->Entries)
            {
                if (Entry.IsBound())
                {
                    Copy->Entries.push_back(Entry);
                }
            }
        }
        State = MoveTemp(Copy);
    }

    template <typename PredicateType>
    int32 RemoveWhere(const PredicateType& Predicate, int32 MaxToRemove = INT32_MAX)
    {
        if (!State)
        {
            return 0;
        }
        int32 NumRemoved = 0;
        for (FDelegate& Entry : State->Entries)
        {
            if (NumRemoved < MaxToRemove && Entry.GetHandle().IsValid() && Predicate(Entry))
            {
                Entry.Unbind();
                ++NumRemoved;
            }
        }
        if (NumRemoved > 0)
        {
            State->bHasGaps = true;
            if (State->BroadcastDepth == 0)
            {
                Compact(*State);
            }
        }
        return NumRemoved;
    }

    static void Compact(FState& Bindings)
    {
        std::erase_if(Bindings.Entries, [](const FDelegate& Entry) { return !Entry.IsBound(); });
        Bindings.bHasGaps = false;
    }

    TSharedPtr<FState> State;
};
