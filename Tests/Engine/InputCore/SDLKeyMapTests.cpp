/*
 * Checks the translation between SDL's key and button codes and the engine's FKey values in both
 * directions. One test walks the engine's key list and converts each key to its codes and back,
 * while the others feed fixed SDL codes in, including pairs a non-US layout produces and codes
 * with no matching key. FromKeyboard takes both the keycode and the scancode because neither is
 * enough alone: letters follow the layout, digits the position.
 */
#include "SDLKeyMap.h"

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_scancode.h>

#include <gtest/gtest.h>

TEST(FSDLKeyMap, LettersDigitsAndMouseButtonsRoundTrip)
{
    TArray<FKey> Keys;
    EKeys::GetAllKeys(Keys);
    int32 Keyboard = 0;
    int32 Mouse = 0;
    for (const FKey& Key : Keys)
    {
        // Zero means "no code", so keys without a scancode skip the body. Mouse buttons use the
        // same convention below.
        if (const int32 Scancode = FSDLKeyMap::ToScancode(Key))
        {
            ++Keyboard;
            EXPECT_EQ(FSDLKeyMap::FromKeyboard(FSDLKeyMap::ToKeycode(Key), Scancode), Key) << Key.ToString().ToUtf8();
        }
        if (const int32 Button = FSDLKeyMap::ToMouseButton(Key))
        {
            ++Mouse;
            EXPECT_EQ(FSDLKeyMap::FromMouseButton(Button), Key) << Key.ToString().ToUtf8();
        }
    }
    EXPECT_EQ(Mouse, 5);
    // Every keyboard key of the table except the axes and mouse keys has a code.
    EXPECT_GE(Keyboard, 26 + 10 + 12 + 8);
}

TEST(FSDLKeyMap, TheGamesKeysComeFromTheirSDLCodes)
{
    const struct
    {
        SDL_Keycode Keycode;
        SDL_Scancode Scancode;
        // A reference, so each row points at the EKeys constant instead of copying it.
        const FKey& Key;
    } Cases[] = {
        {SDLK_w, SDL_SCANCODE_W, EKeys::W},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, EKeys::SpaceBar},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, EKeys::LeftShift},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, EKeys::LeftControl},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, EKeys::Escape},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, EKeys::Tilde},
        {SDLK_1, SDL_SCANCODE_1, EKeys::One},
        {SDLK_5, SDL_SCANCODE_5, EKeys::Five},
        {SDLK_UP, SDL_SCANCODE_UP, EKeys::Up},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, EKeys::Down},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, EKeys::Enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, EKeys::Enter},
    };
    // Return and keypad Enter both give Enter, so code to key is many-to-one and a code need not
    // survive a round trip.
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FSDLKeyMap::FromKeyboard(Case.Keycode, Case.Scancode), Case.Key) << Case.Key.ToString().ToUtf8();
    }
    EXPECT_EQ(FSDLKeyMap::FromMouseButton(SDL_BUTTON_LEFT), EKeys::LeftMouseButton);
    EXPECT_EQ(FSDLKeyMap::FromMouseButton(SDL_BUTTON_RIGHT), EKeys::RightMouseButton);
    EXPECT_EQ(FSDLKeyMap::FromMouseButton(SDL_BUTTON_MIDDLE), EKeys::MiddleMouseButton);
    EXPECT_EQ(FSDLKeyMap::FromMouseButton(SDL_BUTTON_X1), EKeys::ThumbMouseButton);
    EXPECT_EQ(FSDLKeyMap::FromMouseButton(SDL_BUTTON_X2), EKeys::ThumbMouseButton2);
}

TEST(FSDLKeyMap, LayoutsMoveLettersButNotDigitsOrTilde)
{
    // AZERTY: the key at the Q position types 'a'; the digit row types punctuation.
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(SDLK_a, SDL_SCANCODE_Q), EKeys::A);
    // Here the scancode must win: going by the keycode alone would lose the digit.
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(SDLK_AMPERSAND, SDL_SCANCODE_1), EKeys::One);
    // German: the key left of 1 types '^' but is still the console key.
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(SDLK_CARET, SDL_SCANCODE_GRAVE), EKeys::Tilde);
    // Cyrillic: a letter position typing a non-Latin letter keeps its position's letter.
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(0x0446, SDL_SCANCODE_W), EKeys::W);
    // Dvorak: the Q position types an apostrophe.
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(SDLK_QUOTE, SDL_SCANCODE_Q), EKeys::Apostrophe);
}

TEST(FSDLKeyMap, CodesTheTableCannotNameGiveNoKey)
{
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), EKeys::Invalid);
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP), EKeys::Invalid);
    EXPECT_EQ(FSDLKeyMap::FromKeyboard(SDLK_F13, SDL_SCANCODE_F13), EKeys::Invalid);
    // SDL numbers its named buttons 1 to 5, so 9 lies outside them.
    EXPECT_EQ(FSDLKeyMap::FromMouseButton(9), EKeys::Invalid);
    EXPECT_EQ(FSDLKeyMap::ToScancode(EKeys::Mouse2D), 0);
    EXPECT_EQ(FSDLKeyMap::ToMouseButton(EKeys::SpaceBar), 0);
}
