#pragma once

// TSubclassOf<T>: a class reference limited to T and its children. It holds any UClass, but
// reads back as null when the class is not a child of T.
#include "UObject/Class.h"

template <typename T>
class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    TSubclassOf(UClass* InClass) : Class(InClass) {}
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
    {
    }

    TSubclassOf& operator=(UClass* InClass)
    {
        Class = InClass;
        return *this;
    }

    UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
    operator UClass*() const { return Get(); }
    UClass* operator*() const { return Get(); }
    UClass* operator->() const { return Get(); }

    T* GetDefaultObject() const
    {
        UClass* Resolved = Get();
        return Resolved ? static_cast<T*>(Resolved->GetDefaultObject()) : nullptr;
    }

    friend uint32 GetTypeHash(const TSubclassOf& Ref) { return GetTypeHash(static_cast<const void*>(Ref.Class)); }

private:
    UClass* Class = nullptr;
};
