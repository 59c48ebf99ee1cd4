/*
 * Manages object lifetime through a separately allocated block that carries a shared and a weak
 * count. The strong types pair an object pointer with an FSharedReferencer and TWeakPtr pairs one
 * with an FWeakReferencer; those two helpers do the counting in their constructors and
 * destructors. When the shared count reaches zero the object is destroyed, and when the weak count
 * does, the block is freed. Creating the first owner also fills in the self-reference of an object
 * derived from TSharedFromThis. An object must be wrapped from a raw pointer only once, since each
 * wrapping makes a new block with its own counts.
 */
#pragma once

// Reference-counted ownership: TSharedRef (never null), TSharedPtr (may be null), TWeakPtr
// (observes without owning) and TSharedFromThis (lets an object hand out references to
// itself). Counts are plain integers: shared objects live on the game thread.
#include "CoreTypes.h"
#include "Templates/SharedPointerFwd.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace SharedPointerInternals
{
// One block per shared object. The weak count holds one extra reference while any shared
// reference exists, so the block outlives the object's destructor even when that destructor
// drops the last weak pointer to the object itself.
class FReferenceControllerBase
{
public:
    FReferenceControllerBase() = default;
    // References identify an object's counts by this block's address, so a copied block would
    // split the counts.
    FReferenceControllerBase(const FReferenceControllerBase&) = delete;
    FReferenceControllerBase& operator=(const FReferenceControllerBase&) = delete;

    int32 GetSharedReferenceCount() const { return SharedReferenceCount; }

    void AddSharedReference() { ++SharedReferenceCount; }

    // The step behind Pin(). Once the count has reached zero the object is destroyed or being
    // destroyed, so it must not be raised again.
    bool ConditionallyAddSharedReference()
    {
        if (SharedReferenceCount == 0)
        {
            return false;
        }
        ++SharedReferenceCount;
        return true;
    }

    void ReleaseSharedReference()
    {
        check(SharedReferenceCount > 0);
        // The count is already zero while the object's destructor runs, so weak pointers pinned
        // from there come back empty. With one shared and one weak pointer the weak count is 2:
        // this call destroys the object and lowers it to 1, and the weak pointer's own release
        // later frees the block.
        if (--SharedReferenceCount == 0)
        {
            DestroyObject();
            ReleaseWeakReference();
        }
    }

    void AddWeakReference() { ++WeakReferenceCount; }

    void ReleaseWeakReference()
    {
        if (--WeakReferenceCount == 0)
        {
            delete this;
        }
    }

protected:
    // Protected because blocks end only through ReleaseWeakReference; outside code must not delete
    // one.
    virtual ~FReferenceControllerBase() = default;
    virtual void DestroyObject() = 0;

private:
    // Both start at 1: the creator already owns a shared reference, and the shared side as a whole
    // holds one weak reference. The creator must adopt that reference and not add another.
    int32 SharedReferenceCount = 1;
    int32 WeakReferenceCount = 1;
};

// Deletes through the pointer type given at creation. A TSharedPtr to a base made from a new
// derived object therefore deletes it as the derived type, even if the base has no virtual
// destructor.
struct FDefaultDeleter
{
    template <typename ObjectType>
    void operator()(ObjectType* Object) const
    {
        delete Object;
    }
};

// Owns an object allocated elsewhere (MakeShareable, TSharedPtr(new T)).
template <typename ObjectType, typename DeleterType>
class TReferenceControllerWithDeleter final : public FReferenceControllerBase
{
public:
    TReferenceControllerWithDeleter(ObjectType* InObject, DeleterType&& InDeleter)
        : Object(InObject), Deleter(MoveTemp(InDeleter))
    {
    }

private:
    void DestroyObject() override { Deleter(Object); }

    ObjectType* Object;
    // Destroyed with the block, not with the object, so whatever the deleter captured lives until
    // the last weak reference goes too.
    DeleterType Deleter;
};

// Holds the object inside the block itself (MakeShared): one allocation.
template <typename ObjectType>
class TIntrusiveReferenceController final : public FReferenceControllerBase
{
public:
    template <typename... ArgTypes>
    explicit TIntrusiveReferenceController(ArgTypes&&... Args)
    {
        ::new (static_cast<void*>(Storage)) std::remove_cv_t<ObjectType>(Forward<ArgTypes>(Args)...);
    }

    // Storage was created as raw bytes, so launder is needed to get a usable pointer to the object
    // built in it.
    ObjectType* GetObjectPtr() { return std::launder(reinterpret_cast<ObjectType*>(Storage)); }

private:
    // Runs only the destructor. The object's memory is part of the block, so a remaining weak
    // pointer keeps that memory allocated.
    void DestroyObject() override { GetObjectPtr()->~ObjectType(); }

    alignas(ObjectType) unsigned char Storage[sizeof(ObjectType)];
};

// Owns one shared reference on a block (or none).
class FSharedReferencer
{
public:
    FSharedReferencer() = default;
    // Takes over a reference the caller already counted.
    explicit FSharedReferencer(FReferenceControllerBase* InController) : Controller(InController) {}
    FSharedReferencer(const FSharedReferencer& Other) : Controller(Other.Controller)
    {
        if (Controller)
        {
            Controller->AddSharedReference();
        }
    }
    // Moves the reference without touching the count; the source becomes empty and releases
    // nothing.
    FSharedReferencer(FSharedReferencer&& Other) noexcept : Controller(Exchange(Other.Controller, nullptr)) {}
    ~FSharedReferencer()
    {
        if (Controller)
        {
            Controller->ReleaseSharedReference();
        }
    }

    // Taking Other by value lets one operator serve copies and moves: a copy has already added its
    // reference, a move has carried one over. Clearing Other.Controller stops its destructor from
    // releasing what was just taken. Assigning a referencer to itself adds one and drops one,
    // leaving the count as it was.
    FSharedReferencer& operator=(FSharedReferencer Other) noexcept
    {
        // Release the old reference only after the new one is in place: the old object's
        // destructor may reach this referencer again.
        FReferenceControllerBase* Old = Exchange(Controller, Exchange(Other.Controller, nullptr));
        if (Old)
        {
            Old->ReleaseSharedReference();
        }
        return *this;
    }

    FReferenceControllerBase* GetController() const { return Controller; }
    bool IsValid() const { return Controller != nullptr; }
    int32 GetSharedReferenceCount() const { return Controller ? Controller->GetSharedReferenceCount() : 0; }

private:
    FReferenceControllerBase* Controller = nullptr;
};

// Owns one weak reference on a block (or none).
class FWeakReferencer
{
public:
    FWeakReferencer() = default;
    // Unlike FSharedReferencer's constructor from a block, this one adds a reference of its own,
    // so the caller keeps whatever it holds.
    explicit FWeakReferencer(FReferenceControllerBase* InController) : Controller(InController)
    {
        if (Controller)
        {
            Controller->AddWeakReference();
        }
    }
    FWeakReferencer(const FWeakReferencer& Other) : FWeakReferencer(Other.Controller) {}
    FWeakReferencer(FWeakReferencer&& Other) noexcept : Controller(Exchange(Other.Controller, nullptr)) {}
    ~FWeakReferencer()
    {
        if (Controller)
        {
            Controller->ReleaseWeakReference();
        }
    }

    // Same scheme as FSharedReferencer's assignment, applied to the weak count.
    FWeakReferencer& operator=(FWeakReferencer Other) noexcept
    {
        FReferenceControllerBase* Old = Exchange(Controller, Exchange(Other.Controller, nullptr));
        if (Old)
        {
            Old->ReleaseWeakReference();
        }
        return *this;
    }

    // A non-null Controller shows only that the block exists; the object lives while the shared
    // count is above zero.
    bool IsValid() const { return Controller && Controller->GetSharedReferenceCount() > 0; }

    // A shared reference if the object still lives, else an empty one.
    FSharedReferencer Pin() const
    {
        if (Controller && Controller->ConditionallyAddSharedReference())
        {
            // The reference was counted in the condition above, so the constructor that adopts it
            // is the right one here.
            return FSharedReferencer(Controller);
        }
        return FSharedReferencer();
    }

private:
    FReferenceControllerBase* Controller = nullptr;
};

// Tag for the constructors that take an already counted reference.
struct FAdoptTag
{
};

// Carries a raw pointer from MakeShareable to the shared type it converts to. It owns nothing, and
// each conversion creates a block, so convert a proxy just once.
template <typename ObjectType>
struct TRawPtrProxy
{
    ObjectType* Object;
};

template <typename ObjectType, typename DeleterType>
struct TRawPtrProxyWithDeleter
{
    ObjectType* Object;
    DeleterType Deleter;
};

template <typename FromType, typename ToType>
inline constexpr bool bPointerConvertible = std::is_convertible_v<FromType*, ToType*>;

// Chosen when the object's class derives from TSharedFromThis, because the third argument then
// converts to that base. The body follows further down, where TSharedFromThis is complete.
template <typename ObjectType, ESPMode Mode, typename OtherType>
void EnableSharedFromThis(FReferenceControllerBase* Controller, ObjectType* Object,
                          const TSharedFromThis<OtherType, Mode>* Shareable);
// Fallback for all other classes: an ellipsis parameter loses to any other viable overload, so
// this runs only when the one above does not match.
inline void EnableSharedFromThis(...) {}

template <typename ObjectType, typename DeleterType>
FSharedReferencer NewDeleterReferencer(ObjectType* Object, DeleterType&& Deleter)
{
    // A null object gets no block, so its deleter is never called and the count reads as 0.
    if (!Object)
    {
        return FSharedReferencer();
    }
    using FController = TReferenceControllerWithDeleter<ObjectType, std::decay_t<DeleterType>>;
    return FSharedReferencer(new FController(Object, std::decay_t<DeleterType>(Forward<DeleterType>(Deleter))));
}
}

// A shared reference that always points at an object.
template <class ObjectType, ESPMode Mode>
class TSharedRef
{
public:
    using ElementType = ObjectType;

    // Takes ownership of a new object; it must not be null.
    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    explicit TSharedRef(OtherType* InObject)
        : Object(InObject), Referencer(SharedPointerInternals::NewDeleterReferencer(InObject, SharedPointerInternals::FDefaultDeleter()))
    {
        check(InObject != nullptr);
        // InObject is passed twice: once as the object, once so that overload resolution can look
        // for a TSharedFromThis base.
        SharedPointerInternals::EnableSharedFromThis(Referencer.GetController(), InObject, InObject);
    }

    template <class OtherType, class DeleterType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedRef(OtherType* InObject, DeleterType&& InDeleter)
        : Object(InObject), Referencer(SharedPointerInternals::NewDeleterReferencer(InObject, Forward<DeleterType>(InDeleter)))
    {
        check(InObject != nullptr);
        SharedPointerInternals::EnableSharedFromThis(Referencer.GetController(), InObject, InObject);
    }

    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedRef(const SharedPointerInternals::TRawPtrProxy<OtherType>& Proxy) : TSharedRef(Proxy.Object)
    {
    }

    // The proxy is const, so its deleter is copied; a deleter that can only be moved does not work
    // through this route.
    template <class OtherType, class DeleterType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedRef(const SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType>& Proxy)
        : TSharedRef(Proxy.Object, DeleterType(Proxy.Deleter))
    {
    }

    // Copying and moving both leave the source pointing at its object.
    TSharedRef(const TSharedRef& Other) = default;
    // A reference may never be null, so a move is a copy: the count goes up by one and drops when
    // the source dies.
    TSharedRef(TSharedRef&& Other) : TSharedRef(static_cast<const TSharedRef&>(Other)) {}

    // Widens to a base class or adds const. Both references use the same block, so the counts stay
    // common to them.
    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer)
    {
    }

    // Aliasing: shares Owner's object lifetime but points at InObject (a part or a cast of it).
    template <class OtherType>
    TSharedRef(const TSharedRef<OtherType, Mode>& Owner, ObjectType* InObject)
        : Object(InObject), Referencer(Owner.Referencer)
    {
        check(InObject != nullptr);
    }

    // Adopts a reference already included in the count; passing one that was not counted would
    // destroy the object too early.
    TSharedRef(SharedPointerInternals::FAdoptTag, ObjectType* InObject, SharedPointerInternals::FSharedReferencer&& InReferencer)
        : Object(InObject), Referencer(MoveTemp(InReferencer))
    {
    }

    TSharedRef& operator=(const TSharedRef& Other)
    {
        // Copy leaves with our old object and releases it on return, when this reference already
        // points at the new one.
        TSharedRef Copy(Other);
        Swap(Copy);
        return *this;
    }

    TSharedRef& operator=(TSharedRef&& Other)
    {
        // The two references trade objects, as neither may become null. Our old object therefore
        // lives on until Other is destroyed or assigned again.
        Swap(Other);
        return *this;
    }

    template <class OtherType>
    TSharedRef& operator=(const SharedPointerInternals::TRawPtrProxy<OtherType>& Proxy)
    {
        return *this = TSharedRef(Proxy);
    }

    ObjectType* Get() const { return Object; }
    std::add_lvalue_reference_t<ObjectType> operator*() const requires(!std::is_void_v<ObjectType>) { return *Object; }
    ObjectType* operator->() const { return Object; }

    // Always true; present so code written for pointers reads the same.
    bool IsValid() const { return true; }
    // Counts owners of the whole block, including aliases that point at a part of the object.
    int32 GetSharedReferenceCount() const { return Referencer.GetSharedReferenceCount(); }
    bool IsUnique() const { return GetSharedReferenceCount() == 1; }

    TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
    TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

private:
    template <class, ESPMode> friend class TSharedRef;
    template <class, ESPMode> friend class TSharedPtr;
    template <class, ESPMode> friend class TWeakPtr;

    // Pointer and referencer must change together, or the pointer would be kept alive by the wrong
    // block. The :: is needed because this member hides the global Swap.
    void Swap(TSharedRef& Other)
    {
        ::Swap(Object, Other.Object);
        ::Swap(Referencer, Other.Referencer);
    }

    // What Get() returns, which need not be the address the block destroys: aliases and base-class
    // conversions may differ.
    ObjectType* Object;
    SharedPointerInternals::FSharedReferencer Referencer;
};

// A shared reference that may be null.
template <class ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
    using ElementType = ObjectType;

    TSharedPtr() = default;
    TSharedPtr(std::nullptr_t) {}

    // Null is allowed and gives an empty pointer without a block. It is explicit so that a raw
    // pointer does not silently become owned.
    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    explicit TSharedPtr(OtherType* InObject)
        : Object(InObject), Referencer(SharedPointerInternals::NewDeleterReferencer(InObject, SharedPointerInternals::FDefaultDeleter()))
    {
        if (InObject)
        {
            SharedPointerInternals::EnableSharedFromThis(Referencer.GetController(), InObject, InObject);
        }
    }

    // InDeleter is stored in the block and later receives the pointer with its original type, not
    // ObjectType. For a null InObject it is dropped without being called.
    template <class OtherType, class DeleterType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedPtr(OtherType* InObject, DeleterType&& InDeleter)
        : Object(InObject), Referencer(SharedPointerInternals::NewDeleterReferencer(InObject, Forward<DeleterType>(InDeleter)))
    {
        if (InObject)
        {
            SharedPointerInternals::EnableSharedFromThis(Referencer.GetController(), InObject, InObject);
        }
    }

    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedPtr(const SharedPointerInternals::TRawPtrProxy<OtherType>& Proxy) : TSharedPtr(Proxy.Object)
    {
    }

    template <class OtherType, class DeleterType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedPtr(const SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType>& Proxy)
        : TSharedPtr(Proxy.Object, DeleterType(Proxy.Deleter))
    {
    }

    TSharedPtr(const TSharedPtr& Other) = default;
    // Empties both halves of the source, so it reads as null afterwards and the count does not
    // change.
    TSharedPtr(TSharedPtr&& Other) noexcept
        : Object(Exchange(Other.Object, nullptr)), Referencer(MoveTemp(Other.Referencer))
    {
    }

    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer)
    {
    }

    // As the plain move, but to a base or const type; the reference is handed over without a
    // count.
    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedPtr(TSharedPtr<OtherType, Mode>&& Other)
        : Object(Exchange(Other.Object, nullptr)), Referencer(MoveTemp(Other.Referencer))
    {
    }

    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer)
    {
    }

    // Aliasing: shares Owner's object lifetime but points at InObject.
    template <class OtherType>
    TSharedPtr(const TSharedPtr<OtherType, Mode>& Owner, ObjectType* InObject)
        : Object(Owner.Object ? InObject : nullptr), Referencer(Owner.Object ? Owner.Referencer : SharedPointerInternals::FSharedReferencer())
    {
    }

    // Owner is a reference and so has an object, which is why there is no null test as in the form
    // above.
    template <class OtherType>
    TSharedPtr(const TSharedRef<OtherType, Mode>& Owner, ObjectType* InObject)
        : Object(InObject), Referencer(Owner.Referencer)
    {
    }

    TSharedPtr(SharedPointerInternals::FAdoptTag, ObjectType* InObject, SharedPointerInternals::FSharedReferencer&& InReferencer)
        : Object(InObject), Referencer(MoveTemp(InReferencer))
    {
    }

    // Copy and swap: the old object is released as Copy goes out of scope, after both members here
    // are updated.
    TSharedPtr& operator=(const TSharedPtr& Other)
    {
        TSharedPtr Copy(Other);
        Swap(Copy);
        return *this;
    }

    TSharedPtr& operator=(TSharedPtr&& Other) noexcept
    {
        // Moving through a local releases our old object after the new one is in place.
        TSharedPtr Moved(MoveTemp(Other));
        // Also covers moving a pointer into itself: Moved takes the contents and the swap hands
        // them back.
        Swap(Moved);
        return *this;
    }

    TSharedPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    ObjectType* Get() const { return Object; }
    std::add_lvalue_reference_t<ObjectType> operator*() const requires(!std::is_void_v<ObjectType>)
    {
        // Dereferencing null is a caller error; test the pointer first if it can be empty.
        check(IsValid());
        return *Object;
    }
    ObjectType* operator->() const
    {
        check(IsValid());
        return Object;
    }

    bool IsValid() const { return Object != nullptr; }
    explicit operator bool() const { return Object != nullptr; }

    // Swapping with an empty temporary makes this pointer null before the old object is released,
    // so a destructor that looks back here does not find a dying object.
    void Reset() { TSharedPtr().Swap(*this); }

    TSharedRef<ObjectType, Mode> ToSharedRef() const
    {
        // A null pointer cannot become a reference, so callers must check first. The copied
        // referencer adds one to the count, which the result adopts; this pointer keeps its own.
        check(IsValid());
        return TSharedRef<ObjectType, Mode>(SharedPointerInternals::FAdoptTag(), Object, SharedPointerInternals::FSharedReferencer(Referencer));
    }

    TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

    int32 GetSharedReferenceCount() const { return Referencer.GetSharedReferenceCount(); }
    // False for a null pointer, whose count is 0. Weak pointers are not counted.
    bool IsUnique() const { return GetSharedReferenceCount() == 1; }

private:
    // Conversions between element types read the other instance's private Object and Referencer.
    template <class, ESPMode> friend class TSharedRef;
    template <class, ESPMode> friend class TSharedPtr;
    template <class, ESPMode> friend class TWeakPtr;

    void Swap(TSharedPtr& Other)
    {
        ::Swap(Object, Other.Object);
        ::Swap(Referencer, Other.Referencer);
    }

    ObjectType* Object = nullptr;
    SharedPointerInternals::FSharedReferencer Referencer;
};

// Observes a shared object without keeping it alive; Pin() to use it.
template <class ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
    using ElementType = ObjectType;

    TWeakPtr() = default;
    TWeakPtr(std::nullptr_t) {}

    // Adds a weak reference to the block and leaves the shared count alone, so making one does not
    // extend the object's life.
    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TWeakPtr(const TSharedRef<OtherType, Mode>& Shared)
        : Object(Shared.Object), Referencer(Shared.Referencer.GetController())
    {
    }

    // An empty shared pointer has a null controller, which the weak referencer accepts, giving an
    // empty weak pointer.
    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared)
        : Object(Shared.Object), Referencer(Shared.Referencer.GetController())
    {
    }

    TWeakPtr(const TWeakPtr& Other) = default;
    TWeakPtr(TWeakPtr&& Other) noexcept : Object(Exchange(Other.Object, nullptr)), Referencer(MoveTemp(Other.Referencer)) {}

    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TWeakPtr(const TWeakPtr<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer)
    {
    }

    // Takes over the source's weak reference and leaves it empty.
    template <class OtherType>
        requires SharedPointerInternals::bPointerConvertible<OtherType, ObjectType>
    TWeakPtr(TWeakPtr<OtherType, Mode>&& Other) : Object(Exchange(Other.Object, nullptr)), Referencer(MoveTemp(Other.Referencer))
    {
    }

    // Used by TSharedFromThis, which has a block and an object but no shared pointer to build
    // from.
    TWeakPtr(SharedPointerInternals::FAdoptTag, ObjectType* InObject, SharedPointerInternals::FWeakReferencer&& InReferencer)
        : Object(InObject), Referencer(MoveTemp(InReferencer))
    {
    }

    TWeakPtr& operator=(const TWeakPtr& Other)
    {
        TWeakPtr Copy(Other);
        Swap(Copy);
        return *this;
    }

    TWeakPtr& operator=(TWeakPtr&& Other) noexcept
    {
        // Holds the incoming value while the swap gives it our old one, whose weak reference is
        // released on return.
        TWeakPtr Moved(MoveTemp(Other));
        Swap(Moved);
        return *this;
    }

    TWeakPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    // A shared pointer that keeps the object alive while held; null once it is gone.
    TSharedPtr<ObjectType, Mode> Pin() const
    {
        // The reference is taken first, and Object is used only if that worked. With one owner the
        // count goes from 1 to 2, and the object survives even if that owner lets go while the
        // result is held.
        SharedPointerInternals::FSharedReferencer Shared = Referencer.Pin();
        if (!Shared.IsValid())
        {
            return TSharedPtr<ObjectType, Mode>();
        }
        return TSharedPtr<ObjectType, Mode>(SharedPointerInternals::FAdoptTag(), Object, MoveTemp(Shared));
    }

    // May turn false as soon as other code drops the last owner, so to use the object call Pin()
    // and test its result.
    bool IsValid() const { return Object != nullptr && Referencer.IsValid(); }
    void Reset() { TWeakPtr().Swap(*this); }
    // An expired or empty weak pointer pins to null, so it matches a null Other and no other
    // address.
    bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }

    // Hashes the object the pointer was made from, so a key's hash stays put when it dies.
    friend uint32 GetTypeHash(const TWeakPtr& Weak) { return GetTypeHash(static_cast<const void*>(Weak.Object)); }

private:
    template <class, ESPMode> friend class TWeakPtr;
    template <class, ESPMode> friend class TSharedFromThis;

    void Swap(TWeakPtr& Other)
    {
        ::Swap(Object, Other.Object);
        ::Swap(Referencer, Other.Referencer);
    }

    // Keeps its value after the object has died. It still serves for hashing then, but must be
    // followed only through Pin().
    ObjectType* Object = nullptr;
    SharedPointerInternals::FWeakReferencer Referencer;
};

// Derive from this to get shared references to an object from its own members. The weak
// self-reference is set when the first shared reference to the object is made, so
// AsShared() must not be called from the constructor or destructor.
template <class ObjectType, ESPMode Mode>
class TSharedFromThis
{
public:
    // Requires a live shared owner, since it goes through the weak self-reference: an object on
    // the stack or owned by a plain pointer fails the check. Pinning joins the existing block,
    // where wrapping this anew would create a second one and delete the object twice.
    TSharedRef<ObjectType, Mode> AsShared()
    {
        TSharedPtr<ObjectType, Mode> Shared = WeakThis.Pin();
        check(Shared.IsValid());
        return Shared.ToSharedRef();
    }

    // The pinned pointer converts to the const type, and both share the block.
    TSharedRef<ObjectType const, Mode> AsShared() const
    {
        TSharedPtr<ObjectType const, Mode> Shared = WeakThis.Pin();
        check(Shared.IsValid());
        return Shared.ToSharedRef();
    }

    // Has no check, so for an object that was never shared the result is empty.
    TWeakPtr<ObjectType, Mode> AsWeak() { return WeakThis; }
    TWeakPtr<ObjectType const, Mode> AsWeak() const { return WeakThis; }

    // False before the first shared pointer is made, and again once the destructor has begun, as
    // the count is zero by then.
    bool DoesSharedInstanceExist() const { return WeakThis.IsValid(); }

    // Called by the shared pointers when they take ownership of the object.
    template <class OtherType>
    void UpdateWeakReferenceInternal(SharedPointerInternals::FReferenceControllerBase* Controller, OtherType* Object) const
    {
        // A live self-reference is kept, so the first block to own the object stays the one
        // AsShared() joins. An empty or expired one is replaced.
        if (!WeakThis.IsValid())
        {
            WeakThis = TWeakPtr<ObjectType, Mode>(SharedPointerInternals::FAdoptTag(), Object,
                                                  SharedPointerInternals::FWeakReferencer(Controller));
        }
    }

protected:
    // A shared reference typed as the calling class: SharedThis(this).
    template <class OtherType>
    static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
    {
        // AsShared() gives the class named in the TSharedFromThis base, so a derived class needs
        // the cast back down. ThisPtr's static type is trusted without a runtime check.
        return StaticCastSharedRef<OtherType>(ThisPtr->AsShared());
    }

    template <class OtherType>
    static TSharedRef<OtherType const, Mode> SharedThis(const OtherType* ThisPtr)
    {
        return StaticCastSharedRef<OtherType const>(ThisPtr->AsShared());
    }

    TSharedFromThis() = default;
    // Copies are new objects: they get their own self-reference when shared.
    TSharedFromThis(const TSharedFromThis&) {}
    // WeakThis belongs to the object's identity and not its value, so assignment leaves the
    // target's own self-reference in place.
    TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
    ~TSharedFromThis() = default;

private:
    // Weak, because a shared self-reference would keep the object alive forever. Mutable, because
    // objects first shared as const must still have it set.
    mutable TWeakPtr<ObjectType, Mode> WeakThis;
};

namespace SharedPointerInternals
{
template <typename ObjectType, ESPMode Mode, typename OtherType>
void EnableSharedFromThis(FReferenceControllerBase* Controller, ObjectType* Object,
                          const TSharedFromThis<OtherType, Mode>* Shareable)
{
    if (Shareable)
    {
        // The const_cast lets an object held as const register itself; const callers still get
        // const references through the const AsShared().
        Shareable->UpdateWeakReferenceInternal(Controller, const_cast<OtherType*>(static_cast<const OtherType*>(Object)));
    }
}
}

// Builds the object inside its reference block: one allocation.
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
[[nodiscard]] TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
    // The new block already counts one shared reference. It is adopted below without another
    // increment, so the returned reference is unique unless the object stored more references
    // itself.
    auto* Controller = new SharedPointerInternals::TIntrusiveReferenceController<ObjectType>(Forward<ArgTypes>(Args)...);
    ObjectType* Object = Controller->GetObjectPtr();
    // Must come after construction, which is why AsShared() does not work inside the object's
    // constructor.
    SharedPointerInternals::EnableSharedFromThis(Controller, Object, Object);
    return TSharedRef<ObjectType, Mode>(SharedPointerInternals::FAdoptTag(), Object, SharedPointerInternals::FSharedReferencer(Controller));
}

// Wraps a new object so that it converts to a shared pointer or reference.
template <typename ObjectType>
[[nodiscard]] SharedPointerInternals::TRawPtrProxy<ObjectType> MakeShareable(ObjectType* Object)
{
    // No block exists yet: ownership begins when the proxy converts to a shared type, and until
    // then nothing deletes the object.
    return SharedPointerInternals::TRawPtrProxy<ObjectType>{Object};
}

// The deleter is stored by value, so a lambda passed as a temporary stays valid in the proxy.
template <typename ObjectType, typename DeleterType>
[[nodiscard]] SharedPointerInternals::TRawPtrProxyWithDeleter<ObjectType, std::decay_t<DeleterType>> MakeShareable(ObjectType* Object, DeleterType&& Deleter)
{
    return SharedPointerInternals::TRawPtrProxyWithDeleter<ObjectType, std::decay_t<DeleterType>>{Object, Forward<DeleterType>(Deleter)};
}

// The result shares Ref's block through the aliasing constructor. The cast is not checked at run
// time, so the caller must know that the object really is a CastToType.
template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& Ref)
{
    return TSharedRef<CastToType, Mode>(Ref, static_cast<CastToType*>(Ref.Get()));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& Ptr)
{
    // Null stays null: the cast keeps it and the aliasing constructor yields an empty pointer.
    return TSharedPtr<CastToType, Mode>(Ptr, static_cast<CastToType*>(Ptr.Get()));
}

// Changes only the constness seen through the result; the object and its counts are shared.
template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> ConstCastSharedRef(const TSharedRef<CastFromType, Mode>& Ref)
{
    return TSharedRef<CastToType, Mode>(Ref, const_cast<CastToType*>(Ref.Get()));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> ConstCastSharedPtr(const TSharedPtr<CastFromType, Mode>& Ptr)
{
    return TSharedPtr<CastToType, Mode>(Ptr, const_cast<CastToType*>(Ptr.Get()));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TWeakPtr<CastToType, Mode> StaticCastWeakPtr(const TWeakPtr<CastFromType, Mode>& Weak)
{
    // Pins first, so an expired input gives an empty result, and the object cannot die during the
    // cast. The temporary owner is gone again once the expression ends.
    return TWeakPtr<CastToType, Mode>(StaticCastSharedPtr<CastToType>(Weak.Pin()));
}

// Equality compares the objects pointed at; C++20 supplies the reversed forms and !=.
template <class A, class B, ESPMode Mode>
bool operator==(const TSharedRef<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs) { return Lhs.Get() == Rhs.Get(); }
template <class A, class B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs) { return Lhs.Get() == Rhs.Get(); }
template <class A, class B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs) { return Lhs.Get() == Rhs.Get(); }
template <class A, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, std::nullptr_t) { return !Lhs.IsValid(); }
// Expired pointers pin to null, so two of them compare equal even if they once observed different
// objects.
template <class A, class B, ESPMode Mode>
bool operator==(const TWeakPtr<A, Mode>& Lhs, const TWeakPtr<B, Mode>& Rhs) { return Lhs.Pin().Get() == Rhs.Pin().Get(); }
template <class A, class B, ESPMode Mode>
bool operator==(const TWeakPtr<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs) { return Lhs.Pin().Get() == Rhs.Get(); }
template <class A, class B, ESPMode Mode>
bool operator==(const TWeakPtr<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs) { return Lhs.Pin().Get() == Rhs.Get(); }
// Expired counts as null here, as well as never assigned.
template <class A, ESPMode Mode>
bool operator==(const TWeakPtr<A, Mode>& Lhs, std::nullptr_t) { return !Lhs.IsValid(); }

// Orders by address, so sorted results can differ from run to run.
template <class A, class B, ESPMode Mode>
bool operator<(const TSharedPtr<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs) { return Lhs.Get() < Rhs.Get(); }
template <class A, class B, ESPMode Mode>
bool operator<(const TSharedRef<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs) { return Lhs.Get() < Rhs.Get(); }

// Hashes the address, in line with operator==: references to the same address hash alike, whatever
// the object's contents.
template <class ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Ref)
{
    return GetTypeHash(static_cast<const void*>(Ref.Get()));
}

// A null pointer is accepted and hashes as a null address. The hash equals that of a TSharedRef to
// the same address.
template <class ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Ptr)
{
    return GetTypeHash(static_cast<const void*>(Ptr.Get()));
}
