#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

// Names one binding. Copies of a delegate keep their binding's handle, so a multicast
// delegate can remove a binding by the handle its Add returned.
class CORE_API FDelegateHandle
{
public:
    enum EGenerateNewHandleType
    {
        GenerateNewHandle
    };

    FDelegateHandle() = default;
    explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

    bool IsValid() const { return ID != 0; }
    void Reset() { ID = 0; }

    bool operator==(const FDelegateHandle& Other) const = default;

    friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
    static uint64 GenerateNewID();

    uint64 ID = 0;
};

// One binding of a delegate: what it calls and what it depends on.
class IDelegateInstance
{
public:
    IDelegateInstance() = default;
    IDelegateInstance(const IDelegateInstance&) = delete;
    IDelegateInstance& operator=(const IDelegateInstance&) = delete;
    virtual ~IDelegateInstance() = default;

    // False once the shared object or UObject the binding depends on is gone.
    virtual bool IsSafeToExecute() const = 0;
    // The object the binding calls or depends on (null for lambdas and static functions).
    virtual const void* GetObjectPtr() const = 0;
    virtual UObject* GetUObject() const = 0;

    FDelegateHandle GetHandle() const { return Handle; }

private:
    const FDelegateHandle Handle{FDelegateHandle::GenerateNewHandle};
};

template <typename FuncType>
class IBaseDelegateInstance;

template <typename R, typename... ArgTypes>
class IBaseDelegateInstance<R(ArgTypes...)> : public IDelegateInstance
{
public:
    // Calls the binding; its owner must be alive.
    virtual R Execute(ArgTypes... Args) const = 0;
    // Calls the binding if its owner is alive, holding the owner for the call; false if skipped.
    virtual bool ExecuteIfSafe(ArgTypes... Args) const = 0;
};
