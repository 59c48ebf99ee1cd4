/*
 * Turns the text of one header into a flat list of tokens and a separate list of its #include
 * lines. The main loop looks at the character under Pos, hands over to the reader for that kind of
 * text, and the reader leaves Pos just past what it consumed. Pos and Line are shared by the
 * readers. Directives are not evaluated, so tokens from both branches of an #if come out. The
 * first unterminated comment or literal ends the run, and the error names the line where that
 * construct opened.
 */
#include "Lexer.h"

#include <cctype>

namespace ZDHT
{
namespace
{
// The cast is needed because the <cctype> functions are undefined for negative values, and a plain
// char holding a non-ASCII byte can be negative.
bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }

// Keeps references to the source and the output, so both must outlive it. Results are appended, so
// Out is expected to arrive empty.
class FLexer
{
public:
    FLexer(const std::string& InSource, FLexedFile& InOut) : Src(InSource), Out(InOut) {}

    bool Run(std::string& Error, int& ErrorLine)
    {
        // True until a token is seen on the current line. Spaces and comments leave it set, so an
        // indented '#' still opens a directive, while a '#' after other code becomes an ordinary
        // punctuator.
        bool bLineStart = true;
        while (Pos < Src.size())
        {
            const char C = Src[Pos];
            if (C == '\n')
            {
                ++Line;
                ++Pos;
                bLineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(C)))
            {
                ++Pos;
                continue;
            }
            if (C == '/' && Peek(1) == '/')
            {
                SkipLineComment();
                continue;
            }
            if (C == '/' && Peek(1) == '*')
            {
                if (!SkipBlockComment())
                {
                    return Fail("unterminated /* comment", Error, ErrorLine);
                }
                continue;
            }
            if (C == '#' && bLineStart)
            {
                if (!ReadDirective())
                {
                    return Fail("unterminated comment in a preprocessor line", Error, ErrorLine);
                }
                continue;
            }
            bLineStart = false;
            // Must come before the identifier test: in u8"x" or R"(x)" the prefix is made of
            // letters and would otherwise be split off as a name.
            if (IsStringStart())
            {
                if (!ReadString())
                {
                    return Fail("unterminated string or character literal", Error, ErrorLine);
                }
                continue;
            }
            if (IsIdentStart(C))
            {
                const size_t Start = Pos;
                while (Pos < Src.size() && IsIdentChar(Src[Pos]))
                {
                    ++Pos;
                }
                Push(ETokenKind::Identifier, Src.substr(Start, Pos - Start));
                continue;
            }
            // Tested before punctuation so that .5 becomes one number rather than a '.' and a 5.
            if (std::isdigit(static_cast<unsigned char>(C)) || (C == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))))
            {
                ReadNumber();
                continue;
            }
            if (C == ':' && Peek(1) == ':')
            {
                Push(ETokenKind::Punct, "::");
                Pos += 2;
                continue;
            }
            Push(ETokenKind::Punct, std::string(1, C));
            ++Pos;
        }
        // The parser stops on this token instead of checking bounds, so it has to be last even for
        // an empty source.
        FToken EndToken;
        EndToken.Kind = ETokenKind::End;
        EndToken.Line = Line;
        Out.Tokens.push_back(EndToken);
        return true;
    }

private:
    const std::string& Src;
    FLexedFile& Out;
    size_t Pos = 0;
    int Line = 1;
    // Line where the current comment or literal opened. Fail reports it instead of Line, which may
    // already have moved further down.
    int TokenLine = 1;

    char Peek(size_t Ahead) const { return Pos + Ahead < Src.size() ? Src[Pos + Ahead] : '\0'; }

    bool Fail(const char* Message, std::string& Error, int& ErrorLine) const
    {
        Error = Message;
        ErrorLine = TokenLine;
        return false;
    }

    void Push(ETokenKind Kind, std::string Text)
    {
        FToken Token;
        Token.Kind = Kind;
        Token.Text = std::move(Text);
        Token.Line = Line;
        Out.Tokens.push_back(std::move(Token));
    }

    void SkipLineComment()
    {
        // Stops on the newline without consuming it, so Run can count the line and set bLineStart
        // again.
        while (Pos < Src.size() && Src[Pos] != '\n')
        {
            ++Pos;
        }
    }

    bool SkipBlockComment()
    {
        TokenLine = Line;
        Pos += 2;
        while (Pos + 1 < Src.size() && !(Src[Pos] == '*' && Src[Pos + 1] == '/'))
        {
            Line += Src[Pos] == '\n';
            ++Pos;
        }
        if (Pos + 1 >= Src.size())
        {
            return false;
        }
        Pos += 2;
        return true;
    }

    // A directive runs to the end of the line, continued by a trailing backslash. Only the
    // #include lines matter: the tool checks where the generated header is included.
    bool ReadDirective()
    {
        // Continuation lines advance Line, so the starting line is saved for the include entry.
        const int DirectiveLine = Line;
        std::string Text;
        while (Pos < Src.size() && Src[Pos] != '\n')
        {
            if (Src[Pos] == '\\' && Peek(1) == '\n')
            {
                Pos += 2;
                ++Line;
                continue;
            }
            if (Src[Pos] == '/' && Peek(1) == '/')
            {
                SkipLineComment();
                break;
            }
            if (Src[Pos] == '/' && Peek(1) == '*')
            {
                if (!SkipBlockComment())
                {
                    return false;
                }
                // A comment counts as one space, as in the language, so the words on either side
                // of it do not join.
                Text += ' ';
                continue;
            }
            Text += Src[Pos++];
        }
        size_t I = 1; // past '#'
        while (I < Text.size() && std::isspace(static_cast<unsigned char>(Text[I])))
        {
            ++I;
        }
        // This also matches longer words such as include_next, but those are dropped below because
        // the next character is neither a quote nor '<'.
        if (Text.compare(I, 7, "include") == 0)
        {
            I += 7;
            while (I < Text.size() && std::isspace(static_cast<unsigned char>(Text[I])))
            {
                ++I;
            }
            if (I < Text.size() && (Text[I] == '"' || Text[I] == '<'))
            {
                const char Close = Text[I] == '"' ? '"' : '>';
                const size_t End = Text.find(Close, I + 1);
                if (End != std::string::npos)
                {
                    // For #include "A/B.h" the opening quote is at I = 9 and the closing one at
                    // End = 15, so substr(10, 5) yields A/B.h.
                    Out.Includes.push_back({Text.substr(I + 1, End - I - 1), DirectiveLine});
                }
            }
        }
        return true;
    }

    bool IsStringStart() const
    {
        // Looks past an optional u8, u, U or L prefix, and then an optional R, without moving Pos.
        // A name such as List fails here because no quote follows its first letter.
        size_t I = Pos;
        if (Src.compare(I, 2, "u8") == 0)
        {
            I += 2;
        }
        else if (Src[I] == 'u' || Src[I] == 'U' || Src[I] == 'L')
        {
            ++I;
        }
        if (I < Src.size() && Src[I] == 'R' && I + 1 < Src.size() && Src[I + 1] == '"')
        {
            return true;
        }
        return I < Src.size() && (Src[I] == '"' || Src[I] == '\'');
    }

    bool ReadString()
    {
        TokenLine = Line;
        const size_t Start = Pos;
        // Skips the encoding prefix. There is no bounds check because IsStringStart has already
        // seen a quote or an R right after it.
        while (Src[Pos] != '"' && Src[Pos] != '\'' && Src[Pos] != 'R')
        {
            ++Pos;
        }
        if (Src[Pos] == 'R')
        {
            // Raw string: R"delim( ... )delim"
            const size_t Open = Src.find('(', Pos);
            if (Open == std::string::npos)
            {
                return false;
            }
            // The delimiter lies between the quote and the '('. For R"ab(x)ab" with Pos = 0, Open
            // is 4, substr(2, 2) gives ab, and the text searched for is )ab".
            const std::string Close = ")" + Src.substr(Pos + 2, Open - Pos - 2) + "\"";
            const size_t End = Src.find(Close, Open);
            if (End == std::string::npos)
            {
                return false;
            }
            for (size_t I = Pos; I < End; ++I)
            {
                // Pos is about to jump over the whole literal, so its newlines are counted here.
                Line += Src[I] == '\n';
            }
            Pos = End + Close.size();
        }
        else
        {
            const char Quote = Src[Pos++];
            while (Pos < Src.size() && Src[Pos] != Quote)
            {
                if (Src[Pos] == '\n')
                {
                    return false;
                }
                // An escape is skipped as a pair, so \" does not close the literal. At the end of
                // the source this can push Pos one past the size, hence the >= test below.
                Pos += Src[Pos] == '\\' ? 2 : 1;
            }
            if (Pos >= Src.size())
            {
                return false;
            }
            ++Pos;
        }
        // Built by hand because Push would stamp Line, which after a raw string is its last line
        // rather than its first.
        FToken Token;
        Token.Kind = ETokenKind::String;
        Token.Text = Src.substr(Start, Pos - Start);
        Token.Line = TokenLine;
        Out.Tokens.push_back(std::move(Token));
        return true;
    }

    void ReadNumber()
    {
        const size_t Start = Pos;
        while (Pos < Src.size())
        {
            const char C = Src[Pos];
            // A sign belongs to the number only right after an exponent letter: 1.5e-3 is one
            // token, while 1-3 is three.
            if ((C == '+' || C == '-') && Pos > Start && (std::tolower(static_cast<unsigned char>(Src[Pos - 1])) == 'e' ||
                                                          std::tolower(static_cast<unsigned char>(Src[Pos - 1])) == 'p'))
            {
                ++Pos;
                continue;
            }
            if (!IsIdentChar(C) && C != '.' && C != '\'')
            {
                break;
            }
            ++Pos;
        }
        Push(ETokenKind::Number, Src.substr(Start, Pos - Start));
    }
};
}

bool Lex(const std::string& Source, FLexedFile& Out, std::string& Error, int& ErrorLine)
{
    FLexer Lexer(Source, Out);
    return Lexer.Run(Error, ErrorLine);
}
}
