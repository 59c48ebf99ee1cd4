#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "Templates/SharedPointer.h"
#include "ZDGameMode.generated.h"

class ACameraActor;
class APlayerStart;
class AZDCharacter;
class AZDLevel;
class SZDConsole;
class SZDMenu;
class UAudioComponent;

// A floating world text; the HUD draws it until it is 1.3 s old.
struct FZDPopup
{
    FString Text;
    // Rises 90 units per second.
    FVector Location = FVector::ZeroVector;
    FLinearColor Color = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    float Scale = 0.0f;
    float Age = 0.0f;
    // Drawn as a comic pop burst; its scale grows with the combo when added.
    bool bBurst = false;
    // Fixed when added: spin of the burst's star (-1..1) and its hue/angle offset (0..10).
    float Spin = 0.0f;
    float Phase = 0.0f;
};

// A screen banner; at most one big and one small at a time.
struct FZDBanner
{
    FString Text;
    FLinearColor Color = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    float Duration = 0.0f;
    float Age = 0.0f;
    // Upper part of the screen rather than below the centre.
    bool bBig = false;
};

// One per loaded level: decides what the level is (title, story floor, sector, look test),
// builds it, hosts the menu and the console, keeps the score and the on-screen feedback, and
// runs the transitions of a run. Every timer here runs on undilated real time.
UCLASS()
class AZDGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AZDGameMode();
    ~AZDGameMode() override;

    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;
    AActor* ChoosePlayerStart_Implementation(AController* Player) override;
    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;

    // Menu and console hosting.
    void ShowMenu(bool bTitle);
    void CloseMenu();
    void TogglePause();
    void ToggleConsole();

    // Flow of a run.
    void SkipIntro();
    void NewGame();
    void ContinueGame();
    void SaveCheckpoint();
    void QuitToTitle();
    void QuitGame();
    void OnPlayerDied();
    void OnSectorCleared();
    void RefreshPlayerBindings();
    // Interprets one console line and returns the reply to print (empty for none).
    FString RunConsoleCommand(const FString& Line);
    // New value of a console flag: no second word toggles it; "on" or "1" sets it; anything else clears it.
    static bool ParseOnOff(const TArray<FString>& Words, bool bCurrent);
    // The console's enemy commands (ZDConsole.cpp): "killall", and "spawn <kind> [count]" ahead of the player.
    FString ConsoleKillAll();
    FString ConsoleSpawn(const TArray<FString>& Words, const AZDCharacter& Player);

    // Score and feedback.
    void AddScore(int32 Points, const FVector& Location);
    void AddPopup(const FString& Text, const FVector& Location, const FLinearColor& Color, float Scale, bool bBurst);
    void AddBanner(const FString& Text, const FLinearColor& Color, float Duration, bool bBig);
    void ShowCenterText(const FString& Text, float Duration);
    // Fades in over 0.25 s and out over the last 0.5 s; 0 without a text.
    float GetCenterTextAlpha() const;
    void ShowNotice(const FString& Text);
    void ShowLockdownAlert(const FString& Title, const FString& Subtitle);
    // Slows the world to 5 % until the deadline; a longer stop extends it, a shorter one never cuts it.
    void HitStop(float Seconds);

    APlayerStart* GetStart() const { return Start; }
    AZDLevel* GetLevel() const { return Level; }
    UAudioComponent* GetMusic() const { return Music; }
    ACameraActor* GetIntroCamera() const { return IntroCamera; }

    TSharedPtr<SZDMenu> Menu;
    TSharedPtr<SZDConsole> Console;
    // While set the HUD draws nothing.
    bool bHudHidden = false;
    TArray<FZDPopup> Popups;
    TArray<FZDBanner> Banners;
    int32 Score = 0;
    // 1 is the story floor unless the look test is built.
    int32 Sector = 1;
    int32 Pops = 0;
    int32 Combo = 0;
    float ComboTimer = 0.0f;
    // Platform-clock second at which the running hit-stop ends; 0 when none.
    double HitStopUntil = 0.0;
    // Seconds since the player died; negative while alive.
    float DeathTimer = -1.0f;
    // Seconds since the sector or the story floor was cleared; negative before.
    float ClearTimer = -1.0f;
    bool bTitleMenu = false;
    bool bLookTest = false;
    bool bFloorOne = false;
    bool bFloorComplete = false;
    // Seconds into the story-floor intro; negative when no intro runs.
    float IntroTimer = -1.0f;
    FString CenterText;
    float CenterTextAge = 0.0f;
    float CenterTextDuration = 0.0f;
    FString NoticeText;
    // 99: long expired before anything sets it.
    float NoticeAge = 99.0f;
    FString LockdownTitle;
    FString LockdownSubtitle;
    float LockdownAge = 99.0f;
    // Wake-up screen glitch left, in seconds.
    float GlitchTimer = 0.0f;
    // Current viewpoint of the look-shot tour; -1 when the tour is off.
    int32 LookShotIndex = -1;
    float LookShotTimer = 0.0f;
    bool bLookShotTaken = false;

private:
    // Spawns and builds the level once, for whichever of BeginPlay and the start choice comes first.
    void BuildLevel();
    void StartIntro();
    void BeginIntroView();
    void EndIntro();
    void TickIntro(float Dt);
    void TickLookShots(float Dt);
    // Opens the current level again; what must survive lives in the game instance.
    void ReloadLevel();
    AZDCharacter* GetPlayerCharacter() const;
    APlayerController* GetFirstPlayer() const;

    UPROPERTY()
    TObjectPtr<APlayerStart> Start;

    UPROPERTY()
    TObjectPtr<AZDLevel> Level;

    UPROPERTY(Instanced)
    TObjectPtr<UAudioComponent> Music;

    UPROPERTY()
    TObjectPtr<ACameraActor> IntroCamera;
};
