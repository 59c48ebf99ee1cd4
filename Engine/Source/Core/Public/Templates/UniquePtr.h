/*
 * Holds a raw pointer together with a deleter and runs the deleter when the pointer is replaced or
 * the owner is destroyed. Copying is deleted; moves null the source, so one owner at a time is
 * responsible for the object. Destruction and assignment both go through Reset, and giving up
 * ownership goes through Release. A specialisation handles arrays, and the MakeUnique functions
 * pair the allocation with the matching form of delete.
 */
#pragma once

// Sole ownership of a heap object (or array), deleted when the owner goes.
#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <type_traits>

template <typename T>
struct TDefaultDelete
{
    TDefaultDelete() = default;
    // Lets an owner of a derived type move into an owner of its base. Deleting through the base
    // pointer then requires T to have a virtual destructor.
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TDefaultDelete(const TDefaultDelete<U>&)
    {
    }

    void operator()(T* Object) const
    {
        // Deleting a type that is only forward-declared could skip its destructor, so this turns
        // that case into a compile error.
        static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
        delete Object;
    }
};

// Memory from new[] must be released with delete[], hence a separate form for arrays.
template <typename T>
struct TDefaultDelete<T[]>
{
    void operator()(T* Objects) const
    {
        static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
        delete[] Objects;
    }
};

template <typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr
{
public:
    using ElementType = T;

    TUniquePtr() = default;
    TUniquePtr(std::nullptr_t) {}
    // Takes ownership, so the pointer must not belong to another owner. Being explicit prevents a
    // raw pointer from being adopted by accident.
    explicit TUniquePtr(T* InObject) : Object(InObject) {}
    TUniquePtr(T* InObject, Deleter InDeleter) : Object(InObject), DeleterInstance(MoveTemp(InDeleter)) {}

    TUniquePtr(const TUniquePtr&) = delete;
    TUniquePtr& operator=(const TUniquePtr&) = delete;

    // Nulling Other leaves its destructor with nothing to delete.
    TUniquePtr(TUniquePtr&& Other) noexcept
        : Object(Exchange(Other.Object, nullptr)), DeleterInstance(MoveTemp(Other.DeleterInstance))
    {
    }

    template <typename OtherType, typename OtherDeleter>
        requires(std::is_convertible_v<OtherType*, T*> && !std::is_array_v<OtherType>)
    TUniquePtr(TUniquePtr<OtherType, OtherDeleter>&& Other)
        : Object(Other.Release()), DeleterInstance(MoveTemp(Other.GetDeleter()))
    {
    }

    ~TUniquePtr() { Reset(); }

    TUniquePtr& operator=(TUniquePtr&& Other) noexcept
    {
        if (this != &Other)
        {
            // The old object is deleted by the old deleter, so the deleter may be replaced only
            // after this call.
            Reset(Other.Release());
            DeleterInstance = MoveTemp(Other.DeleterInstance);
        }
        return *this;
    }

    template <typename OtherType, typename OtherDeleter>
        requires(std::is_convertible_v<OtherType*, T*> && !std::is_array_v<OtherType>)
    TUniquePtr& operator=(TUniquePtr<OtherType, OtherDeleter>&& Other)
    {
        Reset(Other.Release());
        DeleterInstance = MoveTemp(Other.GetDeleter());
        return *this;
    }

    TUniquePtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    T* Get() const { return Object; }
    T* operator->() const
    {
        check(Object != nullptr);
        return Object;
    }
    T& operator*() const
    {
        check(Object != nullptr);
        return *Object;
    }

    bool IsValid() const { return Object != nullptr; }
    explicit operator bool() const { return Object != nullptr; }

    // The caller becomes responsible for the object; the deleter is not run.
    [[nodiscard]] T* Release() { return Exchange(Object, nullptr); }

    // The old object is deleted after the new one is stored, so its destructor sees a
    // consistent owner.
    void Reset(T* InObject = nullptr)
    {
        // A null old pointer never reaches the deleter. InObject must not be the pointer already
        // held, which would be deleted while still stored.
        if (T* Old = Exchange(Object, InObject))
        {
            DeleterInstance(Old);
        }
    }

    Deleter& GetDeleter() { return DeleterInstance; }
    const Deleter& GetDeleter() const { return DeleterInstance; }

private:
    T* Object = nullptr;
    // Lets a deleter without state, such as the default one, take up no room.
    [[no_unique_address]] Deleter DeleterInstance;
};

// The array form offers indexing in place of * and ->, and has no conversion from owners of other
// element types.
template <typename T, typename Deleter>
class TUniquePtr<T[], Deleter>
{
public:
    using ElementType = T;

    TUniquePtr() = default;
    TUniquePtr(std::nullptr_t) {}
    explicit TUniquePtr(T* InObjects) : Objects(InObjects) {}

    TUniquePtr(const TUniquePtr&) = delete;
    TUniquePtr& operator=(const TUniquePtr&) = delete;

    TUniquePtr(TUniquePtr&& Other) noexcept : Objects(Exchange(Other.Objects, nullptr)) {}
    ~TUniquePtr() { Reset(); }

    TUniquePtr& operator=(TUniquePtr&& Other) noexcept
    {
        if (this != &Other)
        {
            Reset(Other.Release());
        }
        return *this;
    }

    TUniquePtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    // The length is not stored, so the caller must keep Index below the allocated count.
    T& operator[](std::size_t Index) const { return Objects[Index]; }
    T* Get() const { return Objects; }
    bool IsValid() const { return Objects != nullptr; }
    explicit operator bool() const { return Objects != nullptr; }

    [[nodiscard]] T* Release() { return Exchange(Objects, nullptr); }

    void Reset(T* InObjects = nullptr)
    {
        if (T* Old = Exchange(Objects, InObjects))
        {
            DeleterInstance(Old);
        }
    }

private:
    T* Objects = nullptr;
    [[no_unique_address]] Deleter DeleterInstance;
};

template <typename A, typename DA, typename B, typename DB>
bool operator==(const TUniquePtr<A, DA>& Lhs, const TUniquePtr<B, DB>& Rhs) { return Lhs.Get() == Rhs.Get(); }
template <typename A, typename DA>
bool operator==(const TUniquePtr<A, DA>& Lhs, std::nullptr_t) { return !Lhs.IsValid(); }

template <typename T, typename Deleter>
uint32 GetTypeHash(const TUniquePtr<T, Deleter>& Ptr)
{
    // Hashes the address, not the object, which agrees with operator== comparing addresses.
    return GetTypeHash(static_cast<const void*>(Ptr.Get()));
}

template <typename T, typename... ArgTypes>
    requires(!std::is_array_v<T>)
[[nodiscard]] TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
    return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}

// An array of Count value-initialised elements.
template <typename T>
    requires(std::is_unbounded_array_v<T>)
[[nodiscard]] TUniquePtr<T> MakeUnique(std::size_t Count)
{
    return TUniquePtr<T>(new std::remove_extent_t<T>[Count]());
}
