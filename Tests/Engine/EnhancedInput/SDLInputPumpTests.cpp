// The SDL pump: events of a real SDL window (the offscreen driver when there is no display)
// become the same queued events as injected ones and reach the pawn.
#include "Engine/Engine.h"
#include "GameFramework/PlayerController.h"
#include "Harness/EngineTestHarness.h"
#include "Input/InputRouter.h"
#include "InputTestTypes.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace
{
// Declines every event, so it only observes and never keeps input from the pawn.
class RecordingUI : public IInputUIHandler
{
public:
    TArray<FQueuedInputEvent> Seen;
    bool HandleInputEvent(const FQueuedInputEvent& Event) override
    {
        Seen.Add(Event);
        return false;
    }
};

// Tests push events into SDL's own queue and let a harness frame carry them through the router to
// the UI and the pawn. SDL_PushEvent copies the event, so the local structs can go out of scope
// before that frame runs.
class SDLInputPump : public testing::Test
{
protected:
    FEngineTestHarness Harness;
    SDL_Window* Window = nullptr;
    RecordingUI UI;

    void SetUp() override
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        {
            // SDL picks its video driver during initialisation, so the hint has no effect if it is
            // set later.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Window = SDL_CreateWindow("input", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
        ASSERT_NE(Window, nullptr) << SDL_GetError();
        ASSERT_TRUE(Harness.StartMap(TEXT("Main"), AInputTestGameMode::StaticClass()));
        FInputRouter::Get().SetNativeWindow(Window);
        FInputRouter::Get().SetUIHandler(&UI);
        // Creating the window and starting the map can leave events of their own in the queue.
        // They are dropped so that the exact counts and indices in the tests hold.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override
    {
        // The router gives up both pointers before the window is destroyed and before the UI
        // member goes away.
        FInputRouter::Get().SetUIHandler(nullptr);
        FInputRouter::Get().SetNativeWindow(nullptr);
        // Still null when SetUp stopped before creating the window, since gtest runs TearDown
        // after a failed SetUp.
        if (Window)
        {
            SDL_DestroyWindow(Window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    AInputTestPawn* Pawn() const { return Cast<AInputTestPawn>(Harness.GetPlayerPawn()); }

    void PushKey(Uint32 Type, SDL_Keycode Sym, SDL_Scancode Scancode, bool bRepeat = false)
    {
        SDL_Event Event{};
        Event.type = Type;
        Event.key.windowID = SDL_GetWindowID(Window);
        // SDL stores press or release twice, in the type and in the state; deriving one from the
        // other keeps them consistent.
        Event.key.state = Type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Event.key.repeat = bRepeat ? 1 : 0;
        Event.key.keysym.sym = Sym;
        Event.key.keysym.scancode = Scancode;
        SDL_PushEvent(&Event);
    }
};
}

TEST_F(SDLInputPump, WindowEventsReachThePawnAndTheUIAsQueuedEvents)
{
    PushKey(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
    PushKey(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, true);
    PushKey(SDL_KEYDOWN, SDLK_F13, SDL_SCANCODE_F13); // no name in the key table: no event

    SDL_Event Text{};
    Text.type = SDL_TEXTINPUT;
    // UTF-8 for "w" and U+00E9: three bytes but two characters, so one text event becomes two
    // queued ones.
    std::strcpy(Text.text.text, "w\xC3\xA9");
    SDL_PushEvent(&Text);

    SDL_Event Motion{};
    Motion.type = SDL_MOUSEMOTION;
    Motion.motion.x = 30;
    Motion.motion.y = 40;
    Motion.motion.xrel = 20;
    Motion.motion.yrel = -4;
    SDL_PushEvent(&Motion);

    SDL_Event Wheel{};
    Wheel.type = SDL_MOUSEWHEEL;
    Wheel.wheel.y = 1;
    // Flipped means the sign is reversed, so a y of 1 has to arrive as -1.
    Wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&Wheel);

    Harness.StepFrames(1);

    // W, its repeat, two characters, the motion and the wheel.
    ASSERT_EQ(UI.Seen.Num(), 6);
    EXPECT_EQ(UI.Seen[0].Key, EKeys::W);
    // The key event carries the upper-case letter although no Shift is down; the typed case comes
    // with the text event, checked below as 'w'.
    EXPECT_EQ(UI.Seen[0].CharacterCode, uint32('W'));
    EXPECT_TRUE(UI.Seen[1].bIsRepeat);
    EXPECT_EQ(UI.Seen[2].CharacterCode, uint32('w'));
    EXPECT_EQ(UI.Seen[3].CharacterCode, 0xE9u);
    EXPECT_EQ(UI.Seen[4].Delta, FVector2D(20.0, -4.0));
    EXPECT_EQ(UI.Seen[5].WheelDelta, -1.0f);

    EXPECT_EQ(Pawn()->LastValue(TEXT("Move"), ETriggerEvent::Triggered).Get<FVector2D>(), FVector2D(0.0, 1.0));
    // The comparison is exact, so the products are formed in float and then widened. Computing
    // them in double would give slightly different numbers.
    EXPECT_EQ(Pawn()->LastValue(TEXT("Look"), ETriggerEvent::Triggered).Get<FVector2D>(),
              FVector2D(double(20.0f * 0.07f), double(-4.0f * 0.07f)));
    EXPECT_EQ(Pawn()->LastValue(TEXT("Wheel"), ETriggerEvent::Triggered).Get<float>(), -1.0f);
}

TEST_F(SDLInputPump, FocusLossReleasesWhatIsHeldAndQuitEndsTheRun)
{
    PushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
    SDL_Event Button{};
    Button.type = SDL_MOUSEBUTTONDOWN;
    Button.button.button = SDL_BUTTON_LEFT;
    Button.button.state = SDL_PRESSED;
    SDL_PushEvent(&Button);
    Harness.StepFrames(2);
    ASSERT_EQ(Pawn()->Count(TEXT("Jump"), ETriggerEvent::Started), 1);
    ASSERT_EQ(Pawn()->Count(TEXT("Fire"), ETriggerEvent::Started), 1);

    // No release has been pushed for space or the left button, so the focus loss alone must
    // complete both actions.
    SDL_Event Focus{};
    Focus.type = SDL_WINDOWEVENT;
    Focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Focus.window.windowID = SDL_GetWindowID(Window);
    SDL_PushEvent(&Focus);
    // SDL's own release after the focus loss is not a second release.
    PushKey(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
    Harness.StepFrames(1);
    EXPECT_EQ(Pawn()->Count(TEXT("Jump"), ETriggerEvent::Completed), 1);
    EXPECT_EQ(Pawn()->Count(TEXT("Fire"), ETriggerEvent::Completed), 1);
    EXPECT_FALSE(FInputRouter::Get().IsKeyDown(EKeys::SpaceBar));
    // Counted from the UI's log, because a duplicate release would not show in the pawn's
    // Completed count.
    int32 SpaceUps = 0;
    for (const FQueuedInputEvent& Event : UI.Seen)
    {
        SpaceUps += Event.Kind == EInputEventKind::KeyUp && Event.Key == EKeys::SpaceBar ? 1 : 0;
    }
    EXPECT_EQ(SpaceUps, 1);

    SDL_Event Quit{};
    Quit.type = SDL_QUIT;
    SDL_PushEvent(&Quit);
    Harness.StepFrames(1);
    EXPECT_TRUE(Harness.IsQuitRequested());
}
