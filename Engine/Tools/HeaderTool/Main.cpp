// ZDHeaderTool: the reflection code generator. One run per module:
//   ZDHeaderTool --module <Name> --output <dir> [--import <Dep.reflect>]... <headers...>
// writes <dir>/<Stem>.generated.h and <dir>/<Stem>.gen.cpp for every header, <dir>/<Name>.init.gen.cpp
// (the module's registration) and <dir>/<Name>.reflect (the types dependents may name). Files
// whose contents did not change are left alone, so a header edit recompiles only what it touched.
// Errors are reported as "file:line: error: message" and nothing is written.
#include "Generator.h"
#include "Parser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Opened in binary mode so the bytes arrive unconverted. WriteIfChanged depends on that for its
// exact comparison.
bool ReadFile(const std::string& Path, std::string& Out)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
    {
        return false;
    }
    std::ostringstream Buffer;
    Buffer << In.rdbuf();
    Out = Buffer.str();
    return true;
}

// A file that cannot be read counts as changed and is written. Returns true both when the file was
// already up to date and when it was replaced.
bool WriteIfChanged(const ZDHT::FGeneratedFile& File)
{
    std::string Existing;
    if (ReadFile(File.Path, Existing) && Existing == File.Contents)
    {
        return true;
    }
    // The contents go to a temporary file that is then renamed over the target, so a write that
    // fails halfway leaves the old file intact. The inner scope closes the stream before the
    // rename.
    const std::string Temp = File.Path + ".tmp";
    {
        std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
        if (!Out || !(Out << File.Contents) || !Out.flush())
        {
            return false;
        }
    }
    std::error_code Error;
    std::filesystem::rename(Temp, File.Path, Error);
    return !Error;
}

void Report(const ZDHT::FToolError& Error)
{
    std::fprintf(stderr, "%s:%d: error: %s\n", Error.File.c_str(), Error.Line, Error.Message.c_str());
}

int Usage()
{
    std::fprintf(stderr, "usage: ZDHeaderTool --module <Name> --output <dir> [--import <manifest>]... <headers...>\n");
    return 2;
}
}

int main(int Argc, char** Argv)
{
    ZDHT::FModule Module;
    std::string OutputDir;
    std::vector<std::string> HeaderPaths;
    std::vector<std::string> Imports;
    for (int I = 1; I < Argc; ++I)
    {
        const std::string Arg = Argv[I];
        // An option given as the last argument has no value. It fails this test and falls into the
        // next branch, which prints the usage text.
        if ((Arg == "--module" || Arg == "--output" || Arg == "--import") && I + 1 < Argc)
        {
            // The conditional picks the string to assign to. emplace_back runs only for --import,
            // so each import adds an entry, while a repeated --module or --output overwrites the
            // earlier value.
            const std::string Value = Argv[++I];
            (Arg == "--module" ? Module.Name : Arg == "--output" ? OutputDir : Imports.emplace_back()) = Value;
        }
        else if (!Arg.empty() && Arg[0] == '-')
        {
            return Usage();
        }
        else
        {
            HeaderPaths.push_back(Arg);
        }
    }
    if (Module.Name.empty() || OutputDir.empty())
    {
        return Usage();
    }

    // Failures are collected rather than ending the run, so one invocation reports problems from
    // several manifests and headers.
    bool bOk = true;
    for (const std::string& Import : Imports)
    {
        std::string Error;
        if (!ZDHT::ReadManifest(Import, Module.Imports, Error))
        {
            std::fprintf(stderr, "%s: error: %s\n", Import.c_str(), Error.c_str());
            bOk = false;
        }
    }
    for (const std::string& Path : HeaderPaths)
    {
        std::string Source;
        if (!ReadFile(Path, Source))
        {
            ZDHT::FToolError Error{Path, 1, "cannot read the header"};
            Report(Error);
            bOk = false;
            continue;
        }
        ZDHT::FHeader Header;
        ZDHT::FToolError Error;
        if (!ZDHT::ParseHeader(Path, Source, Header, Error))
        {
            Report(Error);
            bOk = false;
            continue;
        }
        Module.Headers.push_back(std::move(Header));
    }
    std::vector<ZDHT::FToolError> Errors;
    // Runs even if a header failed to parse, on those that did parse, so type errors are reported
    // in the same run.
    if (!ZDHT::ResolveModule(Module, Errors))
    {
        for (const ZDHT::FToolError& Error : Errors)
        {
            Report(Error);
        }
        bOk = false;
    }
    // Generation starts only past this point, so an input error leaves the output directory
    // untouched. Exit code 1 means failed input or output, 2 a bad command line.
    if (!bOk)
    {
        return 1;
    }

    std::error_code DirError;
    // The error_code overload does not throw. A directory that could not be created shows up as a
    // failed write below.
    std::filesystem::create_directories(OutputDir, DirError);
    for (const ZDHT::FGeneratedFile& File : ZDHT::GenerateModule(Module, OutputDir))
    {
        if (!WriteIfChanged(File))
        {
            std::fprintf(stderr, "%s: error: cannot write the generated file\n", File.Path.c_str());
            return 1;
        }
    }
    return 0;
}
