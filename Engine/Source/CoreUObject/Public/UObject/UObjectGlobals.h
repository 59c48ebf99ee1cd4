#pragma once

// Creating, finding, loading and destroying objects.
#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;

// The object under construction: NewObject pushes one before it runs the class's constructor,
// so default constructors reach their object's class, outer and name (and
// CreateDefaultSubobject knows its outer) without an argument.
class COREUOBJECT_API FObjectInitializer
{
public:
    FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags);
    FObjectInitializer(const FObjectInitializer&) = delete;
    FObjectInitializer& operator=(const FObjectInitializer&) = delete;

    // The innermost construction in progress; checks that there is one.
    static FObjectInitializer& Get();
    static FObjectInitializer* GetTop();

    UObject* GetObj() const { return static_cast<UObject*>(Memory); }
    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    FName GetName() const { return Name; }
    EObjectFlags GetFlags() const { return Flags; }

    template <typename T>
    T* CreateDefaultSubobject(UObject* Owner, FName SubobjectName, bool bTransient = false) const;

    // The object's UObject constructor has run.
    bool IsConsumed() const { return bConsumed; }

private:
    friend class UObject;
    void* Memory;
    UClass* Class;
    UObject* Outer;
    FName Name;
    EObjectFlags Flags;
    bool bConsumed = false;
};

// Creates an object of Class (a child of T) inside Outer; a null Outer means the transient
// package. NAME_None picks a name unique within Outer ("ZDFlash_3").
COREUOBJECT_API UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name = NAME_None,
                                               EObjectFlags Flags = RF_NoFlags);

template <typename T>
T* NewObject(UObject* Outer = nullptr);
template <typename T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);
template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags);

COREUOBJECT_API UPackage* GetTransientPackage();
// Finds or creates the top-level package of that name ("/Game/Materials/M_Voxel").
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);

// Finds an object by path. With a null Outer, Name is a full path such as
// "/Script/Zandrel.ZDGameMode"; with an Outer it is the object's name (or a dotted path) inside it.
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass = false);
template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false);
// The first object of the class with that short name, in any package.
COREUOBJECT_API UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name);
template <typename T>
T* FindFirstObject(const TCHAR* Name);

// Finds the object by path or asks the asset loader registered for its class. A miss returns
// null without a message and is remembered, so asking again costs a lookup. Loaded objects are
// rooted: they live for the process. The filename, sandbox and the LOAD_* flags are accepted.
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name,
                                          const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
                                          void* Sandbox = nullptr, bool bAllowObjectReconciliation = true);
template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
              void* Sandbox = nullptr);

// Asset loaders, registered by the Engine per asset class. StaticLoadObject picks the loader of
// the requested class, else of the nearest registered base or child class, and passes it the
// object path in its full form ("/Game/Audio/Hit.Hit"). A loader returns null for a miss.
struct COREUOBJECT_API FAssetLoaders
{
    using FLoader = TFunction<UObject*(const FString& ObjectPath)>;
    static void Register(UClass* AssetClass, FLoader Loader);
    static void Unregister(UClass* AssetClass);
};

// Mark-and-sweep from the roots: rooted objects (AddToRoot), objects with RF_Standalone or any
// of KeepFlags, class default objects, FGCObject referencers and every object they reach
// through reflected object properties (also in arrays, maps and structs), an object's outer and
// its default subobjects. Weak pointers do not count. References to objects marked as garbage
// are cleared and those objects go too. Unreachable objects get BeginDestroy and FinishDestroy,
// weak pointers to them turn null, then they are freed. Runs only when called.
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);

// Immediate destruction, for objects whose owner ends them (an actor and its components).
struct COREUOBJECT_API FUObjectDestroyer
{
    // Destroys the objects now and, with bIncludeInners, every object whose outer chain reaches
    // one of them (otherwise those move to the transient package). Reflected references to them
    // from other objects are cleared first, weak pointers turn null; then BeginDestroy,
    // FinishDestroy and the destructors run (inner objects before their outers) and the memory
    // is freed. Class objects and class default objects are refused.
    static void DestroyNow(UObject* Object, bool bIncludeInners = true);
    static void DestroyNow(const TArray<UObject*>& Objects, bool bIncludeInners = true);
};

// Names an object would get in Outer: BaseName_N with N counting per class.
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

template <typename T>
T* NewObject(UObject* Outer, UClass* Class, FName Name, EObjectFlags Flags)
{
    return static_cast<T*>(StaticConstructObject(Class ? Class : T::StaticClass(), Outer, Name, Flags));
}

template <typename T>
T* NewObject(UObject* Outer)
{
    return NewObject<T>(Outer, T::StaticClass());
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags)
{
    return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template <typename T>
T* FindFirstObject(const TCHAR* Name)
{
    return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name));
}

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, void* Sandbox)
{
    return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox));
}
