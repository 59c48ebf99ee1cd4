/*
 * Finds objects and packages by path among those in memory and, for loads, falls back to a loader
 * registered for a suitable class. A find strips the type prefix and follows the path name by name
 * through the object array's name table. A load first completes the path, then tries that find,
 * the cache of earlier loads and the record of failed ones, and calls a loader last; its result is
 * rooted and cached. Loaders, cache and failures share one registry, and registering a loader
 * clears the failures.
 */
#include "UObjectInternals.h"

#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace
{
bool IsDelimiter(TCHAR C) { return C == u'.' || C == u':'; }

// "Class'/Script/Zandrel.ZDGameMode'" -> "/Script/Zandrel.ZDGameMode"
FString StripTypePrefix(const FString& Path)
{
    int32 Quote = INDEX_NONE;
    // The last test rejects a path whose only quote is its final character. For "A'B'" the first
    // quote is at 1 and the length is 4, so Mid(2, 1) returns "B".
    if (Path.FindChar(u'\'', Quote) && Path.EndsWith(TEXT("'")) && Quote < Path.Len() - 1)
    {
        return Path.Mid(Quote + 1, Path.Len() - Quote - 2);
    }
    return Path;
}

bool IsAlive(const UObject* Object)
{
    return Object && !Object->HasAnyInternalFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable);
}

// Walks "A.B:C" from Outer (null: A is a top-level object such as a package).
UObject* FindByPath(UObject* Outer, const FString& Path)
{
    FUObjectArrayInternals& Array = FUObjectArrayInternals::Get();
    int32 Start = 0;
    const int32 Len = Path.Len();
    UObject* Current = Outer;
    bool bFirst = true;
    // Start may equal Len so that a trailing delimiter is seen as an empty name: "A." comes round
    // with Start = End = 2 and fails, as do "A..B" and an empty path.
    while (Start <= Len)
    {
        int32 End = Start;
        // A top-level name ("/Script/Zandrel") runs to the first delimiter.
        while (End < Len && !IsDelimiter(Path[End]))
        {
            ++End;
        }
        if (End == Start)
        {
            return nullptr;
        }
        // Looks the name up without adding it; a name that was never created cannot belong to an
        // object, so failed searches do not fill the name table.
        const FName Name(End - Start, *Path + Start, FNAME_Find);
        if (Name.IsNone())
        {
            return nullptr;
        }
        Current = Array.FindByName(bFirst ? Outer : Current, Name);
        // Tested at each step, so objects inside a garbage outer cannot be found by path either.
        if (!IsAlive(Current))
        {
            return nullptr;
        }
        bFirst = false;
        if (End == Len)
        {
            return Current;
        }
        Start = End + 1;
    }
    return nullptr;
}

// A null class accepts any object. Object itself must not be null.
bool MatchesClass(const UObject* Object, const UClass* Class, bool bExactClass)
{
    return !Class || (bExactClass ? Object->GetClass() == Class : Object->IsA(Class));
}

// "/Game/Audio/Hit" names the asset "/Game/Audio/Hit.Hit".
FString NormalizeObjectPath(const FString& Path)
{
    int32 LastSlash = INDEX_NONE;
    Path.FindLastChar(u'/', LastSlash);
    // Searches only behind the last slash, so a dot in a folder name does not count as naming the
    // object. Without a slash the search starts at 0, and "Hit" becomes "Hit.Hit".
    for (int32 I = LastSlash + 1; I < Path.Len(); ++I)
    {
        if (IsDelimiter(Path[I]))
        {
            return Path;
        }
    }
    FString Result = Path;
    Result += TEXT(".");
    Result += Path.Mid(LastSlash + 1);
    return Result;
}

struct FLoaderRegistry
{
    std::vector<std::pair<UClass*, FAssetLoaders::FLoader>> Loaders;
    // Keys whose load failed; they stay until a loader is registered.
    std::unordered_set<std::u16string> Misses;
    // Weak, so an entry whose object has gone is noticed and dropped at the next load.
    std::unordered_map<std::u16string, FWeakObjectPtr> Loaded;

    static FLoaderRegistry& Get()
    {
        static auto* Registry = new FLoaderRegistry();
        return *Registry;
    }

    // The loader of the class itself, else one whose class derives from it (a material loader
    // serves requests for material interfaces), else one for a base of it.
    const FAssetLoaders::FLoader* Choose(const UClass* Class) const
    {
        // Three separate passes make an exact match win over a derived class, and a derived class
        // over a base, whatever the order of registration. Within a pass the loader registered
        // first wins.
        for (const auto& [LoaderClass, Loader] : Loaders)
        {
            if (LoaderClass == Class)
            {
                return &Loader;
            }
        }
        for (const auto& [LoaderClass, Loader] : Loaders)
        {
            if (LoaderClass->IsChildOf(Class))
            {
                return &Loader;
            }
        }
        for (const auto& [LoaderClass, Loader] : Loaders)
        {
            if (Class->IsChildOf(LoaderClass))
            {
                return &Loader;
            }
        }
        return nullptr;
    }
};

// The class is part of the key because one path can fail for one class and load for another. Lower
// case lets spellings that differ only in case share an entry.
std::u16string CacheKey(const UClass* Class, const FString& Path)
{
    std::u16string Key(*Class->GetPathName());
    Key += u'|';
    Key += *Path.ToLower();
    return Key;
}
}

namespace ZD::Private
{
UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName)
{
    const FName Name(PackageName);
    if (UObject* Existing = FUObjectArrayInternals::Get().FindByName(nullptr, Name))
    {
        // The cast is unchecked, so the name must not belong to a top-level object of another
        // class.
        return static_cast<UPackage*>(Existing);
    }
    UObject* Package = ConstructObjectInternal(UPackage::StaticClass(), nullptr, Name, RF_Public | RF_Standalone | RF_Transient);
    // Rooted so that garbage collection keeps the package even while nothing refers to it.
    Package->AddToRoot();
    return static_cast<UPackage*>(Package);
}
}

UPackage* GetTransientPackage()
{
    static UPackage* Package = ZD::Private::FindOrCreateScriptPackage(u"/Engine/Transient");
    return Package;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
    const FName Name(PackageName);
    UObject* Existing = FUObjectArrayInternals::Get().FindByName(nullptr, Name);
    if (IsAlive(Existing) && Existing->IsA(UPackage::StaticClass()))
    {
        return static_cast<UPackage*>(Existing);
    }
    // The name is held by a dying object or by something other than a package. The table maps a
    // key to one object, so the new package gets a unique name, and callers may receive one named
    // differently from their request.
    if (Existing)
    {
        return static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), nullptr, MakeUniqueObjectName(nullptr, UPackage::StaticClass(), Name), RF_Public));
    }
    return static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), nullptr, Name, RF_Public));
}

UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass)
{
    ZD::Private::ProcessPendingRegistrations();
    if (!Name || !*Name)
    {
        return nullptr;
    }
    UObject* Found = FindByPath(Outer, StripTypePrefix(FString(Name)));
    // A path leads to one object, so a class mismatch ends the search with null.
    return Found && MatchesClass(Found, Class, bExactClass) ? Found : nullptr;
}

UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name)
{
    ZD::Private::ProcessPendingRegistrations();
    if (!Name || !*Name)
    {
        return nullptr;
    }
    const FString Path = StripTypePrefix(FString(Name));
    int32 Slash = INDEX_NONE;
    // A slash marks a full path, which is resolved directly; only short names need the scan below.
    if (Path.FindChar(u'/', Slash))
    {
        return StaticFindObject(Class, nullptr, *Path);
    }
    const FName ShortName(*Path, FNAME_Find);
    if (ShortName.IsNone())
    {
        return nullptr;
    }
    const int32 Num = FUObjectArray::GetObjectArrayNum();
    // Goes through the whole object array, so it costs far more than a path lookup. The match with
    // the lowest index wins, which need not be the oldest object because slots are reused. Free
    // slots and garbage come back as null.
    for (int32 Index = 0; Index < Num; ++Index)
    {
        UObject* Object = FUObjectArray::IndexToObject(Index);
        if (Object && Object->GetFName() == ShortName && MatchesClass(Object, Class, false))
        {
            return Object;
        }
    }
    return nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, void* Sandbox,
                          bool bAllowObjectReconciliation)
{
    if (!Class || !Name || !*Name)
    {
        return nullptr;
    }
    // With an outer given this only searches memory and never calls a loader.
    if (Outer)
    {
        return StaticFindObject(Class, Outer, Name);
    }
    const FString Path = NormalizeObjectPath(StripTypePrefix(FString(Name)));
    if (UObject* Found = StaticFindObject(Class, nullptr, *Path))
    {
        return Found;
    }
    FLoaderRegistry& Registry = FLoaderRegistry::Get();
    const std::u16string Key = CacheKey(Class, Path);
    // Needed besides the search above because a loader may return an object whose own path differs
    // from the requested one.
    if (const auto Loaded = Registry.Loaded.find(Key); Loaded != Registry.Loaded.end())
    {
        if (UObject* Object = Loaded->second.Get())
        {
            return Object;
        }
        Registry.Loaded.erase(Loaded);
    }
    if (Registry.Misses.count(Key))
    {
        return nullptr;
    }
    const FAssetLoaders::FLoader* Loader = Registry.Choose(Class);
    UObject* Object = Loader ? (*Loader)(Path) : nullptr;
    // An object of the wrong class counts as a failure too, and the key is remembered so that
    // repeated requests do not run the loader again.
    if (!Object || !Object->IsA(Class))
    {
        Registry.Misses.insert(Key);
        return nullptr;
    }
    // The cache holds only a weak pointer, so the root reference is what keeps the asset loaded.
    Object->AddToRoot();
    Registry.Loaded[Key] = FWeakObjectPtr(Object);
    return Object;
}

void FAssetLoaders::Register(UClass* AssetClass, FLoader Loader)
{
    FLoaderRegistry& Registry = FLoaderRegistry::Get();
    // Leaves at most one loader per class. A replacement goes to the end of the list, which
    // matters when several loaders suit a request.
    Unregister(AssetClass);
    Registry.Loaders.emplace_back(AssetClass, MoveTemp(Loader));
    // Paths that failed before may succeed with the new loader. Objects already loaded stay
    // cached.
    Registry.Misses.clear();
}

void FAssetLoaders::Unregister(UClass* AssetClass)
{
    FLoaderRegistry& Registry = FLoaderRegistry::Get();
    for (auto It = Registry.Loaders.begin(); It != Registry.Loaders.end(); ++It)
    {
        if (It->first == AssetClass)
        {
            Registry.Loaders.erase(It);
            break;
        }
    }
}
