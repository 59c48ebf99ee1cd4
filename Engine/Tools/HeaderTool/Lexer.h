#pragma once

// Tokens of a C++ header as far as the reflection markers need them: comments and
// preprocessor lines vanish (their #include lines are kept aside), every punctuator is one
// character except "::", so "TArray<TArray<int32>>" closes with two '>' tokens.
#include <string>
#include <vector>

namespace ZDHT
{
enum class ETokenKind { Identifier, Number, String, Punct, End };

struct FToken
{
    ETokenKind Kind = ETokenKind::End;
    std::string Text;
    int Line = 0;

    bool Is(const char* InText) const { return Kind != ETokenKind::End && Text == InText; }
    bool IsIdent() const { return Kind == ETokenKind::Identifier; }
};

struct FInclude
{
    std::string Path;
    int Line = 0;
};

struct FLexedFile
{
    std::vector<FToken> Tokens; // always ends with an End token
    std::vector<FInclude> Includes;
};

// Returns false and fills Error/ErrorLine on an unterminated comment or literal.
bool Lex(const std::string& Source, FLexedFile& Out, std::string& Error, int& ErrorLine);
}
