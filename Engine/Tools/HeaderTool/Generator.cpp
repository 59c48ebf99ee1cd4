#include "Generator.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace ZDHT
{
namespace
{
struct FNativeStruct
{
    const char* CppName;
    const char* Package;
    const char* Name;
};

// Engine value types that properties may hold without being USTRUCTs of a module: they get a
// struct object by name, and their serialisers are registered at run time by whoever owns them.
const FNativeStruct NativeStructs[] = {
    {"FVector", "/Script/CoreUObject", "Vector"},       {"FVector2D", "/Script/CoreUObject", "Vector2D"},
    {"FRotator", "/Script/CoreUObject", "Rotator"},     {"FQuat", "/Script/CoreUObject", "Quat"},
    {"FTransform", "/Script/CoreUObject", "Transform"}, {"FLinearColor", "/Script/CoreUObject", "LinearColor"},
    {"FColor", "/Script/CoreUObject", "Color"},         {"FIntPoint", "/Script/CoreUObject", "IntPoint"},
    {"FIntVector", "/Script/CoreUObject", "IntVector"}, {"FDateTime", "/Script/CoreUObject", "DateTime"},
    {"FKey", "/Script/InputCore", "Key"},
};

// Classes CoreUObject declares by hand.
const char* const IntrinsicClasses[] = {"UObject", "UField", "UStruct", "UClass", "UScriptStruct", "UEnum", "UPackage"};

// Engine classes whose descendants the runtime recognises by a cast flag.
const char* const CastFlagClasses[] = {"AActor",          "APawn",         "ACharacter",    "AController",
                                       "APlayerController", "AGameModeBase", "AHUD",          "UActorComponent",
                                       "USceneComponent", "UPrimitiveComponent", "UWorld", "ULevel",
                                       "UGameInstance",   "USaveGame"};

struct FScalar
{
    const char* CppName;
    const char* Kind;
};
const FScalar Scalars[] = {
    {"bool", "Bool"},     {"int8", "Int8"},     {"int16", "Int16"},   {"int32", "Int32"},   {"int64", "Int64"},
    {"uint8", "Byte"},    {"uint16", "UInt16"}, {"uint32", "UInt32"}, {"uint64", "UInt64"}, {"float", "Float"},
    {"double", "Double"}, {"FString", "String"}, {"FName", "Name"},   {"FText", "Text"},
};

struct FKnownTypes
{
    std::map<std::string, std::string> Classes; // name -> module
    std::set<std::string> Structs;
    std::set<std::string> Enums; // C++ type spellings
};

FKnownTypes CollectKnownTypes(const FModule& Module)
{
    FKnownTypes Known;
    for (const char* Name : IntrinsicClasses)
    {
        Known.Classes[Name] = "CoreUObject";
    }
    for (const FImportedType& Type : Module.Imports)
    {
        switch (Type.What)
        {
        case FImportedType::EWhat::Class: Known.Classes[Type.Name] = Type.Module; break;
        case FImportedType::EWhat::Struct: Known.Structs.insert(Type.Name); break;
        case FImportedType::EWhat::Enum: Known.Enums.insert(Type.Name); break;
        }
    }
    for (const FHeader& Header : Module.Headers)
    {
        for (const FRecordDecl& Record : Header.Records)
        {
            if (Record.bIsStruct)
            {
                Known.Structs.insert(Record.Name);
            }
            else
            {
                Known.Classes[Record.Name] = Module.Name;
            }
        }
        for (const FEnumDecl& Enum : Header.Enums)
        {
            Known.Enums.insert(Enum.CppType);
        }
    }
    return Known;
}

const FNativeStruct* FindNativeStruct(const std::string& Name)
{
    for (const FNativeStruct& Native : NativeStructs)
    {
        if (Name == Native.CppName)
        {
            return &Native;
        }
    }
    return nullptr;
}

class FResolver
{
public:
    explicit FResolver(const FKnownTypes& InKnown) : Known(InKnown) {}

    // Throws a message on a type the runtime cannot describe.
    FResolvedType Resolve(const FTypeRef& Type, bool bInContainer) const
    {
        FResolvedType Out;
        switch (Type.Form)
        {
        case FTypeRef::EForm::Array:
        case FTypeRef::EForm::Map:
            if (bInContainer)
            {
                throw std::string("containers inside containers are not supported");
            }
            return ResolveContainer(Type);
        case FTypeRef::EForm::Pointer:
            if (Type.Name == "UClass")
            {
                Out.Kind = "Class";
                Out.ClassName = "UObject";
                Out.CppType = "UClass*";
                return Out;
            }
            return ClassReference("Object", Type.Name, Type.Name + "*");
        case FTypeRef::EForm::ObjectPtr: return ClassReference("Object", Type.Name, "TObjectPtr<" + Type.Name + ">");
        case FTypeRef::EForm::WeakPtr: return ClassReference("WeakObject", Type.Name, "TWeakObjectPtr<" + Type.Name + ">");
        case FTypeRef::EForm::SubclassOf: return ClassReference("Class", Type.Name, "TSubclassOf<" + Type.Name + ">");
        case FTypeRef::EForm::EnumAsByte:
            Out.Kind = "Byte";
            Out.CppType = "TEnumAsByte<" + Type.Name + ">";
            if (Known.Enums.count(Type.Name))
            {
                Out.EnumCppType = Type.Name;
            }
            return Out;
        case FTypeRef::EForm::Named:
            return ResolveNamed(Type.Name);
        }
        return Out;
    }

private:
    const FKnownTypes& Known;

    FResolvedType ClassReference(const char* Kind, const std::string& ClassName, const std::string& CppType) const
    {
        if (!Known.Classes.count(ClassName))
        {
            throw "unknown class '" + ClassName + "': object properties must point to a UCLASS of this module or of a module it depends on";
        }
        FResolvedType Out;
        Out.Kind = Kind;
        Out.ClassName = ClassName;
        Out.CppType = CppType;
        return Out;
    }

    FResolvedType ResolveNamed(const std::string& Name) const
    {
        FResolvedType Out;
        Out.CppType = Name;
        for (const FScalar& Scalar : Scalars)
        {
            if (Name == Scalar.CppName)
            {
                Out.Kind = Scalar.Kind;
                return Out;
            }
        }
        if (Known.Enums.count(Name))
        {
            Out.Kind = "Enum";
            Out.EnumCppType = Name;
            return Out;
        }
        if (Known.Structs.count(Name))
        {
            Out.Kind = "Struct";
            Out.StructName = Name;
            return Out;
        }
        if (const FNativeStruct* Native = FindNativeStruct(Name))
        {
            Out.Kind = "Struct";
            Out.StructName = Name;
            Out.bNativeStruct = true;
            Out.NativePackage = Native->Package;
            Out.NativeName = Native->Name;
            return Out;
        }
        if (Known.Classes.count(Name))
        {
            throw "object property '" + Name + "' must be a pointer: use TObjectPtr<" + Name + ">";
        }
        if (Name == "int" || Name == "unsigned" || Name == "long" || Name == "short" || Name == "char")
        {
            throw "unsupported property type '" + Name + "': use a sized type such as int32";
        }
        throw "unknown property type '" + Name + "'";
    }

    FResolvedType ResolveContainer(const FTypeRef& Type) const
    {
        FResolvedType Out;
        if (Type.Form == FTypeRef::EForm::Array)
        {
            Out.Kind = "Array";
            Out.Inner.push_back(Resolve(Type.Args[0], true));
            Out.CppType = "TArray<" + Out.Inner[0].CppType + ">";
            return Out;
        }
        Out.Kind = "Map";
        Out.Inner.push_back(Resolve(Type.Args[0], true));
        Out.Inner.push_back(Resolve(Type.Args[1], true));
        static const std::set<std::string> KeyKinds = {"String", "Name", "Int32", "Int64", "Byte", "Enum", "Int8", "Int16", "UInt16", "UInt32", "UInt64"};
        if (!KeyKinds.count(Out.Inner[0].Kind))
        {
            throw "unsupported TMap key type '" + Out.Inner[0].CppType + "': use FString, FName or an integer";
        }
        Out.CppType = "TMap<" + Out.Inner[0].CppType + ", " + Out.Inner[1].CppType + ">";
        return Out;
    }
};

std::string Sanitize(const std::string& Text)
{
    std::string Out;
    for (char C : Text)
    {
        Out += (std::isalnum(static_cast<unsigned char>(C)) ? C : '_');
    }
    return Out;
}

std::string WithoutPrefix(const std::string& Name) { return Name.substr(1); }

std::string PackageOf(const FModule& Module) { return "/Script/" + Module.Name; }

std::string QuoteUtf16(const std::string& Text)
{
    std::string Out = "u\"";
    for (char C : Text)
    {
        if (C == '"' || C == '\\')
        {
            Out += '\\';
        }
        Out += C;
    }
    return Out + "\"";
}

std::string PropertyFlags(const FPropertyDecl& Prop)
{
    std::set<std::string> Flags;
    for (const FSpecifier& Spec : Prop.Specifiers)
    {
        const std::string& K = Spec.Key;
        if (K == "EditAnywhere" || K == "EditDefaultsOnly" || K == "EditInstanceOnly")
        {
            Flags.insert("CPF_Edit");
        }
        else if (K == "VisibleAnywhere" || K == "VisibleDefaultsOnly" || K == "VisibleInstanceOnly")
        {
            Flags.insert("CPF_Edit");
            Flags.insert("CPF_EditConst");
        }
        else if (K == "BlueprintReadOnly")
        {
            Flags.insert("CPF_BlueprintVisible");
            Flags.insert("CPF_BlueprintReadOnly");
        }
        else if (K == "BlueprintReadWrite")
        {
            Flags.insert("CPF_BlueprintVisible");
        }
        else if (K == "Transient")
        {
            Flags.insert("CPF_Transient");
        }
        else if (K == "Config" || K == "GlobalConfig")
        {
            Flags.insert("CPF_Config");
        }
        else if (K == "SaveGame")
        {
            Flags.insert("CPF_SaveGame");
        }
        else if (K == "Instanced")
        {
            Flags.insert("CPF_InstancedReference");
            Flags.insert("CPF_ExportObject");
        }
    }
    Flags.insert(Prop.Access == "public" ? "CPF_NativeAccessSpecifierPublic"
                 : Prop.Access == "protected" ? "CPF_NativeAccessSpecifierProtected"
                                              : "CPF_NativeAccessSpecifierPrivate");
    std::string Out;
    for (const std::string& Flag : Flags)
    {
        Out += (Out.empty() ? "" : " | ") + Flag;
    }
    return Out;
}

// Collects what a generated source must declare before use: classes named by properties
// (defined in their own generated sources, possibly in another module) and native structs.
void CollectReferences(const FResolvedType& Type, std::set<std::string>& Classes, std::set<std::string>& Natives)
{
    if (!Type.ClassName.empty())
    {
        Classes.insert(Type.ClassName);
    }
    if (Type.bNativeStruct)
    {
        Natives.insert(Type.StructName);
    }
    for (const FResolvedType& Inner : Type.Inner)
    {
        CollectReferences(Inner, Classes, Natives);
    }
}

class FSourceWriter
{
public:
    FSourceWriter(const FModule& InModule, const FHeader& InHeader) : Module(InModule), Header(InHeader) {}

    std::string GeneratedHeader() const
    {
        std::ostringstream Out;
        Out << "// Generated by ZDHeaderTool from " << Header.Stem << ".h (module " << Module.Name << "). Do not edit.\n";
        if (!Header.HasReflectedTypes())
        {
            return Out.str();
        }
        Out << "#include \"UObject/ObjectMacros.h\"\n\n";
        Out << "#ifdef CURRENT_FILE_ID\n#undef CURRENT_FILE_ID\n#endif\n";
        Out << "#define CURRENT_FILE_ID " << Header.FileId << "\n\n";
        Out << "class UClass;\nclass UStruct;\nclass UScriptStruct;\nclass UEnum;\nclass FObjectInitializer;\n\n";
        for (const FEnumDecl& Enum : Header.Enums)
        {
            switch (Enum.Form)
            {
            case FEnumDecl::EForm::Scoped: Out << "enum class " << Enum.Name << " : " << Enum.Underlying << ";\n"; break;
            case FEnumDecl::EForm::Unscoped: Out << "enum " << Enum.Name << " : " << Enum.Underlying << ";\n"; break;
            case FEnumDecl::EForm::Namespaced:
                Out << "namespace " << Enum.Name << " { enum " << Enum.CppType.substr(Enum.Name.size() + 2) << " : " << Enum.Underlying << "; }\n";
                break;
            }
            Out << "template <> ::UEnum* StaticEnum<" << Enum.CppType << ">();\n\n";
        }
        for (const FRecordDecl& Record : Header.Records)
        {
            WriteBodyMacro(Out, Record);
        }
        return Out.str();
    }

    std::string GeneratedSource(const std::string& HeaderIncludePath) const
    {
        std::ostringstream Out;
        Out << "// Generated by ZDHeaderTool from " << Header.Stem << ".h (module " << Module.Name << "). Do not edit.\n";
        if (!Header.HasReflectedTypes())
        {
            return Out.str();
        }
        Out << "#include \"" << HeaderIncludePath << "\"\n";
        Out << "#include \"UObject/GeneratedCppIncludes.h\"\n\n";
        Out << "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n";

        std::set<std::string> Classes, Natives;
        for (const FRecordDecl& Record : Header.Records)
        {
            for (const FPropertyDecl& Prop : Record.Properties)
            {
                CollectReferences(Prop.Resolved, Classes, Natives);
            }
        }
        for (const std::string& Class : Classes)
        {
            Out << "::UClass* Z_StaticClass_" << Class << "();\n";
        }
        for (const std::string& Native : Natives)
        {
            const FNativeStruct* Info = FindNativeStruct(Native);
            Out << "static ::UScriptStruct* Z_NativeStruct_" << Native << "() { return ::ZD::Gen::NativeStruct<" << Native << ">("
                << QuoteUtf16(Info->Package) << ", " << QuoteUtf16(Info->Name) << "); }\n";
        }
        Out << "\n";
        for (const FEnumDecl& Enum : Header.Enums)
        {
            WriteEnum(Out, Enum);
        }
        for (const FRecordDecl& Record : Header.Records)
        {
            if (Record.bIsStruct)
            {
                WriteStruct(Out, Record);
            }
            else
            {
                WriteClass(Out, Record);
            }
            WriteProperties(Out, Record);
        }
        return Out.str();
    }

private:
    const FModule& Module;
    const FHeader& Header;

    void WriteBodyMacro(std::ostringstream& Out, const FRecordDecl& Record) const
    {
        Out << "#define " << Header.FileId << "_" << Record.BodyLine << (Record.bLegacyBody && !Record.bIsStruct ? "_GENERATED_BODY_LEGACY" : "_GENERATED_BODY") << " \\\n";
        Out << "public: \\\n";
        if (Record.bIsStruct)
        {
            if (!Record.Super.empty())
            {
                Out << "    using Super = " << Record.Super << "; \\\n";
            }
            Out << "    static ::UScriptStruct* StaticStruct(); \\\n";
            Out << "    static void ZDRegisterProperties(::UStruct* ZDOwner);\n\n";
            return;
        }
        Out << "    using Super = " << Record.Super << "; \\\n";
        Out << "    using ThisClass = " << Record.Name << "; \\\n";
        Out << "    static ::UClass* StaticClass(); \\\n";
        Out << "    static void ZDRegisterProperties(::UStruct* ZDOwner); \\\n";
        Out << "    template <typename ZDT> static void ZDConstructInPlace(void* ZDMemory, const ::FObjectInitializer& ZDInit); \\\n";
        if (Record.bLegacyBody)
        {
            Out << "    " << Record.Name << "(const ::FObjectInitializer& ObjectInitializer); \\\n";
            Out << "public:\n\n";
        }
        else
        {
            Out << "private:\n\n";
        }
    }

    void WriteEnum(std::ostringstream& Out, const FEnumDecl& Enum) const
    {
        const std::string Id = Sanitize(Enum.CppType);
        Out << "template <> ::UEnum* StaticEnum<" << Enum.CppType << ">()\n{\n";
        Out << "    static ::UEnum* ZDEnum = nullptr;\n";
        Out << "    if (!ZDEnum)\n    {\n";
        if (!Enum.Entries.empty())
        {
            Out << "        static const ::ZD::Gen::FEnumEntryParams ZDEntries[] = {\n";
            for (const FEnumEntry& Entry : Enum.Entries)
            {
                const std::string Qualified = Enum.Form == FEnumDecl::EForm::Unscoped ? Entry.Name : Enum.Name + "::" + Entry.Name;
                Out << "            {" << QuoteUtf16(Qualified) << ", static_cast<::int64>(" << Enum.CppType << "::" << Entry.Name << "), "
                    << QuoteUtf16(Entry.DisplayName) << ", " << (Entry.bHidden ? "true" : "false") << "},\n";
            }
            Out << "        };\n";
        }
        Out << "        ::ZD::Gen::FEnumParams ZDParams;\n";
        Out << "        ZDParams.Package = " << QuoteUtf16(PackageOf(Module)) << ";\n";
        Out << "        ZDParams.Name = " << QuoteUtf16(Enum.Name) << ";\n";
        Out << "        ZDParams.CppForm = ::UEnum::ECppForm::" << (Enum.Form == FEnumDecl::EForm::Scoped ? "EnumClass" : Enum.Form == FEnumDecl::EForm::Unscoped ? "Regular" : "Namespaced") << ";\n";
        if (!Enum.Entries.empty())
        {
            Out << "        ZDParams.Entries = ZDEntries;\n";
            Out << "        ZDParams.NumEntries = " << Enum.Entries.size() << ";\n";
        }
        Out << "        ::ZD::Gen::ConstructEnum(ZDEnum, ZDParams);\n";
        Out << "    }\n    return ZDEnum;\n}\n";
        Out << "void Z_Register_" << Module.Name << "_" << Id << "() { StaticEnum<" << Enum.CppType << ">(); }\n\n";
    }

    std::string ClassFlags(const FRecordDecl& Record, std::string& ClearFlags, std::string& ConfigName) const
    {
        std::string Flags = "CLASS_Native";
        ClearFlags = "CLASS_None";
        for (const FSpecifier& Spec : Record.Specifiers)
        {
            if (Spec.Key == "Abstract")
            {
                Flags += " | CLASS_Abstract";
            }
            else if (Spec.Key == "Transient")
            {
                Flags += " | CLASS_Transient";
            }
            else if (Spec.Key == "NotPlaceable")
            {
                Flags += " | CLASS_NotPlaceable";
            }
            else if (Spec.Key == "NonTransient")
            {
                ClearFlags += " | CLASS_Transient";
            }
            else if (Spec.Key == "Placeable")
            {
                ClearFlags += " | CLASS_NotPlaceable";
            }
            else if (Spec.Key == "Config")
            {
                Flags += " | CLASS_Config";
                ConfigName = Spec.Value;
            }
        }
        return Flags;
    }

    void WriteClass(std::ostringstream& Out, const FRecordDecl& Record) const
    {
        const std::string& N = Record.Name;
        std::string ClearFlags, ConfigName;
        const std::string Flags = ClassFlags(Record, ClearFlags, ConfigName);
        std::string CastFlag = "CASTCLASS_None";
        for (const char* Name : CastFlagClasses)
        {
            if (N == Name)
            {
                CastFlag = std::string("CASTCLASS_") + Name;
            }
        }
        Out << "template <typename ZDT>\n";
        Out << "void " << N << "::ZDConstructInPlace(void* ZDMemory, const ::FObjectInitializer& ZDInit)\n{\n";
        Out << "    if constexpr (!std::is_abstract_v<ZDT>)\n    {\n";
        Out << "        if constexpr (requires(const ::FObjectInitializer& ZDI) { ZDT(ZDI); })\n";
        Out << "            ::new (ZDMemory) ZDT(ZDInit);\n";
        Out << "        else\n";
        Out << "            ::new (ZDMemory) ZDT();\n";
        Out << "    }\n}\n\n";
        Out << "static ::UClass* Z_Class_" << N << " = nullptr;\n";
        Out << "::UClass* Z_StaticClass_" << N << "() { return " << N << "::StaticClass(); }\n";
        Out << "void Z_Register_" << Module.Name << "_" << N << "() { " << N << "::StaticClass(); }\n\n";
        Out << "::UClass* " << N << "::StaticClass()\n{\n";
        Out << "    if (!Z_Class_" << N << ")\n    {\n";
        Out << "        ::ZD::Gen::FClassParams ZDParams;\n";
        Out << "        ZDParams.Package = " << QuoteUtf16(PackageOf(Module)) << ";\n";
        Out << "        ZDParams.Name = " << QuoteUtf16(WithoutPrefix(N)) << ";\n";
        Out << "        ZDParams.CppName = " << QuoteUtf16(N) << ";\n";
        Out << "        ZDParams.SuperClass = &" << Record.Super << "::StaticClass;\n";
        Out << "        ZDParams.Size = sizeof(" << N << ");\n";
        Out << "        ZDParams.Alignment = alignof(" << N << ");\n";
        Out << "        ZDParams.Constructor = std::is_abstract_v<" << N << "> ? nullptr : &" << N << "::ZDConstructInPlace<" << N << ">;\n";
        Out << "        ZDParams.RegisterProperties = &" << N << "::ZDRegisterProperties;\n";
        Out << "        ZDParams.ClassFlags = " << Flags << ";\n";
        Out << "        ZDParams.ClearedClassFlags = " << ClearFlags << ";\n";
        Out << "        ZDParams.CastFlags = " << CastFlag << ";\n";
        if (!ConfigName.empty())
        {
            Out << "        ZDParams.ConfigName = " << QuoteUtf16(ConfigName) << ";\n";
        }
        Out << "        ::ZD::Gen::ConstructClass(Z_Class_" << N << ", ZDParams);\n";
        Out << "    }\n    return Z_Class_" << N << ";\n}\n\n";
    }

    void WriteStruct(std::ostringstream& Out, const FRecordDecl& Record) const
    {
        const std::string& N = Record.Name;
        Out << "static ::UScriptStruct* Z_Struct_" << N << " = nullptr;\n";
        Out << "void Z_Register_" << Module.Name << "_" << N << "() { " << N << "::StaticStruct(); }\n\n";
        Out << "::UScriptStruct* " << N << "::StaticStruct()\n{\n";
        Out << "    if (!Z_Struct_" << N << ")\n    {\n";
        Out << "        ::ZD::Gen::FStructParams ZDParams;\n";
        Out << "        ZDParams.Package = " << QuoteUtf16(PackageOf(Module)) << ";\n";
        Out << "        ZDParams.Name = " << QuoteUtf16(WithoutPrefix(N)) << ";\n";
        Out << "        ZDParams.CppName = " << QuoteUtf16(N) << ";\n";
        if (!Record.Super.empty())
        {
            Out << "        ZDParams.SuperStruct = &" << Record.Super << "::StaticStruct;\n";
        }
        Out << "        ZDParams.Ops = ::ZD::Gen::GetStructOps<" << N << ">();\n";
        Out << "        ZDParams.RegisterProperties = &" << N << "::ZDRegisterProperties;\n";
        Out << "        ::ZD::Gen::ConstructScriptStruct(Z_Struct_" << N << ", ZDParams);\n";
        Out << "    }\n    return Z_Struct_" << N << ";\n}\n\n";
    }

    // Writes the parameter block of one property (or a container's element) into Var.
    void WriteTypeParams(std::ostringstream& Out, const std::string& Var, const FResolvedType& Type, const std::string& Indent, int& Counter) const
    {
        Out << Indent << "FPropertyParams " << Var << ";\n";
        Out << Indent << Var << ".Kind = EPropertyKind::" << Type.Kind << ";\n";
        Out << Indent << Var << ".CppType = " << QuoteUtf16(Type.CppType) << ";\n";
        if (!Type.ClassName.empty())
        {
            Out << Indent << Var << ".ClassFn = &Z_StaticClass_" << Type.ClassName << ";\n";
        }
        if (!Type.StructName.empty())
        {
            Out << Indent << Var << ".StructFn = " << (Type.bNativeStruct ? "&Z_NativeStruct_" + Type.StructName : "&" + Type.StructName + "::StaticStruct") << ";\n";
        }
        if (!Type.EnumCppType.empty())
        {
            Out << Indent << Var << ".EnumFn = &StaticEnum<" << Type.EnumCppType << ">;\n";
        }
        if (Type.Kind == "Enum")
        {
            Out << Indent << Var << ".bSignedEnum = std::is_signed_v<std::underlying_type_t<" << Type.CppType << ">>;\n";
        }
        if (Type.Kind == "Array")
        {
            const std::string Inner = "ZDInner" + std::to_string(Counter++);
            WriteTypeParams(Out, Inner, Type.Inner[0], Indent, Counter);
            Out << Indent << Inner << ".Size = sizeof(" << Type.Inner[0].CppType << ");\n";
            Out << Indent << Var << ".ArrayOps = GetArrayOps<" << Type.CppType << ">();\n";
            Out << Indent << Var << ".Inner = &" << Inner << ";\n";
        }
        if (Type.Kind == "Map")
        {
            const std::string Key = "ZDInner" + std::to_string(Counter++);
            const std::string Value = "ZDInner" + std::to_string(Counter++);
            WriteTypeParams(Out, Key, Type.Inner[0], Indent, Counter);
            Out << Indent << Key << ".Size = sizeof(" << Type.Inner[0].CppType << ");\n";
            WriteTypeParams(Out, Value, Type.Inner[1], Indent, Counter);
            Out << Indent << Value << ".Size = sizeof(" << Type.Inner[1].CppType << ");\n";
            Out << Indent << Var << ".MapOps = GetMapOps<" << Type.CppType << ">();\n";
            Out << Indent << Var << ".Inner = &" << Key << ";\n";
            Out << Indent << Var << ".Value = &" << Value << ";\n";
        }
    }

    void WriteProperties(std::ostringstream& Out, const FRecordDecl& Record) const
    {
        const std::string& N = Record.Name;
        Out << "void " << N << "::ZDRegisterProperties(::UStruct* ZDOwner)\n{\n";
        if (Record.Properties.empty())
        {
            Out << "    (void)ZDOwner;\n";
        }
        else
        {
            Out << "    using namespace ::ZD::Gen;\n";
        }
        for (const FPropertyDecl& Prop : Record.Properties)
        {
            const std::string Member = N + "::" + Prop.Name;
            const std::string DeclaredType = Prop.bBitfield ? Prop.Type.Name : Prop.Resolved.CppType;
            Out << "    {\n";
            Out << "        static_assert(std::is_same_v<decltype(" << Member << "), " << DeclaredType << ">, \"ZDHeaderTool: "
                << Member << " is not declared as " << DeclaredType << "\");\n";
            int Counter = 0;
            WriteTypeParams(Out, "ZDP", Prop.Resolved, "        ", Counter);
            Out << "        ZDP.Name = " << QuoteUtf16(Prop.Name) << ";\n";
            Out << "        ZDP.Flags = " << PropertyFlags(Prop) << ";\n";
            if (Prop.bBitfield)
            {
                Out << "        ZDP.Size = 1;\n";
                Out << "        ZDP.BoolGet = [](const void* ZDC) -> bool { return static_cast<const " << N << "*>(ZDC)->" << Prop.Name << " != 0; };\n";
                Out << "        ZDP.BoolSet = [](void* ZDC, bool ZDV) { static_cast<" << N << "*>(ZDC)->" << Prop.Name << " = ZDV; };\n";
            }
            else
            {
                Out << "        ZDP.Offset = offsetof(" << N << ", " << Prop.Name << ");\n";
                Out << "        ZDP.Size = sizeof(" << Member << ");\n";
            }
            Out << "        AddProperty(ZDOwner, ZDP);\n";
            Out << "    }\n";
        }
        Out << "}\n\n";
    }
};

std::string RegistrationId(const std::string& Name) { return Sanitize(Name); }
}

bool ResolveModule(FModule& Module, std::vector<FToolError>& Errors)
{
    const FKnownTypes Known = CollectKnownTypes(Module);
    const FResolver Resolver(Known);
    std::map<std::string, std::string> Declared; // name -> where
    std::map<std::string, std::string> Stems;
    const size_t ErrorsBefore = Errors.size();
    for (FHeader& Header : Module.Headers)
    {
        if (Stems.count(Header.Stem))
        {
            Errors.push_back({Header.Path, 1, "another header of module " + Module.Name + " has the same name: " + Stems[Header.Stem]});
            continue;
        }
        Stems[Header.Stem] = Header.Path;
        Header.FileId = "FID_" + Sanitize(Module.Name) + "_" + Sanitize(Header.Stem) + "_h";
        auto Declare = [&](const std::string& Name, int Line) {
            const std::string Where = Header.Path + ":" + std::to_string(Line);
            if (Declared.count(Name))
            {
                Errors.push_back({Header.Path, Line, "'" + Name + "' is already reflected at " + Declared[Name]});
            }
            Declared[Name] = Where;
        };
        for (const FEnumDecl& Enum : Header.Enums)
        {
            Declare(Enum.Name, Enum.Line);
        }
        for (FRecordDecl& Record : Header.Records)
        {
            Declare(Record.Name, Record.Line);
            if (!Record.bIsStruct && !Known.Classes.count(Record.Super))
            {
                Errors.push_back({Header.Path, Record.Line, "base class '" + Record.Super + "' of '" + Record.Name + "' is not a UCLASS of this module or its dependencies"});
            }
            if (Record.bIsStruct && !Record.Super.empty() && !Known.Structs.count(Record.Super))
            {
                Errors.push_back({Header.Path, Record.Line, "base '" + Record.Super + "' of USTRUCT '" + Record.Name + "' is not a USTRUCT"});
            }
            for (FPropertyDecl& Prop : Record.Properties)
            {
                try
                {
                    Prop.Resolved = Resolver.Resolve(Prop.Type, false);
                    if (Prop.bBitfield)
                    {
                        Prop.Resolved.Kind = "Bool";
                    }
                }
                catch (const std::string& Message)
                {
                    Errors.push_back({Header.Path, Prop.Line, "property '" + Prop.Name + "' of '" + Record.Name + "': " + Message});
                }
            }
        }
    }
    return Errors.size() == ErrorsBefore;
}

std::vector<FGeneratedFile> GenerateModule(const FModule& Module, const std::string& OutputDir)
{
    std::vector<FGeneratedFile> Files;
    std::vector<std::string> Registrations;
    std::ostringstream Manifest;
    Manifest << "# ZDHeaderTool manifest 1\n";
    for (const FHeader& Header : Module.Headers)
    {
        const FSourceWriter Writer(Module, Header);
        Files.push_back({OutputDir + "/" + Header.Stem + ".generated.h", Writer.GeneratedHeader()});
        Files.push_back({OutputDir + "/" + Header.Stem + ".gen.cpp", Writer.GeneratedSource(Header.Path)});
        for (const FEnumDecl& Enum : Header.Enums)
        {
            Registrations.push_back(RegistrationId(Enum.CppType));
            Manifest << "enum " << Enum.CppType << "\n";
        }
        for (const FRecordDecl& Record : Header.Records)
        {
            Registrations.push_back(Record.Name);
            Manifest << (Record.bIsStruct ? "struct " : "class ") << Record.Name << "\n";
        }
    }

    std::ostringstream Init;
    Init << "// Generated by ZDHeaderTool: registration of module " << Module.Name << ". Do not edit.\n";
    Init << "#include \"UObject/GeneratedCppIncludes.h\"\n\n";
    for (const std::string& Id : Registrations)
    {
        Init << "void Z_Register_" << Module.Name << "_" << Id << "();\n";
    }
    Init << "\n// Linked by name (the module target asks the linker for this symbol), so every\n"
            "// registration below is part of any program that links the module.\n";
    Init << "extern \"C\" void ZDRegisterModule_" << Module.Name << "()\n{\n";
    if (Registrations.empty())
    {
        Init << "    ::ZD::Gen::RegisterCompiledInModule(u\"" << Module.Name << "\", nullptr, 0);\n";
    }
    else
    {
        Init << "    static const ::ZD::Gen::FRegisterFn ZDFunctions[] = {\n";
        for (const std::string& Id : Registrations)
        {
            Init << "        &Z_Register_" << Module.Name << "_" << Id << ",\n";
        }
        Init << "    };\n";
        Init << "    ::ZD::Gen::RegisterCompiledInModule(u\"" << Module.Name << "\", ZDFunctions, " << Registrations.size() << ");\n";
    }
    Init << "}\n\n";
    Init << "namespace\n{\nconst bool ZDModuleRegistered = (ZDRegisterModule_" << Module.Name << "(), true);\n}\n";
    Files.push_back({OutputDir + "/" + Module.Name + ".init.gen.cpp", Init.str()});
    Files.push_back({OutputDir + "/" + Module.Name + ".reflect", Manifest.str()});
    return Files;
}

bool ReadManifest(const std::string& Path, std::vector<FImportedType>& Out, std::string& Error)
{
    std::ifstream In(Path);
    if (!In)
    {
        Error = "cannot read manifest " + Path;
        return false;
    }
    std::string Module = Path.substr(Path.find_last_of('/') + 1);
    Module = Module.substr(0, Module.find('.'));
    std::string Line;
    while (std::getline(In, Line))
    {
        if (Line.empty() || Line[0] == '#')
        {
            continue;
        }
        std::istringstream Words(Line);
        std::string What, Name;
        Words >> What >> Name;
        FImportedType Type;
        Type.Name = Name;
        Type.Module = Module;
        if (What == "class")
        {
            Type.What = FImportedType::EWhat::Class;
        }
        else if (What == "struct")
        {
            Type.What = FImportedType::EWhat::Struct;
        }
        else if (What == "enum")
        {
            Type.What = FImportedType::EWhat::Enum;
        }
        else
        {
            Error = Path + ": unreadable line '" + Line + "'";
            return false;
        }
        Out.push_back(Type);
    }
    return true;
}
}
