#pragma once

// UObject: the base of every reflected class. Each object has a class, an outer, a name and a
// slot (index + serial number) in the global object array; see UObjectArray.h.
#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

class UClass;
class UPackage;
class UWorld;
class FReferenceCollector;

class COREUOBJECT_API UObject
{
    DECLARE_ZD_INTRINSIC_CLASS(UObject, UObject)

public:
    UObject();
    explicit UObject(const FObjectInitializer& ObjectInitializer);
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    UClass* GetClass() const { return ClassPrivate; }
    UObject* GetOuter() const { return OuterPrivate; }
    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    // "/Script/Zandrel.ZDGameMode" for a class; for other objects the outer's path, then '.'
    // (or ':' below a package's direct child) and the name.
    FString GetPathName(const UObject* StopOuter = nullptr) const;
    // Class name and path: "ZDGameMode /Game/Maps/Arena.Arena:PersistentLevel.ZDGameMode_0".
    FString GetFullName() const;
    UPackage* GetOutermost() const;
    UPackage* GetPackage() const { return GetOutermost(); }
    UObject* GetTypedOuter(const UClass* Target) const;
    template <typename T>
    T* GetTypedOuter() const
    {
        return static_cast<T*>(GetTypedOuter(T::StaticClass()));
    }
    bool IsIn(const UObject* SomeOuter) const;

    // The world this object lives in: the outer's by default; worlds, actors and components
    // override it.
    virtual UWorld* GetWorld() const;

    bool IsA(const UClass* SomeBase) const;
    template <typename T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }

    // The object's index in the global object array; stable for its life, reused after it.
    uint32 GetUniqueID() const { return static_cast<uint32>(InternalIndex); }
    int32 GetInternalIndex() const { return InternalIndex; }

    EObjectFlags GetFlags() const { return ObjectFlags; }
    void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
    void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
    bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
    bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

    bool HasAnyInternalFlags(EInternalObjectFlags Flags) const;
    void AddToRoot();
    void RemoveFromRoot();
    bool IsRooted() const { return HasAnyInternalFlags(EInternalObjectFlags::RootSet); }

    // Marks the object for destruction: IsValid turns false and weak pointers to it turn null
    // at once; the memory stays until the collector or FUObjectDestroyer frees it.
    void MarkAsGarbage();
    void ClearGarbage();
    bool IsGarbage() const { return HasAnyInternalFlags(EInternalObjectFlags::Garbage); }
    void MarkPendingKill() { MarkAsGarbage(); }
    bool IsPendingKill() const { return IsGarbage(); }
    bool IsUnreachable() const { return HasAnyInternalFlags(EInternalObjectFlags::Unreachable); }
    // The pointer names a live object registered in the object array.
    bool IsValidLowLevel() const;
    bool IsValidLowLevelFast(bool bRecursive = true) const { return IsValidLowLevel(); }

    // Renames and/or moves the object to another outer; false if the name is taken there.
    bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr);

    // Called after the constructor (and the constructors of its default subobjects) ran.
    virtual void PostInitProperties() {}
    virtual void BeginDestroy();
    virtual void FinishDestroy();
    virtual bool IsReadyForFinishDestroy() { return true; }
    bool ConditionalBeginDestroy();
    bool ConditionalFinishDestroy();
    bool HasAnyBeginDestroyed() const { return HasAnyFlags(RF_BeginDestroyed); }

    // References the collector cannot see in reflected properties.
    virtual void AddReferencedObjects(FReferenceCollector& Collector) {}

    // Only inside a constructor run by NewObject (or the engine's spawning): creates a
    // subobject of this object, named SubobjectName, marked RF_DefaultSubObject.
    template <typename T>
    T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
    {
        return static_cast<T*>(CreateDefaultSubobject(SubobjectName, T::StaticClass(), T::StaticClass(), true, bTransient));
    }
    UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreate, bool bIsRequired,
                                    bool bTransient);
    // The default subobjects this object created, in creation order.
    void GetDefaultSubobjects(TArray<UObject*>& OutSubobjects) const;
    UObject* GetDefaultSubobjectByName(FName ToFind) const;

private:
    friend struct FUObjectArrayInternals;
    friend struct FReflectionBuilder;
    void InitFromInitializer(FObjectInitializer& Init);

    EObjectFlags ObjectFlags = RF_NoFlags;
    int32 InternalIndex = INDEX_NONE;
    UClass* ClassPrivate = nullptr;
    FName NamePrivate;
    UObject* OuterPrivate = nullptr;
};

// False for null, for objects marked as garbage and for objects being destroyed.
COREUOBJECT_API bool IsValid(const UObject* Test);

template <typename T>
T* FObjectInitializer::CreateDefaultSubobject(UObject* Owner, FName SubobjectName, bool bTransient) const
{
    return Owner->CreateDefaultSubobject<T>(SubobjectName, bTransient);
}

// Class.h completes UClass, then brings the object pointer types and Cast.
#include "UObject/Class.h"
