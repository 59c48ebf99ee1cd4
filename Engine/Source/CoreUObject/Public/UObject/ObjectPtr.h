/*
 * Holds one raw pointer, so a property can name its target type while other code goes on using T*.
 * Construction and assignment store the address; Get, the conversion and the operators hand it
 * back without a null check. With no reference count or destructor, copying or dropping one leaves
 * the object's lifetime alone.
 */
#pragma once

// TObjectPtr<T>: a plain pointer in the form reflected properties declare. It converts to and
// from T* implicitly; the garbage collector reads it as the pointer it holds.
#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <type_traits>

template <typename T>
class TObjectPtr
{
public:
    TObjectPtr() = default;
    TObjectPtr(std::nullptr_t) {}
    TObjectPtr(T* InObject) : Object(InObject) {}
    // Accepts a TObjectPtr to a derived class but not the reverse. It goes through Get() because
    // Object is private to each instantiation.
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TObjectPtr(const TObjectPtr<U>& Other) : Object(Other.Get())
    {
    }

    TObjectPtr& operator=(T* InObject)
    {
        Object = InObject;
        return *this;
    }
    TObjectPtr& operator=(std::nullptr_t)
    {
        Object = nullptr;
        return *this;
    }
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TObjectPtr& operator=(const TObjectPtr<U>& Other)
    {
        Object = Other.Get();
        return *this;
    }

    T* Get() const { return Object; }
    operator T*() const { return Object; }
    T* operator->() const { return Object; }
    T& operator*() const { return *Object; }

    friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return GetTypeHash(static_cast<const void*>(Ptr.Object)); }

private:
    T* Object = nullptr;
};

template <typename T, typename U>
bool operator==(const TObjectPtr<T>& A, const TObjectPtr<U>& B)
{
    return A.Get() == B.Get();
}
template <typename T, typename U>
bool operator==(const TObjectPtr<T>& A, U* B)
{
    return A.Get() == B;
}
// A nullptr literal cannot deduce U*, so it needs its own overload.
template <typename T>
bool operator==(const TObjectPtr<T>& A, std::nullptr_t)
{
    return A.Get() == nullptr;
}

template <typename T>
T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
    return Ptr.Get();
}
template <typename T>
T* ToRawPtr(T* Ptr)
{
    return Ptr;
}

// A second field or a virtual function would break this, and with it any code that reads the
// memory as a bare pointer.
static_assert(sizeof(TObjectPtr<int>) == sizeof(void*), "TObjectPtr must be exactly a pointer");
