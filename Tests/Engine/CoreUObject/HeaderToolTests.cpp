// The header tool must stop the build with "file:line: error: message" on declarations it
// cannot describe, rather than generate something wrong.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Result of one run of the header tool, with its standard output and error text joined.
struct FToolRun
{
    // Raw pclose result, or -1 if the pipe could not be opened. On POSIX systems it is a wait
    // status and not the plain exit code, so the tests compare it with zero and nothing else.
    int ExitCode = 0;
    std::string Output;
};

// Writes the source to a header in a directory of its own, runs the tool on it through the shell
// and collects what it prints. HeaderName names both the directory and the file, so two cases with
// the same name would overwrite each other.
FToolRun RunTool(const std::string& HeaderName, const std::string& Source)
{
    const std::filesystem::path Dir = std::filesystem::path(ZD_TEST_SCRATCH_DIR) / HeaderName;
    // Output from an earlier run would make the checks for existing or absent files meaningless.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    const std::filesystem::path Header = Dir / (HeaderName + ".h");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool starts.
    std::ofstream(Header) << Source;
    // The quotes keep paths with spaces in one piece, and 2>&1 sends error messages into the pipe
    // that is read below.
    const std::string Command = std::string("\"") + ZD_HEADER_TOOL + "\" --module Bad --output \"" + (Dir / "out").string() + "\" \"" +
                                Header.string() + "\" 2>&1";
    FToolRun Run;
    FILE* Pipe = popen(Command.c_str(), "r");
    std::array<char, 512> Buffer;
    // A line longer than 511 characters arrives in several pieces, which the append joins again.
    while (Pipe && fgets(Buffer.data(), static_cast<int>(Buffer.size()), Pipe))
    {
        Run.Output += Buffer.data();
    }
    // Waits for the tool to end, so its output files are complete when the caller looks for them.
    Run.ExitCode = Pipe ? pclose(Pipe) : -1;
    return Run;
}

std::string Body(const std::string& Members, const std::string& Name = "UBad")
{
    return "#include \"X.generated.h\"\nUCLASS()\nclass " + Name + " : public UObject\n{\n    GENERATED_BODY()\n" + Members + "};\n";
}
}

TEST(HeaderTool, RejectsDeclarationsItCannotDescribeWithFileAndLine)
{
    struct FCase
    {
        const char* Name;
        std::string Source;
        int Line;
        const char* Message;
    };
    const FCase Cases[] = {
        {"UnknownType", Body("    UPROPERTY()\n    FMystery Value;\n"), 7, "unknown property type 'FMystery'"},
        {"NoDeclaration", Body("    UPROPERTY()\n"), 6, "UPROPERTY is not followed by a member variable declaration"},
        {"FunctionProperty", Body("    UPROPERTY()\n    void Tick();\n"), 7, "UPROPERTY on function 'Tick'"},
        {"NoGeneratedBody", "#include \"X.generated.h\"\nUCLASS()\nclass UBad : public UObject\n{\n    int32 X;\n};\n", 2,
         "has no GENERATED_BODY()"},
        {"MissingInclude", "#include \"CoreMinimal.h\"\n\nUCLASS()\nclass UBad : public UObject\n{\n    GENERATED_BODY()\n};\n", 3,
         "missing #include \"MissingInclude.generated.h\""},
        {"IncludeNotLast", "#include \"IncludeNotLast.generated.h\"\n#include \"Other.h\"\nUCLASS()\nclass UBad : public UObject\n{\n    GENERATED_BODY()\n};\n",
         2, "the generated header must be the last #include"},
        {"Unterminated", "#include \"Unterminated.generated.h\"\nUCLASS()\nclass UBad : public UObject\n{\n    GENERATED_BODY()\n    void F() {}\n", 2,
         "unterminated class 'UBad'"},
        {"UnknownBase", "#include \"UnknownBase.generated.h\"\nUCLASS()\nclass UBad : public UNotReflected\n{\n    GENERATED_BODY()\n};\n", 2,
         "base class 'UNotReflected'"},
        {"UnknownClassPointer", Body("    UPROPERTY()\n    TObjectPtr<UNowhere> Ptr;\n"), 7, "unknown class 'UNowhere'"},
        {"ObjectByValue", Body("    UPROPERTY()\n    UObject Value;\n"), 7, "must be a pointer"},
        {"NestedContainer", Body("    UPROPERTY()\n    TArray<TArray<int32>> Grid;\n"), 7, "containers inside containers"},
        {"MapKey", Body("    UPROPERTY()\n    TMap<float, int32> ByFloat;\n"), 7, "unsupported TMap key type 'float'"},
        {"PlainInt", Body("    UPROPERTY()\n    int Count;\n"), 7, "use a sized type such as int32"},
        {"TwoDeclarators", Body("    UPROPERTY()\n    int32 A, B;\n"), 7, "exactly one member"},
        {"StaticMember", Body("    UPROPERTY()\n    static int32 Shared;\n"), 7, "cannot be static"},
        {"FixedArray", Body("    UPROPERTY()\n    int32 Slots[4];\n"), 7, "fixed-size array"},
        {"WideBitfield", Body("    UPROPERTY()\n    uint8 Bits : 3;\n"), 7, "must be one bit wide"},
        {"UntypedEnum", "#include \"UntypedEnum.generated.h\"\nUENUM()\nenum class EBad\n{\n    A,\n};\n", 2, "needs an explicit underlying type"},
        {"WrongPrefix", "#include \"WrongPrefix.generated.h\"\nUCLASS()\nclass Bad : public UObject\n{\n    GENERATED_BODY()\n};\n", 2,
         "must start with 'U' or 'A'"},
        {"StrayProperty", "#include \"StrayProperty.generated.h\"\n\nUPROPERTY()\nint32 Loose;\n", 3, "UPROPERTY outside a UCLASS or USTRUCT body"},
        {"NestedMarker", Body("    struct FInner\n    {\n        UPROPERTY()\n        int32 X;\n    };\n"), 8, "inside a nested block"},
        {"UnterminatedComment", Body("    /* never closed\n"), 6, "unterminated /* comment"},
    };
    for (const FCase& Case : Cases)
    {
        std::string Source = Case.Source;
        const std::string Placeholder = "X.generated.h";
        // The generated include has to match the header's own name, or the tool would report that
        // instead of the error under test. Cases that spell out their own include have no
        // placeholder and pass through unchanged.
        if (const size_t At = Source.find(Placeholder); At != std::string::npos)
        {
            Source.replace(At, Placeholder.size(), std::string(Case.Name) + ".generated.h");
        }
        const FToolRun Run = RunTool(Case.Name, Source);
        // For the first case this gives "UnknownType.h:7: error: ". It is searched for within the
        // output, because the tool may print a directory before the file name.
        const std::string Expected = std::string(Case.Name) + ".h:" + std::to_string(Case.Line) + ": error: ";
        EXPECT_NE(Run.ExitCode, 0) << Case.Name;
        EXPECT_NE(Run.Output.find(Expected), std::string::npos) << Case.Name << " printed: " << Run.Output;
        EXPECT_NE(Run.Output.find(Case.Message), std::string::npos) << Case.Name << " printed: " << Run.Output;
        // A rejected header must not leave even the output directory behind, as the tool creates
        // it and not this test.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ZD_TEST_SCRATCH_DIR) / Case.Name / "out")) << Case.Name << ": nothing written";
    }
}

TEST(HeaderTool, AcceptsTheDeclarationFormsTheGameAndEngineHeadersUse)
{
    // Collects forms that could trip a simple parser. The "}" inside a string must not close the
    // class, the commas in the FVector initializer are not extra declarators, and the nested
    // struct and template carry no markers. A second base class and an enum inside TEnumAsByte are
    // accepted although nothing here declares them.
    const std::string Source = R"(#pragma once
#include "CoreMinimal.h"
#include "Good.generated.h"

UENUM(BlueprintType)
enum class EGoodKind : uint8
{
    First UMETA(DisplayName = "The first"),
    Second = 3,
    Third, // trailing comma below
};

UCLASS(Config = Game, Transient, NotPlaceable)
class ENGINE_API AGoodActor : public UObject, public IInterfaceWeIgnore
{
    GENERATED_BODY()
public:
    AGoodActor();
    virtual void Tick(float DeltaSeconds) override { if (DeltaSeconds > 0.0f) { Helper(TEXT("}")); } }
    UPROPERTY(VisibleAnywhere, Category = "Parts", meta = (AllowPrivateAccess = "true"))
    TObjectPtr<UObject> Camera;
#if WITH_EDITOR
    int32 EditorOnly = 0;
#endif
    template <typename T> T* Get() const;
    struct FNested { int32 A; };
protected:
    UPROPERTY() float Speed = 1.0f;
    UPROPERTY() uint8 bFlag : 1;
    UPROPERTY() TArray<class UObject*> Parts;
    UPROPERTY() TEnumAsByte<EUnreflected> Raw;
private:
    UPROPERTY(Transient) EGoodKind Kind = EGoodKind::Second;
    UPROPERTY() TMap<FName, TWeakObjectPtr<UObject>> Named;
    UPROPERTY() TSubclassOf<UObject> Spawned;
    UPROPERTY() UClass* Raw2 = nullptr;
    UPROPERTY() FVector Where = FVector(1.0, 2.0, 3.0);
    UPROPERTY() FKey Key;
};
)";
    const FToolRun Run = RunTool("Good", Source);
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ZD_TEST_SCRATCH_DIR) / "Good" / "out" / "Good.generated.h"));
    // The header output is named after the input file, but this one after the module, which
    // RunTool always passes as Bad.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ZD_TEST_SCRATCH_DIR) / "Good" / "out" / "Bad.init.gen.cpp"));
}
