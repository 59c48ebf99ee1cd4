#pragma once

// The one stable table between SDL's keyboard and mouse codes and FKey. Letters follow the
// keycode, so a rebound letter is the letter printed on the key whatever the layout; every
// other key follows the scancode (its position), so digits, Tilde (the key left of 1) and
// punctuation stay where they are on any layout. A code the table cannot name gives
// EKeys::Invalid, and the event pump should then send no key event at all.
//
// The arguments are SDL_Keycode, SDL_Scancode and SDL_BUTTON_* values passed as int32, so
// callers need not include SDL to use the table.
#include "CoreMinimal.h"
#include "InputCoreTypes.h"

struct FSDLKeyMap
{
    static FKey FromKeyboard(int32 SDLKeycode, int32 SDLScancode);
    static FKey FromMouseButton(int32 SDLButton);

    // The reverse, for tests and synthetic input: 0 (SDL's unknown code) when the key has no
    // such code. ToKeycode gives the keycode of the US layout.
    static int32 ToScancode(const FKey& Key);
    static int32 ToKeycode(const FKey& Key);
    static int32 ToMouseButton(const FKey& Key);
};
