// Start-up pieces: the platform switches, the config reader, map names and the user settings.
#include "EngineTestTypes.h"
#include "Harness/EngineTestHarness.h"

#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/EngineLoop.h"
#include "Misc/LaunchOptions.h"

#include <gtest/gtest.h>

// One Options object goes through every parse in this test, so the later checks also show what a
// parse does to values left by an earlier one.
TEST(EngineLaunchOptions, SwitchesAreReadAndBadValuesRefused)
{
    FLaunchOptions Options;
    FString Error;
    // The bare word Arena becomes the map override. The quotes let the directory hold a space and
    // are not part of the stored value, and -resy still fills ResY, so case does not matter in
    // switch names. The two literals are joined into one, so the space that ends the first keeps
    // -quitafter and -dumpworld apart.
    ASSERT_TRUE(FLaunchOptions::Parse(
        TEXT("Arena -NullRHI -fixedstep=60 -saveddir=\"/tmp/a b\" -fullscreen -ResX=1920 -resy=1080 -quitafter=2.5 ")
            TEXT("-dumpworld=/tmp/out.json -autotest"),
        Options, Error))
        << Error.ToUtf8();
    EXPECT_TRUE(Options.bNullRHI);
    EXPECT_DOUBLE_EQ(Options.FixedStepHz, 60.0);
    // The step is the reciprocal of the rate: 60 Hz gives 1/60 of a second, about 0.0167.
    EXPECT_DOUBLE_EQ(Options.GetFixedStepSeconds(), 1.0 / 60.0);
    EXPECT_EQ(Options.SavedDir, TEXT("/tmp/a b"));
    EXPECT_TRUE(Options.bFullscreen);
    EXPECT_FALSE(Options.bWindowed);
    EXPECT_EQ(Options.ResX, 1920);
    EXPECT_EQ(Options.ResY, 1080);
    EXPECT_DOUBLE_EQ(Options.QuitAfterSeconds, 2.5);
    EXPECT_EQ(Options.DumpWorldPath, TEXT("/tmp/out.json"));
    EXPECT_EQ(Options.MapOverride, TEXT("Arena"));

    // Options still holds the values parsed above, so an empty command line has to put the
    // defaults back rather than leave the fields alone.
    ASSERT_TRUE(FLaunchOptions::Parse(TEXT(""), Options, Error));
    EXPECT_FALSE(Options.bNullRHI);
    EXPECT_EQ(Options.FixedStepHz, 0.0);
    EXPECT_TRUE(Options.MapOverride.IsEmpty());

    // A value must be valid as a whole: "60hz" fails although it begins with a number, and "12.5"
    // fails because a resolution is a whole number. Zero and negative rates or sizes, "nan", an
    // oversized 99999 and empty values are refused too.
    const TCHAR* Bad[] = {
        TEXT("-fixedstep=abc"), TEXT("-fixedstep=0"),    TEXT("-fixedstep=-30"), TEXT("-fixedstep=60hz"),
        TEXT("-fixedstep="),    TEXT("-fixedstep=nan"),  TEXT("-ResX=-5"),       TEXT("-ResX=0"),
        TEXT("-ResY=12.5"),     TEXT("-ResY=99999"),     TEXT("-quitafter=x"),   TEXT("-quitafter=-1"),
        TEXT("-saveddir="),     TEXT("-dumpworld="),
    };
    for (const TCHAR* CommandLine : Bad)
    {
        // Emptied for each entry, so that a message left by the previous failure cannot satisfy
        // the check for a new one.
        Error.Reset();
        EXPECT_FALSE(FLaunchOptions::Parse(CommandLine, Options, Error)) << FString(CommandLine).ToUtf8();
        EXPECT_FALSE(Error.IsEmpty()) << FString(CommandLine).ToUtf8();
    }
}

TEST(EngineMapNames, ShortNamesResolveUnderGameMaps)
{
    const struct
    {
        const TCHAR* Name;
        const TCHAR* Path;
        const TCHAR* Short;
    } Cases[] = {
        {TEXT("Main"), TEXT("/Game/Maps/Main"), TEXT("Main")},
        {TEXT(" Main "), TEXT("/Game/Maps/Main"), TEXT("Main")},
        {TEXT("/Game/Maps/Main"), TEXT("/Game/Maps/Main"), TEXT("Main")},
        {TEXT("/Game/Maps/Main.Main"), TEXT("/Game/Maps/Main"), TEXT("Main")},
        {TEXT("/Game/Other/Arena"), TEXT("/Game/Other/Arena"), TEXT("Arena")},
    };
    // Surrounding blanks are dropped before a short name gets its /Game/Maps/ prefix. A full path
    // keeps its own folder, and an object name after the dot is cut off: /Game/Maps/Main.Main
    // becomes /Game/Maps/Main.
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FEngineLoop::ResolveMapPath(Case.Name), Case.Path) << FString(Case.Name).ToUtf8();
        // The short name is taken from the resolved path, not from the raw input, so every
        // spelling of Main has to end in the same name.
        EXPECT_EQ(FEngineLoop::GetMapShortName(FEngineLoop::ResolveMapPath(Case.Name)), Case.Short);
    }
}

TEST(EngineConfigFile, ReadsSectionsKeysAndArrays)
{
    FConfigFile Config;
    // The text mixes both kinds of line ending, both comment signs, an indented key with blanks
    // around the equals sign, and a last line that is no key at all. None of these may disturb the
    // entries around them.
    Config.ParseText(TEXT("; comment\r\n")
                         TEXT("[/Script/EngineSettings.GameMapsSettings]\r\n")
                         TEXT("GameDefaultMap=/Game/Maps/Main\r\n")
                         TEXT("  GameInstanceClass = \"/Script/Zandrel.ZDGameInstance\"  \n")
                         TEXT("# another comment\n")
                         TEXT("[Numbers]\n")
                         TEXT("Size=1280\nScale=0.5\nFlag=True\nOff=no\nBad=12abc\n")
                         TEXT("+List=a\n+List=b\n+List=a\n.List=a\n-List=b\n")
                         TEXT("Twice=1\nTwice=2\n")
                         TEXT("orphan line without equals\n"));
    FString Value;
    // Section and key are asked for in lower case although the text has capitals, so lookups
    // ignore case.
    EXPECT_TRUE(Config.GetString(TEXT("/script/enginesettings.gamemapssettings"), TEXT("gamedefaultmap"), Value));
    EXPECT_EQ(Value, TEXT("/Game/Maps/Main"));
    EXPECT_TRUE(Config.GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameInstanceClass"), Value));
    // The case-sensitive comparison shows that a value keeps its own capitals even though names
    // are matched without them. The outer blanks and the quotes are gone.
    EXPECT_TRUE(Value.Equals(TEXT("/Script/Zandrel.ZDGameInstance"), ESearchCase::CaseSensitive));
    int32 Int = 0;
    float Float = 0.0f;
    bool Bool = false;
    EXPECT_TRUE(Config.GetInt(TEXT("Numbers"), TEXT("Size"), Int));
    EXPECT_EQ(Int, 1280);
    // "12abc" is refused as a whole instead of being read as 12.
    EXPECT_FALSE(Config.GetInt(TEXT("Numbers"), TEXT("Bad"), Int));
    EXPECT_TRUE(Config.GetFloat(TEXT("Numbers"), TEXT("Scale"), Float));
    EXPECT_FLOAT_EQ(Float, 0.5f);
    EXPECT_TRUE(Config.GetBool(TEXT("Numbers"), TEXT("Flag"), Bool));
    EXPECT_TRUE(Bool);
    EXPECT_TRUE(Config.GetBool(TEXT("Numbers"), TEXT("Off"), Bool));
    EXPECT_FALSE(Bool);
    // A plain key given twice keeps its last value, here 2, whereas the + lines below build up a
    // list.
    EXPECT_TRUE(Config.GetInt(TEXT("Numbers"), TEXT("Twice"), Int));
    EXPECT_EQ(Int, 2);
    TArray<FString> List;
    // Traced line by line: +a gives [a], +b gives [a, b], the second +a is skipped as a duplicate,
    // .a appends without that check and gives [a, b, a], and -b removes b. Two entries remain,
    // both a.
    EXPECT_EQ(Config.GetArray(TEXT("Numbers"), TEXT("List"), List), 2);
    EXPECT_EQ(List, (TArray<FString>{TEXT("a"), TEXT("a")}));
    EXPECT_FALSE(Config.GetString(TEXT("Missing"), TEXT("Key"), Value));
    EXPECT_FALSE(Config.GetString(TEXT("Numbers"), TEXT("Missing"), Value));
}

TEST(EngineConfigFile, ProjectConfigNamesTheGameClassesAndFirstMap)
{
    FConfigCacheIni Cache;
    // This loads the project's own config instead of text written here, so changing the first map
    // or the game mode class there means changing the expected values below.
    ASSERT_TRUE(Cache.LoadEngineConfig());
    FString Value;
    EXPECT_TRUE(Cache.GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameDefaultMap"), Value, GEngineIni));
    EXPECT_EQ(Value, TEXT("/Game/Maps/Main"));
    EXPECT_TRUE(Cache.GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GlobalDefaultGameMode"), Value, GEngineIni));
    EXPECT_EQ(Value, TEXT("/Script/Zandrel.ZDGameMode"));
}

TEST(EngineStartup, ConfiguredClassesFallBackToTheEngineBaseClasses)
{
    FEngineTestHarness Harness;
    ASSERT_TRUE(Harness.IsReady());
    // Both overrides have to be in place before the Init call further down, which takes its
    // classes from the config.
    GConfig->FindOrAdd(GEngineIni).SetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameInstanceClass"),
                                             TEXT("/Script/EngineTests.TestGameInstance"));
    GConfig->FindOrAdd(GEngineIni).SetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GlobalDefaultGameMode"),
                                             TEXT("/Script/EngineTests.TestTickActor"));
    // Three cases follow: a configured class of the right kind is used, while a class of the wrong
    // kind and a key that does not exist both give the engine base class.
    EXPECT_EQ(FEngineLoop::ResolveConfiguredClass(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameInstanceClass"),
                                                  UGameInstance::StaticClass(), UGameInstance::StaticClass()),
              UTestGameInstance::StaticClass());
    EXPECT_EQ(FEngineLoop::ResolveConfiguredClass(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GlobalDefaultGameMode"),
                                                  AGameModeBase::StaticClass(), AGameModeBase::StaticClass()),
              AGameModeBase::StaticClass())
        << "an actor that is not a game mode";
    EXPECT_EQ(FEngineLoop::ResolveConfiguredClass(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("NoSuchKey"),
                                                  AGameModeBase::StaticClass(), AGameModeBase::StaticClass()),
              AGameModeBase::StaticClass());

    // Init with no classes given reads them from the config.
    ASSERT_TRUE(Harness.GetLoop().Init(TEXT("Main")));
    // The same two overrides seen through a real start: the game instance is the configured one,
    // and the unsuitable game mode class has been replaced by the base class.
    EXPECT_EQ(Harness.GetGameInstance()->GetClass(), UTestGameInstance::StaticClass());
    EXPECT_EQ(Harness.GetGameMode()->GetClass(), AGameModeBase::StaticClass());
}

TEST(EngineUserSettings, OneObjectPerEngineWithClampedValuesHandedToTheApplyHook)
{
    // This has to come before the harness is built, because once the harness is ready the same
    // call returns an object.
    EXPECT_EQ(UGameUserSettings::GetGameUserSettings(), nullptr) << "no engine, no settings";
    FEngineTestHarness Harness;
    ASSERT_TRUE(Harness.IsReady());
    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    ASSERT_NE(Settings, nullptr);
    EXPECT_EQ(UGameUserSettings::GetGameUserSettings(), Settings);
    EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1280, 720)) << "from DefaultEngine.ini";
    EXPECT_TRUE(Settings->IsVSyncEnabled());

    // Levels are held to the range 0 to 3: 5 comes back as 3 and -1 as 0, while values inside the
    // range, both ends included, pass unchanged.
    const struct
    {
        int32 Requested;
        int32 Applied;
    } Levels[] = {{5, 3}, {-1, 0}, {2, 2}, {3, 3}, {0, 0}};
    for (const auto& Level : Levels)
    {
        Settings->SetOverallScalabilityLevel(Level.Requested);
        EXPECT_EQ(Settings->GetOverallScalabilityLevel(), Level.Applied) << Level.Requested;
    }

    int32 Applied = 0;
    // Starts at a mode other than the one set below, so the later comparison can only succeed if
    // the hook has run.
    EWindowMode::Type AppliedMode = EWindowMode::Fullscreen;
    UGameUserSettings::SetApplyHook([&](const UGameUserSettings& Values) {
        ++Applied;
        AppliedMode = Values.GetFullscreenMode();
    });
    Settings->SetFullscreenMode(EWindowMode::WindowedFullscreen);
    EXPECT_EQ(Applied, 0) << "setters only record";
    Settings->ApplySettings(false);
    EXPECT_EQ(Applied, 1);
    EXPECT_EQ(AppliedMode, EWindowMode::WindowedFullscreen);
    EXPECT_EQ(Settings->GetLastConfirmedFullscreenMode(), EWindowMode::WindowedFullscreen);
    // The hook is set through the class, not the object, and its lambda refers to locals of this
    // test. It is removed before they go out of scope, since a later apply would otherwise write
    // to dead variables.
    UGameUserSettings::SetApplyHook(nullptr);

    // The object survives level travel (nothing reflected refers to it).
    ASSERT_TRUE(Harness.StartMap());
    ASSERT_TRUE(Harness.StartMap(TEXT("Main")));
    EXPECT_EQ(UGameUserSettings::GetGameUserSettings(), Settings);
    // The value is checked besides the pointer, because the same address alone would not show that
    // the settings came through the two map starts.
    EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::WindowedFullscreen);
}
