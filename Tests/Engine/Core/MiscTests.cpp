/*
 * Covers command-line parsing, dates and time spans, the frame clock, path handling and file input
 * and output. Many steps change process-wide state: the stored command line, environment
 * variables, the pinned date, the fixed time step and the generated content directory. The order
 * of statements inside those tests therefore matters, and the clock overrides are switched off
 * again so that later readings use real time. File tests write below a temporary directory whose
 * destructor deletes it.
 */
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
// A scratch directory removed at the end of the test.
class FTempDir
{
public:
    FTempDir()
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char Template[] = "/tmp/zdcore-XXXXXX";
        Path = mkdtemp(Template);
    }
    // Removes nested directories and files too, and runs even when an ASSERT leaves the test
    // early.
    ~FTempDir() { std::filesystem::remove_all(Path); }
    // Ends in a slash so that callers can append a relative path directly.
    FString Dir() const { return FString(Path) + TEXT("/"); }

private:
    std::string Path;
};
}

TEST(FParseTest, ParamMatchesWholeTokensIgnoringCase)
{
    struct FCase
    {
        const TCHAR* Line;
        bool bExpected;
    };
    // A switch must start a token with a single dash and fill it up to whitespace or the end of
    // the line. Text inside quotes or in the middle of a token does not count, so a path
    // containing the switch cannot turn it on.
    const FCase Cases[] = {
        {TEXT("-autotest"), true},
        {TEXT("Zandrel -nullrhi -AutoTest"), true},
        {TEXT("-nullrhi\t-AUTOTEST  "), true},
        {TEXT("-autotestfoo"), false},
        {TEXT("-noautotest"), false},
        {TEXT("autotest"), false},
        {TEXT("--autotest"), false},
        {TEXT("-saveddir=\"/tmp/my dir -autotest\""), false},
        {TEXT("-saveddir=/tmp/-autotest"), false},
        {TEXT(""), false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FParse::Param(Case.Line, TEXT("autotest")), Case.bExpected) << FString(Case.Line).ToUtf8();
    }
    EXPECT_FALSE(FParse::Param(nullptr, TEXT("autotest")));

    FCommandLine::Set(TEXT("-nullrhi -AUTOTEST"));
    EXPECT_TRUE(FParse::Param(FCommandLine::Get(), TEXT("autotest")));
    // Clears the stored line, so the switch does not carry over into later tests.
    FCommandLine::Set(TEXT(""));
    EXPECT_FALSE(FParse::Param(FCommandLine::Get(), TEXT("autotest")));
}

TEST(FParseTest, ValuesOfEveryType)
{
    // One line holds the awkward cases: keys in mixed case, a quoted value with a space, a value
    // with a comma, and -XResZ, which merely ends with a key looked up below.
    const TCHAR* Line = TEXT("-ResX=1280 -resy=720 -fixedstep=60.5 -saveddir=\"/tmp/a b\" -Map=Level_01,x -flag=yes -XResZ=5");
    int32 ResX = 0;
    EXPECT_TRUE(FParse::Value(Line, TEXT("ResX="), ResX));
    EXPECT_EQ(ResX, 1280);
    int32 ResY = 0;
    EXPECT_TRUE(FParse::Value(Line, TEXT("RESY="), ResY));
    EXPECT_EQ(ResY, 720);
    float Hz = 0.0f;
    EXPECT_TRUE(FParse::Value(Line, TEXT("fixedstep="), Hz));
    EXPECT_FLOAT_EQ(Hz, 60.5f);
    FString Saved;
    // The quotes delimit the value and are not part of it.
    EXPECT_TRUE(FParse::Value(Line, TEXT("saveddir="), Saved));
    EXPECT_EQ(Saved.ToUtf8(), "/tmp/a b");
    FString Map;
    EXPECT_TRUE(FParse::Value(Line, TEXT("map="), Map));
    EXPECT_EQ(Map.ToUtf8(), "Level_01");
    // By default a value stops at a comma; passing false reads on to the end of the token.
    EXPECT_TRUE(FParse::Value(Line, TEXT("map="), Map, false));
    EXPECT_EQ(Map.ToUtf8(), "Level_01,x");
    FName MapName;
    EXPECT_TRUE(FParse::Value(Line, TEXT("map="), MapName));
    // Names compare without regard to case, so this matches Level_01.
    EXPECT_EQ(MapName, FName(TEXT("level_01")));
    bool bFlag = false;
    EXPECT_TRUE(FParse::Bool(Line, TEXT("flag="), bFlag));
    EXPECT_TRUE(bFlag);
    // The odd starting value shows that a failed lookup leaves the output alone, so callers can
    // preload a default.
    int32 Untouched = 7;
    EXPECT_FALSE(FParse::Value(Line, TEXT("ResZ="), Untouched));  // only a whole-token prefix
    EXPECT_FALSE(FParse::Value(Line, TEXT("missing="), Untouched));
    EXPECT_EQ(Untouched, 7);

    const TCHAR* Stream = TEXT(" first \"second token\" third");
    FString Token;
    // Token moves Stream past what it read, so repeating the same call walks the line until it
    // returns false.
    EXPECT_TRUE(FParse::Token(Stream, Token));
    EXPECT_EQ(Token.ToUtf8(), "first");
    EXPECT_TRUE(FParse::Token(Stream, Token));
    EXPECT_EQ(Token.ToUtf8(), "second token");
    EXPECT_TRUE(FParse::Token(Stream, Token));
    EXPECT_FALSE(FParse::Token(Stream, Token));
}

TEST(FCommandLineTest, BuildFromArgVQuotesSpaces)
{
    char Exe[] = "Zandrel";
    char A[] = "-autotest";
    char B[] = "-saveddir=/tmp/a b";
    char C[] = "two words";
    char* Argv[] = {Exe, A, B, C};
    // The first argument, the program name, is dropped. For a key=value argument the quotes go
    // after the equals sign, so the key can still be found; an argument without a key is quoted
    // whole.
    const FString Line = FCommandLine::BuildFromArgV(nullptr, 4, Argv, nullptr);
    EXPECT_EQ(Line.ToUtf8(), "-autotest -saveddir=\"/tmp/a b\" \"two words\"");
    FString Saved;
    EXPECT_TRUE(FParse::Value(*Line, TEXT("saveddir="), Saved));
    EXPECT_EQ(Saved.ToUtf8(), "/tmp/a b");
}

TEST(FDateTimeTest, FieldsAndFormatting)
{
    const FDateTime Saved(2026, 3, 7, 9, 5, 42, 120);
    EXPECT_EQ(Saved.ToString(TEXT("%b %d %H:%M")).ToUtf8(), "Mar 07 09:05");
    EXPECT_EQ(Saved.ToString().ToUtf8(), "2026.03.07-09.05.42");
    struct FCase
    {
        const TCHAR* Format;
        const char* Expected;
    };
    // The last minute of a leap year exercises day 366 and the 12-hour clock, and 7 milliseconds
    // shows the zero padding.
    const FDateTime Evening(2024, 12, 31, 23, 59, 1, 7);
    // An unknown code loses its percent sign and keeps its letter, and a lone percent at the end
    // is printed as it is.
    const FCase Cases[] = {
        {TEXT("%Y-%m-%d %H:%M:%S.%s"), "2024-12-31 23:59:01.007"},
        {TEXT("%y %B %e"), "24 December 31"},
        {TEXT("%h %l %p %a %A"), "11 11 PM pm PM"},
        {TEXT("%j"), "366"},
        {TEXT("100%% %q"), "100% q"},
        {TEXT("trailing %"), "trailing %"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Evening.ToString(Case.Format).ToUtf8(), Case.Expected) << FString(Case.Format).ToUtf8();
    }
    // Midnight is 12 on the 12-hour clock, not 0.
    EXPECT_EQ(FDateTime(2024, 1, 1, 0, 5).ToString(TEXT("%l:%M %a")).ToUtf8(), "12:05 am");

    EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
    // A tick is 100 ns counted from 1 January of year 1: 719162 days * 864000000000 ticks.
    EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000LL);
    EXPECT_EQ(FDateTime(1970, 1, 1).ToUnixTimestamp(), 0);
    // 86400 seconds is one whole day after the epoch, hence 2 January.
    EXPECT_EQ(FDateTime::FromUnixTimestamp(86400).GetDay(), 2);
    EXPECT_EQ(Saved.GetYear(), 2026);
    EXPECT_EQ(Saved.GetMonth(), 3);
    EXPECT_EQ(Saved.GetDay(), 7);
    EXPECT_EQ(Saved.GetHour(), 9);
    EXPECT_EQ(Saved.GetMinute(), 5);
    EXPECT_EQ(Saved.GetSecond(), 42);
    EXPECT_EQ(Saved.GetMillisecond(), 120);
    EXPECT_EQ(Saved.GetDayOfWeek(), EDayOfWeek::Saturday);
    EXPECT_EQ(FDateTime(2000, 2, 29).GetDayOfYear(), 60);
    // 29 February 2000 lies between them, so the gap is two days.
    EXPECT_EQ(FDateTime(2000, 3, 1) - FDateTime(2000, 2, 28), FTimespan(2, 0, 0, 0));
    // 09:05 plus 15 hours is 24:05, which has to carry into the next day.
    EXPECT_EQ((Saved + FTimespan::FromHours(15)).ToString(TEXT("%b %d %H:%M")).ToUtf8(), "Mar 08 00:05");
    EXPECT_TRUE(FDateTime::IsLeapYear(2000));
    // Century years are leap years just when divisible by 400.
    EXPECT_FALSE(FDateTime::IsLeapYear(1900));
    EXPECT_EQ(FDateTime::DaysInMonth(2023, 2), 28);
    EXPECT_FALSE(FDateTime::Validate(2023, 2, 29, 0, 0, 0, 0));
    // Tick counts read back from a file may be anything; formatting must stay in range.
    EXPECT_FALSE(FDateTime(-1).ToString(TEXT("%b %d %H:%M")).IsEmpty());
    // One tick before the start belongs to the last hour of the previous day. A plain signed
    // remainder would give 0 here.
    EXPECT_EQ(FDateTime(-1).GetHour(), 23);
    EXPECT_EQ(FTimespan(1, 2, 3).ToString().ToUtf8(), "+01:02:03.000");
    EXPECT_DOUBLE_EQ(FTimespan::FromSeconds(1.5).GetTotalMilliseconds(), 1500.0);
}

TEST(FDateTimeTest, NowCanBePinned)
{
    // Pinning the clock gives time-dependent output a fixed expected text.
    FDateTime::SetNowOverride(FDateTime(2026, 3, 7, 9, 5));
    EXPECT_EQ(FDateTime::Now().ToString(TEXT("%b %d %H:%M")).ToUtf8(), "Mar 07 09:05");
    FDateTime::ClearNowOverride();
    const FDateTime Real = FDateTime::UtcNow();
    EXPECT_GE(Real.GetYear(), 2024);
    // Now may be local time. Real zone offsets reach 14 hours, so 15 bounds the gap in any zone;
    // GetDuration drops the sign.
    EXPECT_LT((FDateTime::Now() - Real).GetDuration().GetTotalHours(), 15.0);
}

TEST(FAppTest, FixedStepAdvancesBothClocksExactly)
{
    FApp::SetFixedStep(1.0 / 60.0);
    ASSERT_TRUE(FApp::IsFixedStep());
    EXPECT_TRUE(FApp::UseFixedTimeStep());
    EXPECT_DOUBLE_EQ(FApp::GetFixedStep(), 1.0 / 60.0);
    const double Start = FPlatformTime::Seconds();
    // Turning on the fixed step restarts the clock at a known base, which makes the times
    // repeatable.
    EXPECT_EQ(Start, FPlatformTime::FixedClockBase);
    EXPECT_EQ(FPlatformTime::Seconds(), Start);  // no real time leaks in
    double Expected = Start;
    for (int32 Frame = 0; Frame < 120; ++Frame)
    {
        EXPECT_EQ(FApp::AdvanceFrameClock(), 1.0 / 60.0);
        // Repeats the same additions as the clock so that rounding matches bit for bit. Start +
        // Frame / 60.0 could differ in the last digits and fail the exact checks.
        Expected += 1.0 / 60.0;
        EXPECT_EQ(FPlatformTime::Seconds(), Expected);
        EXPECT_EQ(FApp::GetCurrentTime(), Expected);
        EXPECT_EQ(FApp::GetDeltaTime(), 1.0 / 60.0);
    }
    // After 120 additions the sum is near 2 seconds but need not be exact, hence the tolerance.
    EXPECT_NEAR(FPlatformTime::Seconds() - Start, 2.0, 1e-9);
    EXPECT_NEAR(FApp::GetCurrentTime() - FApp::GetLastTime(), 1.0 / 60.0, 1e-12);

    // A step of zero returns to the real clock.
    FApp::SetFixedStep(0.0);
    EXPECT_FALSE(FApp::IsFixedStep());
    const double RealA = FPlatformTime::Seconds();
    // Sleeps 2 ms so that real time is sure to advance between the two readings.
    usleep(2000);
    EXPECT_GT(FPlatformTime::Seconds(), RealA);
    EXPECT_GE(RealA, FPlatformTime::FixedClockBase);
    // The previous frame was timed by the fixed clock; the first real frame must still not report
    // negative time. The argument caps the step at 0.25 seconds.
    EXPECT_GE(FApp::AdvanceFrameClock(0.25), 0.0);
    EXPECT_LE(FApp::AdvanceFrameClock(0.25), 0.25);
}

TEST(FPathsTest, DirectoriesAndPathStrings)
{
    EXPECT_TRUE(FPaths::ProjectDir().EndsWith(TEXT("/")));
    EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectDir()));
    EXPECT_EQ(FPaths::ProjectContentDir(), FPaths::ProjectDir() + TEXT("Content/"));
    EXPECT_EQ(FPaths::ProjectConfigDir(), FPaths::ProjectDir() + TEXT("Config/"));
    // The getter picks up the change at once, so it cannot keep a cached directory from the calls
    // above.
    setenv("ZD_PROJECT_DIR", "/opt/zd", 1);
    EXPECT_EQ(FPaths::ProjectContentDir().ToUtf8(), "/opt/zd/Content/");
    unsetenv("ZD_PROJECT_DIR");

    // The switch sets the directory, and the missing final slash is added.
    FCommandLine::Set(TEXT("-nullrhi -saveddir=/tmp/zd-saved"));
    EXPECT_EQ(FPaths::ProjectSavedDir().ToUtf8(), "/tmp/zd-saved/");
    // The switch has to go before the environment variables can be tested.
    FCommandLine::Set(TEXT(""));
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(FPaths::ProjectSavedDir().ToUtf8(), "/xdg/data/Zandrel/");
    // A relative XDG path is ignored, so the lookup falls back to HOME, just as when the variable
    // is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(FPaths::ProjectSavedDir().ToUtf8(), "/home/player/.local/share/Zandrel/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FPaths::ProjectSavedDir().ToUtf8(), "/home/player/.local/share/Zandrel/");

    EXPECT_TRUE(FPaths::GeneratedContentDir().EndsWith(TEXT("/Content/")));
    FPaths::SetGeneratedContentDir(TEXT("/tmp/gen"));
    EXPECT_EQ(FPaths::GeneratedContentDir().ToUtf8(), "/tmp/gen/");
    FPaths::SetGeneratedContentDir(FString());

    EXPECT_EQ(FPaths::Combine(TEXT("a"), TEXT("b"), TEXT("c.txt")).ToUtf8(), "a/b/c.txt");
    // An existing slash is not doubled.
    EXPECT_EQ(FPaths::Combine(FString(TEXT("a/")), FString(TEXT("b"))).ToUtf8(), "a/b");
    struct FCase
    {
        const TCHAR* Path;
        const char* Dir;
        const char* Clean;
        const char* Base;
        const char* Ext;
    };
    // The extension follows the last dot of the file name, so archive.tar.gz yields gz and the dot
    // in dir.d is ignored. A backslash separates directories as well.
    const FCase Cases[] = {
        {TEXT("Content/Audio/Shot.wav"), "Content/Audio", "Shot.wav", "Shot", "wav"},
        {TEXT("/abs/archive.tar.gz"), "/abs", "archive.tar.gz", "archive.tar", "gz"},
        {TEXT("dir.d/noext"), "dir.d", "noext", "noext", ""},
        {TEXT("plain"), "", "plain", "plain", ""},
        {TEXT("win\\style\\file.ini"), "win\\style", "file.ini", "file", "ini"},
    };
    for (const FCase& Case : Cases)
    {
        const FString Path(Case.Path);
        EXPECT_EQ(FPaths::GetPath(Path).ToUtf8(), Case.Dir);
        EXPECT_EQ(FPaths::GetCleanFilename(Path).ToUtf8(), Case.Clean);
        EXPECT_EQ(FPaths::GetBaseFilename(Path).ToUtf8(), Case.Base);
        EXPECT_EQ(FPaths::GetExtension(Path).ToUtf8(), Case.Ext);
    }
    // The flag keeps the leading dot; in the next call, false keeps the directory part.
    EXPECT_EQ(FPaths::GetExtension(TEXT("a.png"), true).ToUtf8(), ".png");
    EXPECT_EQ(FPaths::GetBaseFilename(TEXT("x/y.z"), false).ToUtf8(), "x/y");
    EXPECT_EQ(FPaths::ChangeExtension(TEXT("a/b.txt"), TEXT("sav")).ToUtf8(), "a/b.sav");
    FString Messy(TEXT("/a/./b/../c/"));
    // Edits the string in place: "." is dropped and "b/.." cancels out.
    EXPECT_TRUE(FPaths::CollapseRelativeDirectories(Messy));
    EXPECT_EQ(Messy.ToUtf8(), "/a/c/");
}

TEST(FFileHelperTest, RoundTripsStringsAndBytes)
{
    FTempDir Temp;
    const FString Nested = Temp.Dir() + TEXT("Saved/SaveGames");
    EXPECT_FALSE(FPaths::DirectoryExists(Nested));
    // The parent Saved does not exist yet, so creation without the recursive flag must fail.
    EXPECT_FALSE(FPaths::MakeDirectory(Nested, false));
    EXPECT_TRUE(FPaths::MakeDirectory(Nested, true));
    EXPECT_TRUE(FPaths::DirectoryExists(Nested));

    const FString AsciiFile = Nested / TEXT("ascii.txt");
    const FString UnicodeFile = Nested / TEXT("unicode.txt");
    const FString Ascii(TEXT("line one\nline two\n"));
    // UTF-8 bytes for an accented letter and the euro sign. The space between them also ends the
    // first hex escape.
    const FString Unicode("caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_TRUE(FFileHelper::SaveStringToFile(Ascii, *AsciiFile));
    EXPECT_TRUE(FFileHelper::SaveStringToFile(Unicode, *UnicodeFile));
    EXPECT_TRUE(FPaths::FileExists(AsciiFile));
    EXPECT_FALSE(FPaths::FileExists(Nested));

    FString Loaded;
    EXPECT_TRUE(FFileHelper::LoadFileToString(Loaded, *AsciiFile));
    EXPECT_TRUE(Loaded.Equals(Ascii));
    EXPECT_TRUE(FFileHelper::LoadFileToString(Loaded, *UnicodeFile));
    EXPECT_TRUE(Loaded.Equals(Unicode));
    TArray<uint8> Bytes;
    EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, *AsciiFile));
    // One byte per character: plain ASCII text is saved without a marker or terminator.
    EXPECT_EQ(Bytes.Num(), Ascii.Len());
    EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, *UnicodeFile));
    EXPECT_EQ(Bytes[0], 0xFF);  // UTF-16LE with a BOM for non-ASCII text, as the engine writes
    // The loader is not told the encoding, so it has to recognise each form from the file,
    // including UTF-8 without a marker.
    for (const FFileHelper::EEncodingOptions Encoding : {FFileHelper::EEncodingOptions::ForceUTF8, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, FFileHelper::EEncodingOptions::ForceUnicode})
    {
        EXPECT_TRUE(FFileHelper::SaveStringToFile(Unicode, *UnicodeFile, Encoding));
        EXPECT_TRUE(FFileHelper::LoadFileToString(Loaded, *UnicodeFile));
        EXPECT_TRUE(Loaded.Equals(Unicode));
    }
    TArray<FString> Lines;
    EXPECT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *AsciiFile));
    // The final newline ends the second line and does not start an empty third one.
    EXPECT_EQ(Lines.Num(), 2);

    // Zero bytes and 255 would expose any handling of the data as text.
    const TArray<uint8> Binary{0, 1, 2, 255, 0, 7};
    const FString BinaryFile = Nested / TEXT("data.bin");
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(Binary, *BinaryFile));
    // Starts non-empty to show that loading replaces the contents instead of appending.
    TArray<uint8> ReadBack{9};
    EXPECT_TRUE(FFileHelper::LoadFileToArray(ReadBack, *BinaryFile));
    EXPECT_EQ(ReadBack, Binary);

    // Failures report false and leave the output alone.
    FString Kept(TEXT("kept"));
    EXPECT_FALSE(FFileHelper::LoadFileToString(Kept, *(Nested / TEXT("missing.txt"))));
    // Nested is a directory, which must fail like a missing file.
    EXPECT_FALSE(FFileHelper::LoadFileToString(Kept, *Nested));
    EXPECT_EQ(Kept.ToUtf8(), "kept");
    // Saving does not create missing parent directories.
    EXPECT_FALSE(FFileHelper::SaveStringToFile(Ascii, *(Temp.Dir() + TEXT("no/such/dir/file.txt"))));
    EXPECT_FALSE(FFileHelper::SaveArrayToFile(Binary, TEXT("")));
    // On Linux this device opens normally but refuses writes as if the disk were full. Buffered
    // output may hit the error as late as the flush or close, so those results count too.
    EXPECT_FALSE(FFileHelper::SaveStringToFile(Ascii, TEXT("/dev/full")));
}
