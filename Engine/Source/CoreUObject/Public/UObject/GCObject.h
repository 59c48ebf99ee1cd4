#pragma once

// Strong references held outside reflected properties. An FGCObject (a Slate widget, a cache,
// an engine singleton) reports the objects it keeps alive each time the collector runs; an
// object overriding UObject::AddReferencedObjects does the same for its own members.
#include "UObject/ObjectPtr.h"
#include "UObject/Object.h"

class COREUOBJECT_API FReferenceCollector
{
public:
    virtual ~FReferenceCollector() = default;
    // May clear the reference when the object is being destroyed or marked as garbage.
    virtual void AddReferencedObject(UObject*& Object) = 0;

    template <typename T>
    void AddReferencedObject(T*& Object)
    {
        AddReferencedObject(reinterpret_cast<UObject*&>(Object));
    }
    template <typename T>
    void AddReferencedObject(TObjectPtr<T>& Object)
    {
        AddReferencedObject(reinterpret_cast<UObject*&>(Object));
    }
    template <typename T>
    void AddReferencedObjects(TArray<T*>& Objects)
    {
        for (T*& Object : Objects)
        {
            AddReferencedObject(Object);
        }
    }
    template <typename T>
    void AddReferencedObjects(TArray<TObjectPtr<T>>& Objects)
    {
        for (TObjectPtr<T>& Object : Objects)
        {
            AddReferencedObject(Object);
        }
    }
};

class COREUOBJECT_API FGCObject
{
public:
    FGCObject();
    FGCObject(const FGCObject&);
    FGCObject& operator=(const FGCObject&) { return *this; }
    virtual ~FGCObject();

    virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
    virtual FString GetReferencerName() const { return FString(TEXT("FGCObject")); }
};
