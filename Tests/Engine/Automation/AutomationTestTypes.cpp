/*
 * Supplies a pawn whose key presses can be counted and a scratch folder for test files. The game
 * mode spawns the pawn; its input setup binds two actions to counters, and its client restart
 * installs the key mapping that triggers them. Both steps share one set of input objects, created
 * by whichever runs first. The folder lives as long as its FScratchDir object.
 */
#include "AutomationTestTypes.h"

#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

void AAutomationTestPawn::CreateInputObjects()
{
    // Keeps the first set of objects. New ones on a second call would leave the bindings and the
    // installed mapping pointing at different actions.
    if (Mapping)
    {
        return;
    }
    Mapping = NewObject<UInputMappingContext>(this);
    JumpAction = NewObject<UInputAction>(this);
    FireAction = NewObject<UInputAction>(this);
    Mapping->MapKey(JumpAction, EKeys::SpaceBar);
    Mapping->MapKey(FireAction, EKeys::LeftMouseButton);
}

void AAutomationTestPawn::PawnClientRestart()
{
    Super::PawnClientRestart();
    CreateInputObjects();
    APlayerController* PC = GetController<APlayerController>();
    if (UEnhancedInputLocalPlayerSubsystem* Subsystem =
            ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC ? PC->GetLocalPlayer() : nullptr))
    {
        // Cleared first, so after a restart this mapping is the only one in effect.
        Subsystem->ClearAllMappings();
        Subsystem->AddMappingContext(Mapping, 0);
    }
}

void AAutomationTestPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    CreateInputObjects();
    UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent);
    if (!Input)
    {
        return;
    }
    // This order fixes the meaning of the counter indices: 0 is Started, 1 Triggered, 2 Completed.
    const ETriggerEvent Events[] = {ETriggerEvent::Started, ETriggerEvent::Triggered, ETriggerEvent::Completed};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Input->BindActionValueLambda(JumpAction, Events[Index], [this, Index](const FInputActionValue&) { ++JumpCounts[Index]; });
        Input->BindActionValueLambda(FireAction, Events[Index], [this, Index](const FInputActionValue&) { ++FireCounts[Index]; });
    }
}

AAutomationTestGameMode::AAutomationTestGameMode()
{
    DefaultPawnClass = AAutomationTestPawn::StaticClass();
}

FScratchDir::FScratchDir()
{
    std::error_code Ignored;
    std::filesystem::path Base = std::filesystem::temp_directory_path(Ignored);
    std::string Template = ((Base.empty() ? std::filesystem::path("/tmp") : Base) / "zd-automation-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder, so Template must be
    // writable. On failure Root stays empty and the destructor removes nothing.
    if (::mkdtemp(Template.data()))
    {
        Root = FString(Template) + TEXT("/");
    }
}

FScratchDir::~FScratchDir()
{
    if (!Root.IsEmpty())
    {
        std::error_code Ignored;
        std::filesystem::remove_all(std::filesystem::path(Root.ToUtf8()), Ignored);
    }
}

FString FScratchDir::File(const TCHAR* Name) const
{
    // Root ends in a slash, so joining the strings is enough.
    return Root + Name;
}

FString FScratchDir::WriteFile(const TCHAR* Name, const FString& Contents) const
{
    const FString Path = File(Name);
    // The stream closes on return, so the caller can open the file straight away. Existing
    // contents are replaced.
    std::ofstream Stream(Path.ToUtf8(), std::ios::binary | std::ios::trunc);
    Stream << Contents.ToUtf8();
    return Path;
}

FString FScratchDir::ReadFile(const FString& Path)
{
    std::ifstream Stream(Path.ToUtf8(), std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return FString(std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()));
}
