/*
 * Adds static typing to FWeakObjectPtr, which holds the only state and does the resolving. Raw
 * pointers and TObjectPtr are converted to const UObject* on the way in, and Get casts the
 * resolved object back to T on the way out. Each access resolves again, so a result can turn null
 * between two calls; fetch the pointer once with Get, test it and use that copy.
 */
#pragma once

// TWeakObjectPtr<T>: a typed FWeakObjectPtr; T may be incomplete where the pointer is declared.
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

template <typename T>
class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    // The step through const T* applies the derived-to-base conversion before the type is dropped
    // to UObject. It needs T to be complete, but only where this constructor is instantiated, not
    // where the pointer is declared.
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TWeakObjectPtr(U* Object) : Weak(static_cast<const UObject*>(static_cast<const T*>(Object)))
    {
    }
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TWeakObjectPtr(const TObjectPtr<U>& Object) : TWeakObjectPtr(Object.Get())
    {
    }
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeakPtr())
    {
    }

    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TWeakObjectPtr& operator=(U* Object)
    {
        Weak = static_cast<const UObject*>(static_cast<const T*>(Object));
        return *this;
    }
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TWeakObjectPtr& operator=(const TObjectPtr<U>& Object)
    {
        return operator=(Object.Get());
    }
    template <typename U>
        requires(std::is_convertible_v<U*, T*>)
    TWeakObjectPtr& operator=(const TWeakObjectPtr<U>& Other)
    {
        Weak = Other.GetWeakPtr();
        return *this;
    }
    TWeakObjectPtr& operator=(std::nullptr_t)
    {
        Weak.Reset();
        return *this;
    }

    T* Get(bool bEvenIfGarbage = false) const { return static_cast<T*>(Weak.Get(bEvenIfGarbage)); }
    bool IsValid(bool bEvenIfGarbage = false) const { return Weak.IsValid(bEvenIfGarbage); }
    bool IsStale(bool bIncludingIfGarbage = true) const { return Weak.IsStale(bIncludingIfGarbage); }
    bool IsExplicitlyNull() const { return Weak.IsExplicitlyNull(); }
    void Reset() { Weak.Reset(); }

    explicit operator bool() const { return IsValid(); }
    // Yields null once the object is dead or garbage, so check before dereferencing.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    const FWeakObjectPtr& GetWeakPtr() const { return Weak; }

    template <typename U>
    bool operator==(const TWeakObjectPtr<U>& Other) const
    {
        return Weak == Other.GetWeakPtr();
    }
    // Either direction of conversion will do, so a pointer to a base or to a derived class can be
    // compared. A dead weak pointer equals a null raw pointer.
    template <typename U>
        requires(std::is_convertible_v<U*, const T*> || std::is_convertible_v<const T*, U*>)
    bool operator==(U* Other) const
    {
        return Get() == Other;
    }
    // True for a pointer whose object has died as well as for one never set; IsExplicitlyNull
    // tells the two apart.
    bool operator==(std::nullptr_t) const { return !IsValid(); }

    // Hashes the stored index and serial number, so the value does not change when the object
    // dies.
    friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.Weak); }

private:
    FWeakObjectPtr Weak;
};

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
    return TWeakObjectPtr<T>(Object);
}
