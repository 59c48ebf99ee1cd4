// The asset and sound routines: volume and pitch of 2D and located effects, the shared
// attenuation, and the voice-line cap and take rules on the fixed-step clock.
#include "GameFlowTestKit.h"

#include "AudioDevice/RecordingAudioDevice.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Zandrel.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Every play whose sound name starts with Prefix, in order.
std::vector<FAudioPlayRecord> PlaysStartingWith(const FRecordingAudioDevice& Audio, const FString& Prefix)
{
    std::vector<FAudioPlayRecord> Result;
    for (const FAudioPlayRecord& Play : Audio.GetPlays())
    {
        if (Play.Name.StartsWith(Prefix))
        {
            Result.push_back(Play);
        }
    }
    return Result;
}

// A playing level (no title pause) with a recording device.
struct FSoundRun
{
    // The -autotest switch starts in a playing level, so no title menu pauses the clock that the
    // voice tests step. A constructor can't hold a fatal assertion, so the chain stops at the
    // first failed step and leaves Ok false; a test must assert Ok before it dereferences the mode
    // or the audio device.
    FSoundRun() : Run(TEXT("-autotest"))
    {
        Ok = Run.Start() && Run.StepFrames(2) == 2 && Run.Mode() && Run.Audio();
        if (Ok)
        {
            // Drops what the level played while starting, so that the tests count only their own
            // sounds.
            Run.Audio()->ClearRecords();
        }
    }
    FGameFlowRun Run;
    bool Ok = false;
};
}

TEST(GameFlowSound, EffectsScaleByVolumeSettingsAndJitterThePitch)
{
    FSoundRun Sound;
    ASSERT_TRUE(Sound.Ok);
    AZDGameMode* Context = Sound.Run.Mode();
    UZDSettingsSave* Settings = Sound.Run.Instance()->Settings;
    FRecordingAudioDevice& Audio = *Sound.Run.Audio();

    // The expected volume is the product of the call's volume and both settings: 0.8 * 0.5 * 0.5 =
    // 0.2 in the first case. The case with an effects volume of 0 still expects one record, at
    // volume 0: a muted effect is played silently, not left out.
    const struct
    {
        float Sfx, Master, Volume, Jitter, Pitch;
        bool bLocated;
    } Cases[] = {
        {0.5f, 0.5f, 0.8f, 0.0f, 1.0f, false}, {1.0f, 1.0f, 0.8f, 0.0f, 1.37f, false},
        {0.0f, 1.0f, 1.0f, 0.0f, 1.0f, false}, {1.0f, 0.5f, 0.9f, 0.1f, 0.8f, false},
        {0.5f, 0.5f, 0.8f, 0.0f, 1.0f, true},  {0.7f, 1.0f, 0.5f, 0.25f, 2.4f, true},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Sfx << " " << Case.Master << " " << Case.Jitter << " " << Case.bLocated);
        Settings->SfxVolume = Case.Sfx;
        Settings->MasterVolume = Case.Master;
        // The expected pitch uses up the first rand() after this seed. Seeding again below hands
        // the same number to the play call, so no other rand() call may come between the second
        // seed and the pitch draw.
        srand(4711);
        // A draw of 0 gives the factor 1 - Jitter and a draw of 32767 gives 1 + Jitter. Pitch 2.4
        // with jitter 0.25 therefore lies between 1.8 and 3.0.
        const float ExpectedPitch = Case.Pitch * (1.0f - Case.Jitter + float(rand()) * 2.0f * Case.Jitter / 32767.0f);
        srand(4711);
        Audio.ClearRecords();
        const FVector Where(300.0, -200.0, 50.0);
        if (Case.bLocated)
        {
            PlaySfxAt(Context, TEXT("SFX_Pop"), Where, Case.Volume, Case.Jitter, Case.Pitch);
        }
        else
        {
            PlaySfx(Context, TEXT("SFX_Pop"), Case.Volume, Case.Jitter, Case.Pitch);
        }
        ASSERT_EQ(Audio.GetPlays().size(), 1u);
        const FAudioPlayRecord& Play = Audio.GetPlays()[0];
        EXPECT_EQ(Play.Name, TEXT("SFX_Pop"));
        EXPECT_FLOAT_EQ(Play.Volume, Case.Volume * Case.Sfx * Case.Master);
        EXPECT_FLOAT_EQ(Play.Pitch, ExpectedPitch);
        // Without jitter the factor is exactly 1, so the pitch must arrive unchanged to the last
        // bit, not merely within the float tolerance used above.
        if (Case.Jitter == 0.0f)
        {
            EXPECT_EQ(Play.Pitch, Case.Pitch);
        }
        EXPECT_EQ(Play.bLocated, Case.bLocated);
        // 2D effects are UI sounds (heard under the pause menu); located ones are not.
        EXPECT_EQ(Play.bUISound, !Case.bLocated);
        if (Case.bLocated)
        {
            EXPECT_EQ(Play.Location, Where);
            EXPECT_FLOAT_EQ(Play.Attenuation.InnerRadius, 600.0f);
            EXPECT_FLOAT_EQ(Play.Attenuation.FalloffDistance, 4500.0f);
        }
    }

    // A missing sound is skipped silently.
    Audio.ClearRecords();
    EXPECT_EQ(LoadSound(TEXT("SFX_NotASound")), nullptr);
    PlaySfx(Context, TEXT("SFX_NotASound"), 1.0f, 0.0f, 1.0f);
    PlaySfxAt(Context, TEXT("SFX_NotASound"), FVector::ZeroVector, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Audio.GetPlays().empty());
    // The counterpart to the null above: a known name does load, so the null came from the unknown
    // name and not from loading as such.
    EXPECT_NE(LoadSound(TEXT("SFX_Pop")), nullptr);
}

TEST(GameFlowSound, VoiceLinesAreCappedAtThreeForTheirPitchedLength)
{
    FSoundRun Sound;
    ASSERT_TRUE(Sound.Ok);
    AZDGameMode* Context = Sound.Run.Mode();
    FRecordingAudioDevice& Audio = *Sound.Run.Audio();

    const struct
    {
        // A line holds its slot for Length / max(Pitch, 0.25) seconds. At 60 frames a second, 0.4
        // at pitch 0.5 is 0.8 s or 48 frames, and 0.4 at pitch 0.1 is 1.6 s or 96 frames. The two
        // frame counts lie one to either side of that frame, so rounding on the boundary itself
        // can't decide the result.
        float Length, Pitch;
        int32 BlockedFrames; // still full after this many frames
        int32 FreeFrames;    // a slot is free again after this many
    } Cases[] = {
        {1.0f, 1.0f, 59, 61},  // 1 s
        {0.4f, 0.5f, 47, 49},  // 0.8 s: a lower pitch plays longer
        {0.4f, 0.1f, 95, 97},  // 1.6 s: pitches below 0.25 count as 0.25
    };
    // The cases share one level, so slots still held would carry over. The two-second wait at the
    // top outlasts the longest hold in the table, 1.6 s.
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Length << " at " << Case.Pitch);
        // Let every earlier line end.
        Sound.Run.StepSeconds(2.0);
        Audio.ClearRecords();
        for (int32 Line = 0; Line < 3; ++Line)
        {
            EXPECT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Yelp"), 8, FVector::ZeroVector, Case.Pitch, 1.0f, Case.Length));
        }
        // The fourth line has another base name and is very short, yet it is refused: the cap
        // counts voice lines of different bases together. A refusal returns false and records no
        // play.
        EXPECT_FALSE(PlayVoiceVariant(Context, TEXT("SFX_Eep"), 4, FVector::ZeroVector, 1.0f, 1.0f, 0.1f));
        EXPECT_EQ(PlaysStartingWith(Audio, TEXT("SFX_")).size(), 3u);

        Sound.Run.StepFrames(Case.BlockedFrames);
        EXPECT_FALSE(PlayVoiceVariant(Context, TEXT("SFX_Eep"), 4, FVector::ZeroVector, 1.0f, 1.0f, 0.1f));
        // Steps just the difference, so that FreeFrames counts from the start of the three lines.
        // The refused attempts in between must not have taken or prolonged a slot.
        Sound.Run.StepFrames(Case.FreeFrames - Case.BlockedFrames);
        EXPECT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Eep"), 4, FVector::ZeroVector, 1.0f, 1.0f, 0.1f));
        EXPECT_EQ(PlaysStartingWith(Audio, TEXT("SFX_Eep")).size(), 1u);
    }

    // A line whose take is missing still holds its slot for its length.
    Sound.Run.StepSeconds(2.0);
    Audio.ClearRecords();
    // The result says that a slot was taken, not that something was heard: these calls return true
    // with no play recorded, and the fourth line is refused because of them.
    EXPECT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Missing"), 3, FVector::ZeroVector, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Missing"), 3, FVector::ZeroVector, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Missing"), 3, FVector::ZeroVector, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(PlayVoiceVariant(Context, TEXT("SFX_Yelp"), 8, FVector::ZeroVector, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(Audio.GetPlays().empty());
}

TEST(GameFlowSound, VoiceTakesNeverRepeatPerBaseName)
{
    FSoundRun Sound;
    ASSERT_TRUE(Sound.Ok);
    AZDGameMode* Context = Sound.Run.Mode();
    FRecordingAudioDevice& Audio = *Sound.Run.Audio();

    // Alternating two bases; each line ends at once, so the cap never bites.
    constexpr int32 Pairs = 200;
    for (int32 Pair = 0; Pair < Pairs; ++Pair)
    {
        // Both lines of a pair start in the same frame, two at most against a cap of three. The
        // frame stepped after them lets the zero-length lines expire before the next pair.
        ASSERT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Yelp"), 8, FVector::ZeroVector, 1.2f, 1.0f, 0.0f));
        ASSERT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Eep"), 4, FVector::ZeroVector, 1.2f, 1.0f, 0.0f));
        Sound.Run.StepFrames(1);
    }
    // Splitting by prefix keeps the playing order, so index Pair means the same round in both
    // lists. The size checks guard the indexing below.
    const std::vector<FAudioPlayRecord> Yelps = PlaysStartingWith(Audio, TEXT("SFX_Yelp"));
    const std::vector<FAudioPlayRecord> Eeps = PlaysStartingWith(Audio, TEXT("SFX_Eep"));
    ASSERT_EQ(Yelps.size(), size_t(Pairs));
    ASSERT_EQ(Eeps.size(), size_t(Pairs));

    TSet<FString> YelpTakes;
    TSet<FString> EepTakes;
    int32 CrossBaseEqual = 0;
    for (int32 Pair = 0; Pair < Pairs; ++Pair)
    {
        YelpTakes.Add(Yelps[Pair].Name);
        EepTakes.Add(Eeps[Pair].Name);
        if (Pair > 0)
        {
            EXPECT_NE(Yelps[Pair].Name, Yelps[Pair - 1].Name) << Pair;
            EXPECT_NE(Eeps[Pair].Name, Eeps[Pair - 1].Name) << Pair;
        }
        // The other base's last take does not count: the same number may follow.
        if (Eeps[Pair].Name.RightChop(7) == Yelps[Pair].Name.RightChop(8))
        {
            // RightChop cuts off the base name, 7 characters for SFX_Eep and 8 for SFX_Yelp, and
            // leaves the take: SFX_Eep2 and SFX_Yelp2 both give 2.
            ++CrossBaseEqual;
        }
        EXPECT_TRUE(Yelps[Pair].bLocated);
        // The voice pitch varies by 12 percent either way: 1.2 may become 1.056 to 1.344. The
        // small margin absorbs float rounding.
        EXPECT_GE(Yelps[Pair].Pitch, 1.2f * 0.88f - 1e-5f);
        EXPECT_LE(Yelps[Pair].Pitch, 1.2f * 1.12f + 1e-5f);
    }
    EXPECT_EQ(YelpTakes.Num(), 8);
    EXPECT_EQ(EepTakes.Num(), 4);
    // The Eep directly follows the Yelp of its pair. If both bases shared one remembered take, the
    // two numbers could not match within a pair and this count would stay 0.
    EXPECT_GT(CrossBaseEqual, 0);

    // One take or none: always take 0.
    Audio.ClearRecords();
    // With a single take the no-repeat rule has to give way, and a count of 0 behaves like 1
    // instead of failing the call.
    for (int32 Count : {1, 1, 0, 1})
    {
        ASSERT_TRUE(PlayVoiceVariant(Context, TEXT("SFX_Scream"), Count, FVector::ZeroVector, 1.0f, 1.0f, 0.0f));
        Sound.Run.StepFrames(1);
    }
    const std::vector<FAudioPlayRecord> Screams = PlaysStartingWith(Audio, TEXT("SFX_Scream"));
    ASSERT_EQ(Screams.size(), 4u);
    for (const FAudioPlayRecord& Play : Screams)
    {
        EXPECT_EQ(Play.Name, TEXT("SFX_Scream0"));
    }
}

TEST(GameFlowAssets, CubeIsCachedAndMaterialsFallBackToTheBasicMaterial)
{
    FSoundRun Sound;
    ASSERT_TRUE(Sound.Ok);
    EXPECT_EQ(GetCubeMesh(), GetCubeMesh());

    UMaterialInterface* Fallback =
        LoadMaterialOrDefault(TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
    EXPECT_EQ(LoadMaterialOrDefault(TEXT("/Game/Materials/M_NotThere.M_NotThere")), Fallback);

    UMaterialInstanceDynamic* Voxel = MakeVoxelMaterial(Sound.Run.Mode(), ZDColors::Lime, 6.0f);
    UMaterialInstanceDynamic* Grid = MakeGridMaterial(Sound.Run.Mode(), ZDColors::Purple);
    // The instance checks depend on the basic material being loaded. The missing-path check above
    // holds either way, since it compares two results of the same fallback.
    if (Fallback)
    {
        ASSERT_TRUE(Voxel && Grid);
        // A new instance per call, each with its own colour.
        EXPECT_NE(Voxel, MakeVoxelMaterial(Sound.Run.Mode(), ZDColors::Lime, 6.0f));
        FLinearColor Color;
        // The getter returns false when the material has no parameter of that name; there is then
        // no value to compare.
        if (Voxel->GetVectorParameterValue(FName(TEXT("Color")), Color))
        {
            EXPECT_EQ(Color, ZDColors::Lime);
        }
        float EdgeGlow = 0.0f;
        if (Voxel->GetScalarParameterValue(FName(TEXT("EdgeGlow")), EdgeGlow))
        {
            EXPECT_EQ(EdgeGlow, 6.0f);
        }
        EXPECT_NE(GetSolidVoxelMaterial(), nullptr);
    }
}
