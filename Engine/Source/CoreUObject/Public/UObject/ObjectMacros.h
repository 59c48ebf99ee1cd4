#pragma once

// Reflection markers, read by ZDHeaderTool and empty for the compiler, and the flag sets of
// objects, classes and properties.
#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"

class UEnum;

#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
#define UPARAM(...)

// GENERATED_BODY() expands to a macro the generated header defines for this header and line:
// CURRENT_FILE_ID is set by the header's .generated.h, which it includes last.
#define ZD_BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define ZD_BODY_MACRO_COMBINE(A, B, C, D) ZD_BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY(...) ZD_BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
#define GENERATED_UCLASS_BODY(...) ZD_BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)

// The enum object of a UENUM; specialised by the generated code of the enum's header.
template <typename TEnum>
UEnum* StaticEnum();

enum EObjectFlags : uint32
{
    RF_NoFlags = 0x00000000,
    RF_Public = 0x00000001,
    RF_Standalone = 0x00000002, // kept by the garbage collector even when unreferenced
    RF_MarkAsNative = 0x00000004,
    RF_Transactional = 0x00000008,
    RF_ClassDefaultObject = 0x00000010,
    RF_ArchetypeObject = 0x00000020,
    RF_Transient = 0x00000040,
    RF_MarkAsRootSet = 0x00000080, // NewObject adds the object to the root set
    RF_TagGarbageTemp = 0x00000100,
    RF_NeedInitialization = 0x00000200,
    RF_NeedLoad = 0x00000400,
    RF_WasLoaded = 0x00000800,
    RF_LoadCompleted = 0x00001000,
    RF_DefaultSubObject = 0x00002000,
    RF_BeginDestroyed = 0x00004000,
    RF_FinishDestroyed = 0x00008000,
    RF_AllFlags = 0x0000ffff,
};
ENUM_CLASS_FLAGS(EObjectFlags)

// Object-array state of an object, kept apart from its flags.
enum class EInternalObjectFlags : uint32
{
    None = 0,
    RootSet = 1u << 0,
    Garbage = 1u << 1,     // marked for destruction: invalid for IsValid and weak pointers
    Unreachable = 1u << 2, // being destroyed by the collector or FUObjectDestroyer
    PendingConstruction = 1u << 3,
};
ENUM_CLASS_FLAGS(EInternalObjectFlags)

enum EClassFlags : uint32
{
    CLASS_None = 0x00000000,
    CLASS_Abstract = 0x00000001,
    CLASS_DefaultConfig = 0x00000002,
    CLASS_Config = 0x00000004,
    CLASS_Transient = 0x00000008,
    CLASS_Native = 0x00000080,
    CLASS_NotPlaceable = 0x00000200,
    CLASS_Deprecated = 0x02000000,
    CLASS_Intrinsic = 0x10000000,
    CLASS_Constructed = 0x20000000,
    // What a class hands down to its children.
    CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_NotPlaceable | CLASS_Deprecated,
};
ENUM_CLASS_FLAGS(EClassFlags)

// Quick "is it one of these engine classes" tests, inherited by every child class.
enum EClassCastFlags : uint64
{
    CASTCLASS_None = 0,
    CASTCLASS_UField = 1ull << 0,
    CASTCLASS_UStruct = 1ull << 1,
    CASTCLASS_UClass = 1ull << 2,
    CASTCLASS_UScriptStruct = 1ull << 3,
    CASTCLASS_UEnum = 1ull << 4,
    CASTCLASS_UPackage = 1ull << 5,
    CASTCLASS_AActor = 1ull << 8,
    CASTCLASS_APawn = 1ull << 9,
    CASTCLASS_ACharacter = 1ull << 10,
    CASTCLASS_AController = 1ull << 11,
    CASTCLASS_APlayerController = 1ull << 12,
    CASTCLASS_AGameModeBase = 1ull << 13,
    CASTCLASS_AHUD = 1ull << 14,
    CASTCLASS_UActorComponent = 1ull << 16,
    CASTCLASS_USceneComponent = 1ull << 17,
    CASTCLASS_UPrimitiveComponent = 1ull << 18,
    CASTCLASS_UWorld = 1ull << 20,
    CASTCLASS_ULevel = 1ull << 21,
    CASTCLASS_UGameInstance = 1ull << 22,
    CASTCLASS_USaveGame = 1ull << 23,
};
ENUM_CLASS_FLAGS(EClassCastFlags)

enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 1ull << 0,
    CPF_ConstParm = 1ull << 1,
    CPF_BlueprintVisible = 1ull << 2,
    CPF_ExportObject = 1ull << 3,
    CPF_BlueprintReadOnly = 1ull << 4,
    CPF_Config = 1ull << 14,
    CPF_EditConst = 1ull << 17,
    CPF_InstancedReference = 1ull << 19,
    CPF_Transient = 1ull << 13,
    CPF_SaveGame = 1ull << 24,
    CPF_NativeAccessSpecifierPublic = 1ull << 50,
    CPF_NativeAccessSpecifierProtected = 1ull << 51,
    CPF_NativeAccessSpecifierPrivate = 1ull << 52,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

enum ELoadFlags : uint32
{
    LOAD_None = 0x00000000,
    LOAD_Async = 0x00000001,
    LOAD_NoWarn = 0x00000002,
    LOAD_EditorOnly = 0x00000004,
    LOAD_ResolvingDeferredExports = 0x00000008,
    LOAD_Verify = 0x00000010,
    LOAD_NoVerify = 0x00000080,
    LOAD_Quiet = 0x00002000,
    LOAD_FindIfFail = 0x00004000,
};
ENUM_CLASS_FLAGS(ELoadFlags)

// Declares one of CoreUObject's own classes, which are described by hand instead of by the
// header tool (UObject and UClass exist before any generated code can run).
#define DECLARE_ZD_INTRINSIC_CLASS(TClass, TSuperClass)                                       \
public:                                                                                     \
    using Super = TSuperClass;                                                              \
    using ThisClass = TClass;                                                               \
    static ::UClass* StaticClass();                                                         \
    static void ZDConstructInPlace(void* ZDMemory, const ::FObjectInitializer& ZDInit);   \
                                                                                            \
private:
