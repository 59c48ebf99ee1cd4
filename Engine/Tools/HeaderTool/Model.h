#pragma once

// What the header tool understands of a module: its reflected classes, structs and enums,
// and the property types it can describe.
#include <string>
#include <vector>

namespace ZDHT
{
struct FSpecifier
{
    std::string Key;
    std::string Value; // empty when the specifier has no "= value"
};

// A property type as written in the header, before it is checked against the known types.
struct FTypeRef
{
    enum class EForm { Named, Pointer, ObjectPtr, WeakPtr, SubclassOf, EnumAsByte, Array, Map };
    EForm Form = EForm::Named;
    std::string Name; // type name for Named/Pointer and the argument of single-argument templates
    std::vector<FTypeRef> Args; // Array: element; Map: key, value
};

// A property type after resolution: what the generated code registers.
struct FResolvedType
{
    std::string Kind;    // an EPropertyKind enumerator
    std::string CppType; // the C++ spelling, checked by a static_assert in the generated code
    std::string ClassName;  // Object, WeakObject, Class (the meta class)
    std::string StructName; // Struct: C++ name
    bool bNativeStruct = false; // a known engine struct without reflected members
    std::string NativePackage, NativeName;
    std::string EnumCppType; // Enum, and Byte from TEnumAsByte of a reflected enum
    std::vector<FResolvedType> Inner; // Array: element; Map: key, value
};

struct FPropertyDecl
{
    std::string Name;
    FTypeRef Type;
    FResolvedType Resolved;
    std::vector<FSpecifier> Specifiers;
    std::string Access; // public, protected, private
    bool bBitfield = false;
    int Line = 0;
};

struct FRecordDecl // a UCLASS or a USTRUCT
{
    bool bIsStruct = false;
    std::string Name;  // C++ name with its prefix letter
    std::string Super; // empty for a struct without a reflected base
    std::vector<FSpecifier> Specifiers;
    std::vector<FPropertyDecl> Properties;
    int Line = 0;
    int BodyLine = 0; // line of GENERATED_BODY()
    bool bLegacyBody = false; // GENERATED_UCLASS_BODY / GENERATED_USTRUCT_BODY
};

struct FEnumEntry
{
    std::string Name;
    std::string DisplayName;
    bool bHidden = false;
};

struct FEnumDecl
{
    enum class EForm { Scoped, Unscoped, Namespaced };
    EForm Form = EForm::Scoped;
    std::string Name;       // EFoo
    std::string CppType;    // EFoo, or EFoo::Type for a namespaced enum
    std::string Underlying; // uint8, int32, ...
    std::vector<FEnumEntry> Entries;
    int Line = 0;
};

struct FHeader
{
    std::string Path;
    std::string Stem; // file name without ".h"
    std::string FileId;
    std::vector<FRecordDecl> Records;
    std::vector<FEnumDecl> Enums;
    bool HasReflectedTypes() const { return !Records.empty() || !Enums.empty(); }
};

// A type declared by another module, read from that module's manifest.
struct FImportedType
{
    enum class EWhat { Class, Struct, Enum };
    EWhat What = EWhat::Class;
    std::string Name;   // C++ name
    std::string Module;
};

struct FToolError
{
    std::string File;
    int Line = 0;
    std::string Message;
};
}
