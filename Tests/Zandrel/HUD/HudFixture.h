#pragma once

// A HUD test fixture: the game's mode on the main map with a calm player, and one HUD frame
// drawn onto a canvas of the test's own with a camera at the origin looking along +X, read back
// rect by rect and as text.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Harness/EngineTestHarness.h"
#include "PixelTextDecoder.h"
#include "Renderer/CanvasDrawList.h"
#include "EngineUtils.h"
#include "ZDCharacter.h"
#include "ZDDoor.h"
#include "ZDEnemy.h"
#include "ZDGameInstance.h"
#include "ZDGameMode.h"
#include "ZDHUD.h"
#include "ZDLevel.h"
#include "Zandrel.h"

using namespace PixelTextDecoder;

namespace HudTest
{
inline FEngineTestHarnessOptions HudOptions()
{
    FEngineTestHarnessOptions Options;
    Options.FixedStepHz = 60.0;
    return Options;
}

// Where the pixel font puts a coordinate or pixel size: the nearest whole pixel, halves up.
inline float Snap(float Value)
{
    return std::floor(Value + 0.5f);
}

inline bool SameColor(const FLinearColor& A, const FLinearColor& B)
{
    return FMath::Abs(A.R - B.R) < 1e-6f && FMath::Abs(A.G - B.G) < 1e-6f && FMath::Abs(A.B - B.B) < 1e-6f &&
           FMath::Abs(A.A - B.A) < 1e-6f;
}

class HudFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AZDGameMode::StaticClass(), UZDGameInstance::StaticClass()));
        Harness.StepFrames(2);
        Mode = Harness.GetGameMode<AZDGameMode>();
        ASSERT_NE(Mode, nullptr);
        Mode->CloseMenu();
        Mode->Menu.Reset();
        Mode->IntroTimer = -1.0f;
        Mode->bHudHidden = false;
        Mode->Popups.Reset();
        Mode->Banners.Reset();
        Player = Cast<AZDCharacter>(Harness.GetPlayerPawn());
        ASSERT_NE(Player, nullptr);
        HUD = Cast<AZDHUD>(Harness.GetPlayerController()->GetHUD());
        ASSERT_NE(HUD, nullptr);
        // A calm player: no flash, marker or death.
        Player->Health = Player->MaxHealth;
        Player->HurtFlash = 0.0f;
        Player->HitMarker = 0.0f;
        Player->DamageDirAlpha = 0.0f;
        Player->DashCooldown = 0.0f;
        Player->bGodMode = false;
        Canvas = NewObject<UCanvas>();
        Canvas->AddToRoot();
    }

    void TearDown() override
    {
        if (Canvas)
        {
            Canvas->Unbind();
            Canvas->RemoveFromRoot();
        }
    }

    // One HUD frame on a Width x Height screen; returns its elements.
    const std::vector<FCanvasElement>& Draw(int32 Width = 1280, int32 Height = 760)
    {
        return DrawOnly([this] { HUD->PostRender(Canvas); }, Width, Height);
    }

    // Only what Routine draws with the HUD's canvas bound, e.g. one layer called directly.
    const std::vector<FCanvasElement>& DrawOnly(const std::function<void()>& Routine, int32 Width = 1280,
                                                int32 Height = 760)
    {
        DrawList.Reset();
        const double Origin[3] = {CameraOrigin.X, CameraOrigin.Y, CameraOrigin.Z};
        Canvas->Bind(DrawList, FViewTransform::Make(Origin, 0.0f, 0.0f, 0.0f, 90.0f, Width, Height));
        HUD->Canvas = Canvas;
        Routine();
        HUD->Canvas = nullptr;
        Texts = DecodeTexts(DrawList);
        return DrawList.GetElements();
    }

    // The camera at the player, looking along +X, with no doors or enemies of the level around.
    void ViewFromThePlayerAlone()
    {
        for (TActorIterator<AZDDoor> It(Harness.GetWorld()); It; ++It)
        {
            It->Destroy();
        }
        for (TActorIterator<AZDEnemy> It(Harness.GetWorld()); It; ++It)
        {
            It->Destroy();
        }
        CameraOrigin = Player->GetActorLocation();
    }

    // Lines of this colour and thickness, in drawing order.
    std::vector<FCanvasElement> LinesOf(const FLinearColor& Color, float Thickness) const
    {
        std::vector<FCanvasElement> Out;
        for (const FCanvasElement& E : DrawList.GetElements())
        {
            if (E.Type == ECanvasElementType::Line && E.Thickness == Thickness && SameColor(E.Color, Color))
            {
                Out.push_back(E);
            }
        }
        return Out;
    }

    // Rects of exactly this place and size, in drawing order.
    std::vector<FCanvasElement> RectsAt(float X, float Y, float W, float H) const
    {
        std::vector<FCanvasElement> Out;
        for (const FCanvasElement& E : DrawList.GetElements())
        {
            if (E.Type == ECanvasElementType::Rect && FMath::Abs(float(E.Min.X) - X) < 1e-3f &&
                FMath::Abs(float(E.Min.Y) - Y) < 1e-3f && FMath::Abs(float(E.Max.X - E.Min.X) - W) < 1e-3f &&
                FMath::Abs(float(E.Max.Y - E.Min.Y) - H) < 1e-3f)
            {
                Out.push_back(E);
            }
        }
        return Out;
    }

    std::vector<FCanvasElement> OfType(ECanvasElementType Type) const
    {
        std::vector<FCanvasElement> Out;
        for (const FCanvasElement& E : DrawList.GetElements())
        {
            if (E.Type == Type)
            {
                Out.push_back(E);
            }
        }
        return Out;
    }

    const FDecodedText* Find(const TCHAR* Text) const { return FindText(Texts, FString(Text)); }

    FEngineTestHarness Harness{HudOptions()};
    FVector CameraOrigin = FVector::ZeroVector;
    AZDGameMode* Mode = nullptr;
    AZDCharacter* Player = nullptr;
    AZDHUD* HUD = nullptr;
    UCanvas* Canvas = nullptr;
    FCanvasDrawList DrawList;
    TArray<FDecodedText> Texts;
};

// The HUD frame with the camera at the player, nothing of the level's around it, and the level.
class HudAtThePlayer : public HudFrame
{
protected:
    void SetUp() override
    {
        HudFrame::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        ViewFromThePlayerAlone();
        Level = AZDLevel::FindLevel(Harness.GetWorld());
        ASSERT_NE(Level, nullptr);
    }

    AZDLevel* Level = nullptr;
};
}
