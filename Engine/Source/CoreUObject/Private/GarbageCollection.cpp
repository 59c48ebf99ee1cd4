/*
 * Finds objects that nothing holds any more and destroys them, and also destroys chosen objects on
 * demand. CollectGarbage marks outward from the roots over an explicit stack, while
 * FUObjectDestroyer::DestroyNow starts from a given list and then nulls references to it in the
 * survivors. Both read references through VisitObjectReferences, which walks the FGCSchema tokens
 * cached on the class and then asks the object itself. Both set Unreachable on the whole batch
 * before DestroyMarkedObjects runs, so destroy callbacks can tell which objects are going.
 * FGCObject instances join a shared list and report references held outside the object graph.
 */
#include "UObjectInternals.h"

#include "UObject/Package.h"

#include "Containers/StringConv.h"
#include "UObject/GCObject.h"
#include "UObject/UnrealType.h"

#include <algorithm>

// Where a type keeps strong object references, flattened from its property table (own and
// inherited) so the collector does not re-walk properties for every object.
struct FGCSchema
{
    enum class ETokenType : uint8 { Object, ObjectArray, Struct, StructArray, Map };
    // Offset counts from the start of the enclosing block, so one struct schema serves each place
    // the struct is embedded. For a struct at offset 64 whose own schema has an Object token at 8,
    // the pointer is read at Base + 72.
    struct FToken
    {
        ETokenType Type;
        int32 Offset;
        // Bytes from one element to the next. StructArray steps by it; object arrays are indexed
        // as UObject* and do not read it.
        int32 Stride = 0;
        const FArrayOps* ArrayOps = nullptr;
        const FMapProperty* Map = nullptr;
        const FGCSchema* Sub = nullptr; // struct layout, also a map's struct values
        bool bMapValueIsObject = false;
    };
    std::vector<FToken> Tokens;
    bool bBuilding = false;
};

namespace
{
// Returns null when the struct has nothing to visit, so callers emit no token and the walk skips
// it. It may build the struct's schema on the way, which recurses into AddPropertyTokens.
const FGCSchema* StructSchemaWithReferences(const UScriptStruct* Struct)
{
    if (!Struct || Struct->IsNativeValueType())
    {
        return nullptr;
    }
    const FGCSchema& Schema = Struct->GetGCSchema();
    return Schema.Tokens.empty() ? nullptr : &Schema;
}

// Adds at most one token per property. A container whose elements hold no references adds none.
void AddPropertyTokens(const FProperty* Property, FGCSchema& Schema)
{
    using ETokenType = FGCSchema::ETokenType;
    const int32 Offset = Property->GetOffset_ForInternal();
    switch (Property->GetKind())
    {
    case EPropertyKind::Object: Schema.Tokens.push_back({ETokenType::Object, Offset}); break;
    case EPropertyKind::Struct:
        if (const FGCSchema* Sub = StructSchemaWithReferences(static_cast<const FStructProperty*>(Property)->Struct))
        {
            FGCSchema::FToken Token{ETokenType::Struct, Offset};
            Token.Sub = Sub;
            Schema.Tokens.push_back(Token);
        }
        break;
    case EPropertyKind::Array:
    {
        const FArrayProperty* Array = static_cast<const FArrayProperty*>(Property);
        FGCSchema::FToken Token{ETokenType::ObjectArray, Offset};
        Token.ArrayOps = Array->GetArrayOps();
        Token.Stride = Array->Inner->GetElementSize();
        if (Array->Inner->GetKind() == EPropertyKind::Object)
        {
            Schema.Tokens.push_back(Token);
        }
        else if (Array->Inner->GetKind() == EPropertyKind::Struct)
        {
            // The token starts as ObjectArray and changes type here. It is dropped when the
            // element struct has no references, so Sub is set whenever VisitReferences
            // dereferences it.
            Token.Type = ETokenType::StructArray;
            Token.Sub = StructSchemaWithReferences(static_cast<const FStructProperty*>(Array->Inner)->Struct);
            if (Token.Sub)
            {
                Schema.Tokens.push_back(Token);
            }
        }
        break;
    }
    case EPropertyKind::Map:
    {
        const FMapProperty* Map = static_cast<const FMapProperty*>(Property);
        FGCSchema::FToken Token{ETokenType::Map, Offset};
        Token.Map = Map;
        // An emitted map token has either bMapValueIsObject or Sub set, which is why TMapVisit can
        // dereference Sub whenever the flag is false.
        if (Map->ValueProp->GetKind() == EPropertyKind::Object)
        {
            Token.bMapValueIsObject = true;
            Schema.Tokens.push_back(Token);
        }
        else if (Map->ValueProp->GetKind() == EPropertyKind::Struct)
        {
            Token.Sub = StructSchemaWithReferences(static_cast<const FStructProperty*>(Map->ValueProp)->Struct);
            if (Token.Sub)
            {
                Schema.Tokens.push_back(Token);
            }
        }
        break;
    }
    default:
        // Class references point to classes, which are rooted; weak pointers do not hold.
        break;
    }
}

// Declared ahead because VisitReferences and TMapVisit::Visit call each other for maps with struct
// values.
template <typename VisitorType>
void VisitReferences(uint8* Base, const FGCSchema& Schema, VisitorType& Visitor);

// Carries the token and the visitor through the void* context of ForEach, whose callback is a
// plain function and cannot capture them.
template <typename VisitorType>
struct TMapVisit
{
    const FGCSchema::FToken* Token;
    VisitorType* Visitor;
    static void Visit(void* Context, const void*, void* Value)
    {
        TMapVisit* Self = static_cast<TMapVisit*>(Context);
        if (Self->Token->bMapValueIsObject)
        {
            (*Self->Visitor)(*static_cast<UObject**>(Value));
        }
        else
        {
            VisitReferences(static_cast<uint8*>(Value), *Self->Token->Sub, *Self->Visitor);
        }
    }
};

// Hands the visitor each pointer by reference, so assigning null in the visitor changes the
// object's own field. Null pointers are passed as well, and the visitor has to test for them.
// Nested structs recurse with Base moved to the start of the struct.
template <typename VisitorType>
void VisitReferences(uint8* Base, const FGCSchema& Schema, VisitorType& Visitor)
{
    using ETokenType = FGCSchema::ETokenType;
    for (const FGCSchema::FToken& Token : Schema.Tokens)
    {
        uint8* Value = Base + Token.Offset;
        switch (Token.Type)
        {
        case ETokenType::Object: Visitor(*reinterpret_cast<UObject**>(Value)); break;
        case ETokenType::Struct: VisitReferences(Value, *Token.Sub, Visitor); break;
        case ETokenType::ObjectArray:
        {
            // The count and data pointer are read once before the loop, so a visitor may overwrite
            // elements but must not resize the array.
            const int32 Num = Token.ArrayOps->Num(Value);
            UObject** Data = static_cast<UObject**>(Token.ArrayOps->GetData(Value));
            for (int32 I = 0; I < Num; ++I)
            {
                Visitor(Data[I]);
            }
            break;
        }
        case ETokenType::StructArray:
        {
            const int32 Num = Token.ArrayOps->Num(Value);
            uint8* Data = static_cast<uint8*>(Token.ArrayOps->GetData(Value));
            for (int32 I = 0; I < Num; ++I)
            {
                // Widened before multiplying, so a large array cannot overflow int32. Element 3
                // with a stride of 24 starts at Data + 72.
                VisitReferences(Data + static_cast<SIZE_T>(I) * Token.Stride, *Token.Sub, Visitor);
            }
            break;
        }
        case ETokenType::Map:
        {
            TMapVisit<VisitorType> Context{&Token, &Visitor};
            Token.Map->GetMapOps()->ForEach(Value, &TMapVisit<VisitorType>::Visit, &Context);
            break;
        }
        }
    }
}

std::vector<FGCObject*>& GCObjects()
{
    // Allocated on first use and never deleted, so an FGCObject with static lifetime can still
    // unregister while the program exits.
    static auto* Objects = new std::vector<FGCObject*>();
    return *Objects;
}

// Lets a lambda serve where AddReferencedObjects expects an FReferenceCollector, so reported
// references get the same treatment as reflected ones. It keeps a reference to the lambda and must
// not outlive it.
template <typename FunctionType>
class TLambdaCollector final : public FReferenceCollector
{
public:
    explicit TLambdaCollector(FunctionType& InFunction) : Function(InFunction) {}
    void AddReferencedObject(UObject*& Object) override { Function(Object); }

private:
    FunctionType& Function;
};

// RootSet wins over the other two flags: a rooted object marked as garbage is not doomed, and
// references to it stay intact.
bool IsDoomed(const FUObjectItem& Item)
{
    return (Item.Flags & (EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable)) != EInternalObjectFlags::None &&
           (Item.Flags & EInternalObjectFlags::RootSet) == EInternalObjectFlags::None;
}

// Every strong reference an object holds: its reflected properties and what it reports itself.
template <typename VisitorType>
void VisitObjectReferences(UObject* Object, VisitorType& Visitor)
{
    // The object's address serves as the base for property offsets. That relies on UObject sitting
    // at the start of the allocation, which UObject::InitFromInitializer checks.
    VisitReferences(reinterpret_cast<uint8*>(Object), Object->GetClass()->GetGCSchema(), Visitor);
    TLambdaCollector<VisitorType> Collector(Visitor);
    Object->AddReferencedObjects(Collector);
}

// Counts the outers above an object, 0 for one without an outer. The walk ends because outers form
// no cycle, a rule UObject::Rename enforces.
int32 OuterDepth(const UObject* Object)
{
    int32 Depth = 0;
    for (const UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        ++Depth;
    }
    return Depth;
}

// BeginDestroy, FinishDestroy, then the destructors, inner objects before their outers (an
// actor's destructor may still look at its components), then the memory.
void DestroyMarkedObjects(std::vector<UObject*>& Doomed)
{
    // Each phase finishes for the whole batch before the next begins, so a BeginDestroy or
    // FinishDestroy callback can still reach other doomed objects before any destructor has run.
    for (UObject* Object : Doomed)
    {
        Object->ConditionalBeginDestroy();
    }
    for (UObject* Object : Doomed)
    {
        Object->ConditionalFinishDestroy();
    }
    // Deepest first, by buckets of outer depth.
    std::vector<int32> Depths(Doomed.size());
    int32 MaxDepth = 0;
    for (size_t I = 0; I < Doomed.size(); ++I)
    {
        // Depths are taken before the first destructor, because the walk reads the outers, which
        // may be in this batch too.
        Depths[I] = OuterDepth(Doomed[I]);
        MaxDepth = std::max(MaxDepth, Depths[I]);
    }
    // One bucket per depth from 0 to MaxDepth. With an actor at depth 2 and its component at depth
    // 3 there are four buckets, and walking them in reverse destroys the component first. An empty
    // batch gives one empty bucket.
    std::vector<std::vector<UObject*>> Buckets(static_cast<size_t>(MaxDepth) + 1);
    for (size_t I = 0; I < Doomed.size(); ++I)
    {
        Buckets[static_cast<size_t>(Depths[I])].push_back(Doomed[I]);
    }
    std::vector<std::pair<UObject*, size_t>> Memory;
    Memory.reserve(Doomed.size());
    for (auto Bucket = Buckets.rbegin(); Bucket != Buckets.rend(); ++Bucket)
    {
        for (UObject* Object : *Bucket)
        {
            // The alignment comes from the class, which can no longer be asked for once the object
            // is destroyed, so it is saved beside the pointer.
            Memory.emplace_back(Object, ZD::Private::AllocationAlignment(Object->GetClass()));
            Object->~UObject();
        }
    }
    // Memory is released after the last destructor, so no destructor in the batch runs while
    // another member's allocation is already freed. The alignment has to equal the one used in
    // ConstructObjectWith.
    for (const auto& [Object, Alignment] : Memory)
    {
        ::operator delete(static_cast<void*>(Object), std::align_val_t(Alignment));
    }
}
}

// Built on the first call and cached on the type, so the property list must be complete by then;
// later additions would not be seen. Struct tokens keep pointers to the result, so it must stay at
// its address.
const FGCSchema& UStruct::GetGCSchema() const
{
    if (GCSchema)
    {
        return *GCSchema;
    }
    FGCSchema* Schema = new FGCSchema();
    Schema->bBuilding = true;
    // Stored before the properties are walked, so a struct that leads back to itself through a
    // container finds this schema instead of recursing without end.
    GCSchema = Schema;
    for (const FProperty* Property = ChildProperties; Property; Property = Property->Next)
    {
        AddPropertyTokens(Property, *Schema);
    }
    if (SuperStruct)
    {
        const FGCSchema& Super = SuperStruct->GetGCSchema();
        // Inherited tokens are copied unchanged, since a base part starts at offset 0 of the
        // derived object. The visitor then needs one flat list and no walk up the supers.
        Schema->Tokens.insert(Schema->Tokens.end(), Super.Tokens.begin(), Super.Tokens.end());
    }
    Schema->bBuilding = false;
    return *Schema;
}

FGCObject::FGCObject() { GCObjects().push_back(this); }

// A copy lives at its own address and needs its own entry, because the destructor removes an entry
// by address.
FGCObject::FGCObject(const FGCObject&) { GCObjects().push_back(this); }

FGCObject::~FGCObject()
{
    std::vector<FGCObject*>& Objects = GCObjects();
    // The last entry is moved into the gap, which avoids shifting the rest but changes the order
    // of the list.
    const auto Found = std::find(Objects.begin(), Objects.end(), this);
    if (Found != Objects.end())
    {
        *Found = Objects.back();
        Objects.pop_back();
    }
}

// Mark, then destroy. References are cleared or followed as they are met, so once the stack is
// empty no visited reference in a survivor points to a doomed object, and no second clearing pass
// is needed as in DestroyNow.
void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
    FUObjectArrayInternals& Array = FUObjectArrayInternals::Get();
    static uint32 Epoch = 0;
    // A new number turns the marks of the previous run stale at once, so no pass is needed to
    // reset them.
    ++Epoch;
    std::vector<UObject*> Stack;
    Stack.reserve(1024);

    auto MarkObject = [&](UObject* Object) {
        FUObjectItem& Item = Array.ItemOf(Object);
        // The mark is set when an object is pushed, not when it is popped, so each object enters
        // the stack once and reference cycles end.
        if (Item.GCMark != Epoch)
        {
            Item.GCMark = Epoch;
            Stack.push_back(Object);
        }
    };
    // A strong reference: references to garbage are cleared, the garbage is not kept.
    auto MarkReference = [&](UObject*& Reference) {
        if (!Reference)
        {
            return;
        }
        if (IsDoomed(Array.ItemOf(Reference)))
        {
            Reference = nullptr;
            return;
        }
        MarkObject(Reference);
    };

    // These two flags keep an object even when KeepFlags is empty.
    const EObjectFlags RootFlags = KeepFlags | RF_Standalone | RF_ClassDefaultObject;
    for (FUObjectItem& Item : Array.Items)
    {
        // Rooted objects and those still in their constructor are kept whatever else is set. For
        // the latter, the pointer may so far exist only in ConstructObjectWith. Objects kept by
        // RootFlags lose that protection once marked as garbage.
        if (Item.Object &&
            ((Item.Flags & (EInternalObjectFlags::RootSet | EInternalObjectFlags::PendingConstruction)) != EInternalObjectFlags::None ||
             (Item.Object->HasAnyFlags(RootFlags) && !IsDoomed(Item))))
        {
            MarkObject(Item.Object);
        }
    }
    // Walks a copy of the list, so an FGCObject created inside a callback does not invalidate the
    // iteration.
    for (FGCObject* Referencer : std::vector<FGCObject*>(GCObjects()))
    {
        TLambdaCollector<decltype(MarkReference)> Collector(MarkReference);
        Referencer->AddReferencedObjects(Collector);
    }

    while (!Stack.empty())
    {
        UObject* Object = Stack.back();
        Stack.pop_back();
        // An object keeps its outer alive, so its outer pointer cannot dangle. This goes through
        // MarkObject without the IsDoomed test, so even an outer marked as garbage stays while an
        // inner is reachable.
        if (UObject* Outer = Object->GetOuter())
        {
            MarkObject(Outer);
        }
        // Default subobjects live as long as the object that created them.
        Array.ForEachInner(Object, [&](UObject* Inner) {
            if (Inner->HasAnyFlags(RF_DefaultSubObject) && !IsDoomed(Array.ItemOf(Inner)))
            {
                MarkObject(Inner);
            }
        });
        VisitObjectReferences(Object, MarkReference);
    }

    std::vector<UObject*> Doomed;
    for (FUObjectItem& Item : Array.Items)
    {
        if (Item.Object && Item.GCMark != Epoch)
        {
            // Flagging happens in this loop and destruction after it, so IsValid returns false for
            // the whole batch by the time the first BeginDestroy runs.
            Item.Flags |= EInternalObjectFlags::Unreachable;
            Doomed.push_back(Item.Object);
        }
    }
    DestroyMarkedObjects(Doomed);
}

void FUObjectDestroyer::DestroyNow(UObject* Object, bool bIncludeInners)
{
    TArray<UObject*> Objects;
    Objects.Add(Object);
    DestroyNow(Objects, bIncludeInners);
}

// Destroys the listed objects at once, whether or not something still refers to them. The clearing
// sweep visits the whole object array once per call, so one call with many objects costs far less
// than many calls.
void FUObjectDestroyer::DestroyNow(const TArray<UObject*>& Objects, bool bIncludeInners)
{
    FUObjectArrayInternals& Array = FUObjectArrayInternals::Get();
    std::vector<UObject*> Doomed;
    auto Doom = [&](UObject* Object) {
        FUObjectItem& Item = Array.ItemOf(Object);
        // Unreachable doubles as the "already listed" mark, so an object that is passed twice or
        // is also an inner of another is destroyed once. RootSet is removed, so rooting does not
        // protect against this call.
        if ((Item.Flags & EInternalObjectFlags::Unreachable) == EInternalObjectFlags::None)
        {
            Item.Flags |= EInternalObjectFlags::Unreachable;
            Item.Flags &= ~EInternalObjectFlags::RootSet;
            Doomed.push_back(Object);
        }
    };
    for (UObject* Object : Objects)
    {
        if (!Object || !Object->IsValidLowLevel() || Object->IsUnreachable())
        {
            continue;
        }
        // Refused with a log entry while the rest of the list goes on. The transient package has
        // to survive because orphaned inners are moved into it below.
        if (Object->IsA(UClass::StaticClass()) || Object->HasAnyFlags(RF_ClassDefaultObject) || Object == GetTransientPackage())
        {
            ZD::Private::LogError("DestroyNow refuses %s", TCHAR_TO_UTF8(*Object->GetFullName()));
            continue;
        }
        Doom(Object);
    }
    // Inner objects of a doomed object go with it, or move out of its way.
    for (size_t I = 0; I < Doomed.size(); ++I)
    {
        // Gathered first so that Rehome is not called while ForEachInner is still walking. Doom
        // appends to Doomed, and the outer loop rereads its size, so inners of inners are reached
        // as well.
        std::vector<UObject*> Inners;
        Array.ForEachInner(Doomed[I], [&](UObject* Inner) { Inners.push_back(Inner); });
        for (UObject* Inner : Inners)
        {
            if (bIncludeInners)
            {
                Doom(Inner);
            }
            else if (!Inner->IsUnreachable())
            {
                // An inner that is itself doomed stays where it is; a survivor moves so that its
                // outer does not point to freed memory.
                Array.Rehome(Inner, GetTransientPackage(), Inner->GetFName());
            }
        }
    }
    if (Doomed.empty())
    {
        return;
    }
    // Nothing that survives may keep a reflected pointer to freed memory.
    auto ClearReference = [&](UObject*& Reference) {
        // Tests Unreachable alone and not IsDoomed, so references to objects merely marked as
        // garbage are left for CollectGarbage.
        if (Reference && (Array.ItemOf(Reference).Flags & EInternalObjectFlags::Unreachable) != EInternalObjectFlags::None)
        {
            Reference = nullptr;
        }
    };
    for (FUObjectItem& Item : Array.Items)
    {
        if (Item.Object && (Item.Flags & EInternalObjectFlags::Unreachable) == EInternalObjectFlags::None)
        {
            VisitObjectReferences(Item.Object, ClearReference);
        }
    }
    for (FGCObject* Referencer : std::vector<FGCObject*>(GCObjects()))
    {
        TLambdaCollector<decltype(ClearReference)> Collector(ClearReference);
        Referencer->AddReferencedObjects(Collector);
    }
    DestroyMarkedObjects(Doomed);
}
