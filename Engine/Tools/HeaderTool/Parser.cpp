/*
 * Reads the token list of one header and records the reflected classes, structs and enums it
 * declares, together with their properties. A single cursor, Pos, walks the tokens: the parser
 * skips ordinary C++ until it meets a marker, then hands over to the method for that construct,
 * which leaves the cursor just past it. Property declarations are first cut out into their own
 * token list and parsed there with a local index. Any problem throws FParseFailure, which ends the
 * parse at the first error and is turned into a false return at the entry point. Once the types
 * are known, the include order is checked against them.
 */
#include "Parser.h"

#include "Lexer.h"

#include <algorithm>
#include <set>

namespace ZDHT
{
namespace
{
// Thrown by the parser and the include check, and caught in ParseHeader. It carries no path
// because ParseHeader has already put that in the error.
struct FParseFailure
{
    int Line;
    std::string Message;
};

// The words that may not slip by unnoticed. Where one turns up in a place its parser does not
// handle, the code reports an error instead of skipping it.
bool IsMarker(const std::string& Text)
{
    static const std::set<std::string> Markers = {"UCLASS", "USTRUCT", "UENUM", "UPROPERTY", "UFUNCTION", "UMETA",
                                                  "GENERATED_BODY", "GENERATED_USTRUCT_BODY", "GENERATED_UCLASS_BODY",
                                                  "UINTERFACE"};
    return Markers.count(Text) != 0;
}

// Keeps a reference to the lexed file's tokens, so that file must outlive the parser. Pos moves
// past a token only after it is known not to be the End token, which is what lets Cur index
// without a bounds check.
class FParser
{
public:
    FParser(const FLexedFile& InFile, FHeader& InOut) : Tokens(InFile.Tokens), Out(InOut) {}

    void ParseFile()
    {
        // Scopes are not tracked here, so a UCLASS is found inside a namespace as well. The record
        // and enum parsers leave Pos behind the whole definition, hence the continue instead of a
        // further step.
        while (!AtEnd())
        {
            const FToken& Token = Cur();
            if (Token.IsIdent() && IsMarker(Token.Text))
            {
                if (Token.Text == "UCLASS")
                {
                    ParseRecord(false);
                }
                else if (Token.Text == "USTRUCT")
                {
                    ParseRecord(true);
                }
                else if (Token.Text == "UENUM")
                {
                    ParseEnum();
                }
                else if (Token.Text == "UINTERFACE")
                {
                    Fail(Token.Line, "UINTERFACE is not supported; declare the interface as a plain C++ class");
                }
                else
                {
                    // Reached by a UPROPERTY or GENERATED_BODY in a plain class, for example,
                    // since the body of such a class is scanned like any other text.
                    Fail(Token.Line, Token.Text + " outside a UCLASS or USTRUCT body");
                }
                continue;
            }
            ++Pos;
        }
    }

private:
    const std::vector<FToken>& Tokens;
    FHeader& Out;
    size_t Pos = 0;

    const FToken& Cur() const { return Tokens[Pos]; }
    // Clamped to the last token, so looking ahead near the end yields the End token.
    const FToken& Ahead(size_t N) const { return Tokens[std::min(Pos + N, Tokens.size() - 1)]; }
    bool AtEnd() const { return Cur().Kind == ETokenKind::End; }

    // Marked noreturn because callers carry on as if the condition they just tested holds.
    [[noreturn]] void Fail(int Line, const std::string& Message) const { throw FParseFailure{Line, Message}; }

    void Expect(const char* Text, const char* Context)
    {
        if (!Cur().Is(Text))
        {
            Fail(Cur().Line, std::string("expected '") + Text + "' " + Context + (AtEnd() ? " before the end of the file" : ", found '" + Cur().Text + "'"));
        }
        ++Pos;
    }

    std::string ExpectIdentifier(const char* Context)
    {
        if (!Cur().IsIdent())
        {
            Fail(Cur().Line, std::string("expected a name ") + Context + (AtEnd() ? " before the end of the file" : ", found '" + Cur().Text + "'"));
        }
        return Tokens[Pos++].Text;
    }

    // Skips a bracketed group starting at the current opening token; returns its tokens
    // without the outer brackets.
    std::vector<FToken> SkipGroup(int StartLine)
    {
        // Stack holds the opening characters still waiting for a partner. The outermost pair is
        // left out of the result and nested ones are kept: ( a ( b ) ) yields a ( b ). Angle
        // brackets are not tracked, since a '<' may be a comparison.
        std::vector<FToken> Inner;
        std::vector<char> Stack;
        do
        {
            if (AtEnd())
            {
                // Reports the innermost bracket still open, but at the line the caller passed in,
                // where the outer group began.
                Fail(StartLine, "unbalanced brackets: '" + std::string(1, Stack.empty() ? '(' : Stack.back()) + "' opened here is never closed");
            }
            const FToken& Token = Cur();
            if (Token.Kind == ETokenKind::Punct && (Token.Text == "(" || Token.Text == "{" || Token.Text == "["))
            {
                if (!Stack.empty())
                {
                    Inner.push_back(Token);
                }
                Stack.push_back(Token.Text[0]);
            }
            else if (Token.Kind == ETokenKind::Punct && (Token.Text == ")" || Token.Text == "}" || Token.Text == "]"))
            {
                const char Open = Token.Text == ")" ? '(' : Token.Text == "}" ? '{' : '[';
                if (Stack.empty() || Stack.back() != Open)
                {
                    Fail(Token.Line, "mismatched '" + Token.Text + "'");
                }
                Stack.pop_back();
                if (!Stack.empty())
                {
                    Inner.push_back(Token);
                }
            }
            else
            {
                Inner.push_back(Token);
            }
            // Also steps over the final closing bracket, so the cursor ends up on the token after
            // the group.
            ++Pos;
        } while (!Stack.empty());
        return Inner;
    }

    // MARKER( Key, Key = Value, meta = (...) )
    std::vector<FSpecifier> ParseSpecifiers(const std::string& Marker)
    {
        // Expects the cursor on the marker itself and leaves it after the closing parenthesis.
        // Callers that ignore the result still use it to get past the list.
        const int Line = Cur().Line;
        ++Pos;
        if (!Cur().Is("("))
        {
            Fail(Line, Marker + " must be followed by '(...)'");
        }
        const std::vector<FToken> Inner = SkipGroup(Line);
        std::vector<FSpecifier> Result;
        FSpecifier Current;
        bool bInValue = false;
        // Commas and '=' separate specifiers only at depth zero. In meta = (Min = "0", Max = "9")
        // the inner ones belong to the value, which comes out as (Min="0",Max="9").
        int Depth = 0;
        for (const FToken& Token : Inner)
        {
            if (Token.Kind == ETokenKind::Punct && (Token.Text == "(" || Token.Text == "{"))
            {
                ++Depth;
            }
            else if (Token.Kind == ETokenKind::Punct && (Token.Text == ")" || Token.Text == "}"))
            {
                --Depth;
            }
            if (Depth == 0 && Token.Is(","))
            {
                // An entry without a key is dropped, so a trailing or doubled comma does no harm
                // and an empty list gives no specifiers.
                if (!Current.Key.empty())
                {
                    Result.push_back(Current);
                }
                Current = FSpecifier();
                bInValue = false;
                continue;
            }
            if (Depth == 0 && Token.Is("=") && !bInValue)
            {
                bInValue = true;
                continue;
            }
            std::string& Target = bInValue ? Current.Value : Current.Key;
            // Tokens are joined without spaces, so the spacing of the header is lost outside
            // string literals.
            Target += Token.Text;
        }
        if (!Current.Key.empty())
        {
            Result.push_back(Current);
        }
        for (FSpecifier& Spec : Result)
        {
            // Removes the quotes of a plain string value, so Category = "Stats" is stored as
            // Stats. A parenthesised value starts with '(' and keeps its inner quotes. The size
            // test keeps a lone quote from being cut at both ends.
            if (Spec.Value.size() >= 2 && Spec.Value.front() == '"' && Spec.Value.back() == '"')
            {
                Spec.Value = Spec.Value.substr(1, Spec.Value.size() - 2);
            }
        }
        return Result;
    }

    // Handles both kinds of record; the flag selects the keyword, the required prefix and the
    // default access. The record is added to Out only after its body has parsed, so a failure does
    // not leave a half-read one there.
    void ParseRecord(bool bIsStruct)
    {
        const char* Marker = bIsStruct ? "USTRUCT" : "UCLASS";
        FRecordDecl Record;
        Record.bIsStruct = bIsStruct;
        Record.Line = Cur().Line;
        Record.Specifiers = ParseSpecifiers(Marker);

        const char* Keyword = bIsStruct ? "struct" : "class";
        if (!Cur().Is(Keyword))
        {
            Fail(Record.Line, std::string(Marker) + " must be followed by a " + Keyword + " definition");
        }
        ++Pos;
        // Skips an export macro between the keyword and the name, as in class GAME_API UThing. The
        // length test means a bare _API is taken as the name.
        if (Cur().IsIdent() && Cur().Text.size() > 4 && Cur().Text.compare(Cur().Text.size() - 4, 4, "_API") == 0)
        {
            ++Pos;
        }
        Record.Name = ExpectIdentifier(bIsStruct ? "for the USTRUCT" : "for the UCLASS");
        CheckPrefix(Record);
        // Has to be consumed before the ':' and '{' tests, since final stands between the name and
        // the base list.
        if (Cur().Is("final"))
        {
            ++Pos;
        }
        if (Cur().Is(";"))
        {
            Fail(Record.Line, std::string(Marker) + " '" + Record.Name + "' is only declared; it needs a body");
        }
        if (Cur().Is(":"))
        {
            ++Pos;
            ParseBases(Record);
        }
        else if (!bIsStruct)
        {
            // A class needs a base because its Super must be filled in; a struct may leave it
            // empty.
            Fail(Record.Line, "UCLASS '" + Record.Name + "' must derive from UObject or another UCLASS");
        }
        if (!Cur().Is("{"))
        {
            Fail(Cur().Line, "expected '{' to open '" + Record.Name + "'");
        }
        ++Pos;
        ParseBody(Record);
        Out.Records.push_back(std::move(Record));
    }

    void CheckPrefix(const FRecordDecl& Record) const
    {
        const char First = Record.Name.empty() ? '\0' : Record.Name[0];
        const bool bOk = Record.bIsStruct ? First == 'F' : (First == 'U' || First == 'A');
        if (!bOk || Record.Name.size() < 2)
        {
            Fail(Record.Line, std::string(Record.bIsStruct ? "USTRUCT" : "UCLASS") + " name '" + Record.Name +
                                  "' must start with " + (Record.bIsStruct ? "'F'" : "'U' or 'A'"));
        }
    }

    // Reads the whole base list but keeps just the first entry as Super. The later ones, typically
    // plain interfaces, are parsed to reach the '{' and may have any access.
    void ParseBases(FRecordDecl& Record)
    {
        bool bFirst = true;
        while (true)
        {
            const int Line = Cur().Line;
            // Follows the language default when no access word is given: public for a struct,
            // private for a class. So class UThing : UObject is rejected, while struct FThing :
            // FBase is accepted.
            bool bPublic = Record.bIsStruct;
            while (Cur().Is("public") || Cur().Is("protected") || Cur().Is("private") || Cur().Is("virtual"))
            {
                if (Cur().Text == "public")
                {
                    bPublic = true;
                }
                else if (Cur().Text != "virtual")
                {
                    bPublic = false;
                }
                ++Pos;
            }
            std::string Base = ExpectIdentifier("of a base class");
            while (Cur().Is("::"))
            {
                ++Pos;
                // Qualified names are kept whole, so Super may read Outer::FBase.
                Base += "::" + ExpectIdentifier("of a base class");
            }
            if (Cur().Is("<"))
            {
                Fail(Line, "a template base class cannot be the reflected base of '" + Record.Name + "'");
            }
            if (bFirst)
            {
                if (!bPublic)
                {
                    Fail(Line, "the first base of '" + Record.Name + "' must be public");
                }
                Record.Super = Base;
                bFirst = false;
            }
            if (!Cur().Is(","))
            {
                break;
            }
            ++Pos;
        }
    }

    // Walks the members at the outermost level of the body. Nested groups are consumed whole, so a
    // '}' seen here closes the record, and access labels of nested types cannot change Access.
    void ParseBody(FRecordDecl& Record)
    {
        std::string Access = Record.bIsStruct ? "public" : "private";
        bool bHasBody = false;
        while (true)
        {
            if (AtEnd())
            {
                Fail(Record.Line, "unterminated " + std::string(Record.bIsStruct ? "struct" : "class") + " '" + Record.Name + "': missing '};'");
            }
            // Refers to the element in the token list, not to the cursor, so it still names the
            // same token after Pos has moved on.
            const FToken& Token = Cur();
            if (Token.Is("}"))
            {
                ++Pos;
                if (!Cur().Is(";"))
                {
                    Fail(Token.Line, "expected ';' after the body of '" + Record.Name + "'");
                }
                ++Pos;
                break;
            }
            // The ':' must follow directly. The scope operator is a different token, "::", so it
            // cannot match here.
            if ((Token.Is("public") || Token.Is("protected") || Token.Is("private")) && Ahead(1).Is(":"))
            {
                Access = Token.Text;
                Pos += 2;
                continue;
            }
            if (Token.IsIdent() && IsMarker(Token.Text))
            {
                if (Token.Text == "GENERATED_BODY" || Token.Text == "GENERATED_USTRUCT_BODY" || Token.Text == "GENERATED_UCLASS_BODY")
                {
                    if (bHasBody)
                    {
                        Fail(Token.Line, "second " + Token.Text + "() in '" + Record.Name + "'");
                    }
                    bHasBody = true;
                    Record.BodyLine = Token.Line;
                    Record.bLegacyBody = Token.Text != "GENERATED_BODY";
                    ++Pos;
                    Expect("(", ("after " + Token.Text).c_str());
                    Expect(")", ("after " + Token.Text + "(").c_str());
                    if (Cur().Is(";"))
                    {
                        ++Pos;
                    }
                    const bool bLegacyClassBody = Token.Text == "GENERATED_UCLASS_BODY";
                    // The marker resets the access in force, whatever label stood before it:
                    // public for a struct or GENERATED_UCLASS_BODY, private otherwise. Properties
                    // declared after it without a new label get this value.
                    Access = Record.bIsStruct || bLegacyClassBody ? "public" : "private";
                    continue;
                }
                if (Token.Text == "UPROPERTY")
                {
                    ParseProperty(Record, Access);
                    continue;
                }
                if (Token.Text == "UFUNCTION")
                {
                    // Functions are not recorded. The specifier list is passed over, and the
                    // declaration after it is skipped like any other member.
                    ParseSpecifiers("UFUNCTION");
                    continue;
                }
                Fail(Token.Line, Token.Text + " is not allowed inside '" + Record.Name + "'");
            }
            if (Token.Kind == ETokenKind::Punct && (Token.Text == "{" || Token.Text == "(" || Token.Text == "["))
            {
                SkipMemberGroup(Record);
                continue;
            }
            ++Pos;
        }
        // Checked once the body has been read, because the marker may stand anywhere at its outer
        // level. BodyLine has no meaningful value without it.
        if (!bHasBody)
        {
            Fail(Record.Line, std::string(Record.bIsStruct ? "USTRUCT" : "UCLASS") + " '" + Record.Name + "' has no GENERATED_BODY()");
        }
    }

    // Method bodies, nested types and parameter lists: skipped, but a marker inside one is
    // a declaration the tool would silently miss, so it is an error.
    void SkipMemberGroup(const FRecordDecl& Record)
    {
        const int Line = Cur().Line;
        for (const FToken& Token : SkipGroup(Line))
        {
            if (Token.IsIdent() && IsMarker(Token.Text))
            {
                Fail(Token.Line, Token.Text + " inside a nested block of '" + Record.Name + "' is not supported");
            }
        }
    }

    // Cuts the tokens of one member out of the stream before parsing them, so the type parser
    // cannot run on into the next member. For int32 Health = 100; the list is int32 Health = 100
    // and the cursor ends up after the ';'.
    void ParseProperty(FRecordDecl& Record, const std::string& Access)
    {
        FPropertyDecl Prop;
        Prop.Line = Cur().Line;
        Prop.Access = Access;
        Prop.Specifiers = ParseSpecifiers("UPROPERTY");

        // The declaration runs to the ';' at bracket depth zero.
        std::vector<FToken> Decl;
        int Depth = 0;
        while (true)
        {
            const FToken& Token = Cur();
            // Meeting the end of the body, another marker or an access label at depth zero means
            // the ';' is missing or there is no member at all. Stopping here keeps the search from
            // swallowing the following declaration.
            if (AtEnd() || (Depth == 0 && (Token.Is("}") || (Token.IsIdent() && IsMarker(Token.Text)) ||
                                           ((Token.Is("public") || Token.Is("protected") || Token.Is("private")) && Ahead(1).Is(":")))))
            {
                Fail(Prop.Line, "UPROPERTY is not followed by a member variable declaration");
            }
            // Depth matters for initializers: a ';' inside the braces of a lambda does not end the
            // member.
            if (Depth == 0 && Token.Is(";"))
            {
                ++Pos;
                break;
            }
            if (Token.Kind == ETokenKind::Punct && (Token.Text == "(" || Token.Text == "{" || Token.Text == "["))
            {
                ++Depth;
            }
            else if (Token.Kind == ETokenKind::Punct && (Token.Text == ")" || Token.Text == "}" || Token.Text == "]"))
            {
                --Depth;
            }
            Decl.push_back(Token);
            ++Pos;
        }
        if (!Decl.empty())
        {
            // Until now Prop.Line was the line of the marker, which suits the error above, where
            // there may be no declaration to point at.
            Prop.Line = Decl.front().Line; // errors about the declaration point at it
        }
        ParseDeclaration(Decl, Prop);
        Record.Properties.push_back(std::move(Prop));
    }

    // Checks the member's shape from left to right: modifiers, type, name, optional bit width,
    // optional initializer. What follows '=' or '{' is accepted unread.
    void ParseDeclaration(const std::vector<FToken>& Decl, FPropertyDecl& Prop) const
    {
        size_t I = 0;
        auto At = [&](size_t K) -> const FToken& {
            // Stands in for tokens past the end of the list. Its kind is End, so both Is and
            // IsIdent are false and the tests below need no bounds checks.
            static const FToken EndToken;
            return K < Decl.size() ? Decl[K] : EndToken;
        };
        if (Decl.empty())
        {
            Fail(Prop.Line, "UPROPERTY is not followed by a member variable declaration");
        }
        while (At(I).Is("mutable"))
        {
            ++I;
        }
        if (At(I).Is("static") || At(I).Is("constexpr"))
        {
            Fail(At(I).Line, "a UPROPERTY cannot be static");
        }
        if (At(I).Is("const"))
        {
            Fail(At(I).Line, "a UPROPERTY cannot be const");
        }
        Prop.Type = ParseType(Decl, I, Prop.Line);
        if (!At(I).IsIdent())
        {
            Fail(Prop.Line, "expected the property name after its type" + (I < Decl.size() ? ", found '" + At(I).Text + "'" : std::string()));
        }
        Prop.Name = At(I++).Text;
        // These specific cases come before the general check at the end, which would otherwise
        // answer with a vaguer message.
        if (At(I).Is("("))
        {
            Fail(Prop.Line, "UPROPERTY on function '" + Prop.Name + "': use UFUNCTION or remove the marker");
        }
        if (At(I).Is("["))
        {
            Fail(Prop.Line, "fixed-size array property '" + Prop.Name + "' is not supported; use TArray");
        }
        if (At(I).Is(","))
        {
            Fail(Prop.Line, "one UPROPERTY declares exactly one member ('" + Prop.Name + "' is followed by ',')");
        }
        if (At(I).Is(":"))
        {
            // Compares the spelling, not the value, so a width written as 0x1 is refused too.
            if (!At(I + 1).Is("1"))
            {
                Fail(Prop.Line, "bitfield property '" + Prop.Name + "' must be one bit wide");
            }
            // Type.Name is also set for pointers and wrappers, so the form has to be tested along
            // with it.
            const bool bBoolLike = Prop.Type.Form == FTypeRef::EForm::Named &&
                                   (Prop.Type.Name == "uint8" || Prop.Type.Name == "bool" || Prop.Type.Name == "uint32");
            if (!bBoolLike)
            {
                Fail(Prop.Line, "bitfield property '" + Prop.Name + "' must be uint8, uint32 or bool");
            }
            Prop.bBitfield = true;
            I += 2;
        }
        if (I < Decl.size() && !At(I).Is("=") && !At(I).Is("{"))
        {
            Fail(Prop.Line, "unexpected '" + At(I).Text + "' after property '" + Prop.Name + "'");
        }
    }

    FTypeRef ParseType(const std::vector<FToken>& Decl, size_t& I, int Line) const
    {
        auto At = [&](size_t K) -> const FToken& {
            static const FToken EndToken;
            return K < Decl.size() ? Decl[K] : EndToken;
        };
        // Drops the keyword of an inline forward declaration, so class UThing* gives the same
        // result as UThing*.
        if (At(I).Is("class") || At(I).Is("struct") || At(I).Is("enum"))
        {
            ++I;
        }
        if (!At(I).IsIdent())
        {
            Fail(Line, "expected a property type" + (I < Decl.size() ? ", found '" + At(I).Text + "'" : std::string()));
        }
        FTypeRef Type;
        std::string Name = At(I++).Text;
        while (At(I).Is("::") && At(I + 1).IsIdent())
        {
            Name += "::" + At(I + 1).Text;
            I += 2;
        }
        static const std::set<std::string> SingleArg = {"TObjectPtr", "TWeakObjectPtr", "TSubclassOf", "TEnumAsByte", "TArray"};
        if (SingleArg.count(Name) || Name == "TMap")
        {
            if (!At(I).Is("<"))
            {
                Fail(Line, "expected '<' after " + Name);
            }
            ++I;
            // In TMap<FName, TArray<int32>> the first call returns FName and the second reads
            // TArray<int32> including its own '>'. The remaining '>' then closes the map, giving
            // Args of FName and an Array of int32.
            const FTypeRef First = ParseType(Decl, I, Line);
            FTypeRef Second;
            if (Name == "TMap")
            {
                if (!At(I).Is(","))
                {
                    Fail(Line, "TMap needs a key and a value type");
                }
                ++I;
                Second = ParseType(Decl, I, Line);
            }
            if (!At(I).Is(">"))
            {
                // A ',' here means one argument too many. For TArray<int32, X> the message
                // therefore speaks of an allocator.
                Fail(Line, Name + (Name == "TArray" ? " with an allocator" : "") + " is not supported here" +
                               (At(I).Is(",") ? std::string() : ": expected '>'"));
            }
            ++I;
            if (Name == "TArray" || Name == "TMap")
            {
                // Containers keep their arguments as full types in Args and leave Name empty,
                // unlike the wrappers below, which store just a name.
                Type.Form = Name == "TArray" ? FTypeRef::EForm::Array : FTypeRef::EForm::Map;
                Type.Args.push_back(First);
                if (Name == "TMap")
                {
                    Type.Args.push_back(Second);
                }
                return Type;
            }
            // The wrappers keep nothing but the argument's name, so TObjectPtr<UThing*> or a
            // nested template would lose information and is refused.
            if (First.Form != FTypeRef::EForm::Named)
            {
                Fail(Line, Name + " takes a plain type name");
            }
            Type.Form = Name == "TObjectPtr" ? FTypeRef::EForm::ObjectPtr
                        : Name == "TWeakObjectPtr" ? FTypeRef::EForm::WeakPtr
                        : Name == "TSubclassOf" ? FTypeRef::EForm::SubclassOf
                                                : FTypeRef::EForm::EnumAsByte;
            Type.Name = First.Name;
            return Type;
        }
        if (At(I).Is("<"))
        {
            Fail(Line, "template type '" + Name + "<...>' is not a supported property type");
        }
        Type.Name = Name;
        if (At(I).Is("*"))
        {
            ++I;
            Type.Form = FTypeRef::EForm::Pointer;
            if (At(I).Is("*"))
            {
                Fail(Line, "pointer to pointer is not a supported property type");
            }
        }
        if (At(I).Is("&"))
        {
            Fail(Line, "reference members cannot be properties");
        }
        return Type;
    }

    // Accepts three shapes: enum class, plain enum, and a plain enum inside a namespace. In the
    // last, namespace EMode { enum Type : uint8 {...}; } gives the Name EMode and the CppType
    // EMode::Type. The UENUM specifiers are read but not kept.
    void ParseEnum()
    {
        FEnumDecl Enum;
        Enum.Line = Cur().Line;
        ParseSpecifiers("UENUM");
        bool bNamespaced = false;
        if (Cur().Is("namespace"))
        {
            ++Pos;
            Enum.Name = ExpectIdentifier("for the UENUM namespace");
            Expect("{", "to open the enum's namespace");
            bNamespaced = true;
            Enum.Form = FEnumDecl::EForm::Namespaced;
        }
        if (!Cur().Is("enum"))
        {
            Fail(Enum.Line, "UENUM must be followed by an enum definition");
        }
        ++Pos;
        if (!bNamespaced)
        {
            Enum.Form = FEnumDecl::EForm::Unscoped;
            if (Cur().Is("class") || Cur().Is("struct"))
            {
                Enum.Form = FEnumDecl::EForm::Scoped;
                ++Pos;
            }
            Enum.Name = ExpectIdentifier("for the UENUM");
            Enum.CppType = Enum.Name;
        }
        else
        {
            const std::string Inner = ExpectIdentifier("for the enum inside the namespace");
            Enum.CppType = Enum.Name + "::" + Inner;
        }
        // For a namespaced enum this tests the namespace, so the inner enum may have any name.
        if (Enum.Name.size() < 2 || Enum.Name[0] != 'E')
        {
            Fail(Enum.Line, "UENUM name '" + Enum.Name + "' must start with 'E'");
        }
        if (!Cur().Is(":"))
        {
            Fail(Enum.Line, "UENUM '" + Enum.Name + "' needs an explicit underlying type (enum class " + Enum.Name + " : uint8)");
        }
        ++Pos;
        // Reads a single identifier, so spellings such as unsigned char or std::uint8_t are not in
        // the list and fail.
        Enum.Underlying = ExpectIdentifier("for the underlying type");
        static const std::set<std::string> Underlying = {"uint8", "int8", "uint16", "int16", "uint32", "int32", "uint64", "int64"};
        if (!Underlying.count(Enum.Underlying))
        {
            Fail(Enum.Line, "UENUM '" + Enum.Name + "' has an unsupported underlying type '" + Enum.Underlying + "'");
        }
        if (!Cur().Is("{"))
        {
            Fail(Cur().Line, "expected '{' to open UENUM '" + Enum.Name + "'");
        }
        ParseEnumEntries(Enum);
        Expect(";", ("after the body of UENUM '" + Enum.Name + "'").c_str());
        if (bNamespaced)
        {
            // The namespace may hold nothing after the enum, because its closing brace has to come
            // next.
            Expect("}", ("to close the namespace of UENUM '" + Enum.Name + "'").c_str());
        }
        Out.Enums.push_back(std::move(Enum));
    }

    // Expects the cursor on the '{' and leaves it after the matching '}'. An empty body is
    // accepted, and so is a trailing comma, since the '}' test runs again before the next name is
    // read.
    void ParseEnumEntries(FEnumDecl& Enum)
    {
        const int OpenLine = Cur().Line;
        ++Pos;
        while (true)
        {
            if (AtEnd())
            {
                Fail(OpenLine, "unterminated UENUM '" + Enum.Name + "'");
            }
            if (Cur().Is("}"))
            {
                ++Pos;
                return;
            }
            FEnumEntry Entry;
            Entry.Name = ExpectIdentifier(("for an entry of UENUM '" + Enum.Name + "'").c_str());
            // The value is whatever expression follows '='; the compiler evaluates it.
            int Depth = 0;
            // A comma inside parentheses belongs to the value: in A = Max(1, 2), B the entry A
            // ends at the second comma. If the tokens run out here, the check at the top of the
            // outer loop reports the unterminated enum.
            while (!AtEnd() && !(Depth == 0 && (Cur().Is(",") || Cur().Is("}"))))
            {
                if (Cur().Is("UMETA"))
                {
                    for (const FSpecifier& Spec : ParseSpecifiers("UMETA"))
                    {
                        if (Spec.Key == "DisplayName")
                        {
                            Entry.DisplayName = Spec.Value;
                        }
                        else if (Spec.Key == "Hidden")
                        {
                            Entry.bHidden = true;
                        }
                    }
                    // ParseSpecifiers has already moved past the closing parenthesis, so the step
                    // at the bottom must not run as well.
                    continue;
                }
                if (Cur().IsIdent() && IsMarker(Cur().Text))
                {
                    Fail(Cur().Line, Cur().Text + " inside UENUM '" + Enum.Name + "'");
                }
                // The two tests are bools, so the difference is 1 for '(', -1 for ')' and 0 for
                // anything else.
                Depth += Cur().Is("(") - Cur().Is(")");
                ++Pos;
            }
            Enum.Entries.push_back(Entry);
            if (Cur().Is(","))
            {
                ++Pos;
            }
        }
    }
};

// Cuts at the last dot only: Public/Player.h gives Player, while Public/Player.Base.h gives
// Player.Base.
std::string StemOf(const std::string& Path)
{
    const size_t Slash = Path.find_last_of('/');
    std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    const size_t Dot = Name.rfind('.');
    return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

// The generated header must be the header's last include, so its macros see every type the
// header's own includes declare and nothing later redefines CURRENT_FILE_ID.
void CheckGeneratedInclude(const FLexedFile& File, const FHeader& Header, int FirstReflectedLine)
{
    const std::string Expected = Header.Stem + ".generated.h";
    int Found = -1;
    for (size_t I = 0; I < File.Includes.size(); ++I)
    {
        const std::string& Path = File.Includes[I].Path;
        // 12 is the length of ".generated.h". The size test comes first because the subtraction
        // would wrap around for a shorter path.
        if (Path.size() >= 12 && Path.compare(Path.size() - 12, 12, ".generated.h") == 0)
        {
            // The full path is compared, so the include must carry no directory. This runs before
            // the test for reflected types, so another header's generated file is refused even in
            // a header that reflects nothing.
            if (Path != Expected)
            {
                throw FParseFailure{File.Includes[I].Line, "includes '" + Path + "' but this header's generated header is '" + Expected + "'"};
            }
            Found = static_cast<int>(I);
        }
    }
    if (!Header.HasReflectedTypes())
    {
        return;
    }
    if (Found < 0)
    {
        throw FParseFailure{FirstReflectedLine, "missing #include \"" + Expected + "\" (it must be the last #include of the header)"};
    }
    // If the generated header is not last, an entry at Found + 1 must exist, which makes the index
    // below valid.
    if (Found + 1 != static_cast<int>(File.Includes.size()))
    {
        throw FParseFailure{File.Includes[Found + 1].Line, "#include after \"" + Expected + "\": the generated header must be the last #include"};
    }
    // Include lines and marker lines come from the same line counter in the lexer, so they can be
    // compared directly.
    if (File.Includes[Found].Line > FirstReflectedLine)
    {
        throw FParseFailure{File.Includes[Found].Line, "\"" + Expected + "\" must be included before the first reflected type"};
    }
}
}

// Adds to Out as it goes and does not clear it, so each call needs a fresh FHeader. After a
// failure Out may already hold the types that came before the error, so the caller should drop it.
bool ParseHeader(const std::string& Path, const std::string& Source, FHeader& Out, FToolError& Error)
{
    Out.Path = Path;
    Out.Stem = StemOf(Path);
    FLexedFile File;
    std::string LexError;
    int LexLine = 0;
    Error.File = Path;
    if (!Lex(Source, File, LexError, LexLine))
    {
        Error.Line = LexLine;
        Error.Message = LexError;
        return false;
    }
    try
    {
        FParser Parser(File, Out);
        Parser.ParseFile();
        // Larger than any real line number, so the minimum works whichever list is empty. Records
        // and enums sit in separate lists, so both are searched for the earliest marker. If there
        // are none, the value goes unused because the check returns before reading it.
        int FirstLine = 1 << 30;
        for (const FRecordDecl& Record : Out.Records)
        {
            FirstLine = std::min(FirstLine, Record.Line);
        }
        for (const FEnumDecl& Enum : Out.Enums)
        {
            FirstLine = std::min(FirstLine, Enum.Line);
        }
        CheckGeneratedInclude(File, Out, FirstLine);
    }
    catch (const FParseFailure& Failure)
    {
        Error.Line = Failure.Line;
        Error.Message = Failure.Message;
        return false;
    }
    return true;
}
}
