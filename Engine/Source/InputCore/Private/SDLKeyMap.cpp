/*
 * Translates SDL keyboard and mouse codes into engine keys and back by searching small constant
 * tables. Letters are worked out by offset from the first letter; other keys are looked up row by
 * row, by code going in and by key going out. Where several rows share a key, the earliest row
 * decides the code that the reverse direction returns, so row order matters. The tables hold
 * addresses of the EKeys members, so they can be built before those members are, and the keys
 * themselves are read at call time.
 */
#include "SDLKeyMap.h"

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_scancode.h>

#include <cstddef>

namespace
{
// One row serves both directions: FromKeyboard matches on the scancode, ToScancode on the key.
struct FScancodeKey
{
    SDL_Scancode Scancode;
    const FKey* Key;
};

// Every key but the letters, by position.
const FScancodeKey ScancodeKeys[] = {
    {SDL_SCANCODE_0, &EKeys::Zero},
    {SDL_SCANCODE_1, &EKeys::One},
    {SDL_SCANCODE_2, &EKeys::Two},
    {SDL_SCANCODE_3, &EKeys::Three},
    {SDL_SCANCODE_4, &EKeys::Four},
    {SDL_SCANCODE_5, &EKeys::Five},
    {SDL_SCANCODE_6, &EKeys::Six},
    {SDL_SCANCODE_7, &EKeys::Seven},
    {SDL_SCANCODE_8, &EKeys::Eight},
    {SDL_SCANCODE_9, &EKeys::Nine},
    {SDL_SCANCODE_BACKSPACE, &EKeys::BackSpace},
    {SDL_SCANCODE_TAB, &EKeys::Tab},
    {SDL_SCANCODE_RETURN, &EKeys::Enter},
    {SDL_SCANCODE_RETURN2, &EKeys::Enter},
    {SDL_SCANCODE_KP_ENTER, &EKeys::Enter},
    {SDL_SCANCODE_PAUSE, &EKeys::Pause},
    {SDL_SCANCODE_CAPSLOCK, &EKeys::CapsLock},
    {SDL_SCANCODE_ESCAPE, &EKeys::Escape},
    {SDL_SCANCODE_SPACE, &EKeys::SpaceBar},
    {SDL_SCANCODE_PAGEUP, &EKeys::PageUp},
    {SDL_SCANCODE_PAGEDOWN, &EKeys::PageDown},
    {SDL_SCANCODE_END, &EKeys::End},
    {SDL_SCANCODE_HOME, &EKeys::Home},
    {SDL_SCANCODE_LEFT, &EKeys::Left},
    {SDL_SCANCODE_UP, &EKeys::Up},
    {SDL_SCANCODE_RIGHT, &EKeys::Right},
    {SDL_SCANCODE_DOWN, &EKeys::Down},
    {SDL_SCANCODE_INSERT, &EKeys::Insert},
    {SDL_SCANCODE_DELETE, &EKeys::Delete},
    {SDL_SCANCODE_KP_0, &EKeys::NumPadZero},
    {SDL_SCANCODE_KP_1, &EKeys::NumPadOne},
    {SDL_SCANCODE_KP_2, &EKeys::NumPadTwo},
    {SDL_SCANCODE_KP_3, &EKeys::NumPadThree},
    {SDL_SCANCODE_KP_4, &EKeys::NumPadFour},
    {SDL_SCANCODE_KP_5, &EKeys::NumPadFive},
    {SDL_SCANCODE_KP_6, &EKeys::NumPadSix},
    {SDL_SCANCODE_KP_7, &EKeys::NumPadSeven},
    {SDL_SCANCODE_KP_8, &EKeys::NumPadEight},
    {SDL_SCANCODE_KP_9, &EKeys::NumPadNine},
    {SDL_SCANCODE_KP_MULTIPLY, &EKeys::Multiply},
    {SDL_SCANCODE_KP_PLUS, &EKeys::Add},
    {SDL_SCANCODE_KP_MINUS, &EKeys::Subtract},
    {SDL_SCANCODE_KP_PERIOD, &EKeys::Decimal},
    {SDL_SCANCODE_KP_DIVIDE, &EKeys::Divide},
    {SDL_SCANCODE_F1, &EKeys::F1},
    {SDL_SCANCODE_F2, &EKeys::F2},
    {SDL_SCANCODE_F3, &EKeys::F3},
    {SDL_SCANCODE_F4, &EKeys::F4},
    {SDL_SCANCODE_F5, &EKeys::F5},
    {SDL_SCANCODE_F6, &EKeys::F6},
    {SDL_SCANCODE_F7, &EKeys::F7},
    {SDL_SCANCODE_F8, &EKeys::F8},
    {SDL_SCANCODE_F9, &EKeys::F9},
    {SDL_SCANCODE_F10, &EKeys::F10},
    {SDL_SCANCODE_F11, &EKeys::F11},
    {SDL_SCANCODE_F12, &EKeys::F12},
    {SDL_SCANCODE_NUMLOCKCLEAR, &EKeys::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, &EKeys::ScrollLock},
    {SDL_SCANCODE_LSHIFT, &EKeys::LeftShift},
    {SDL_SCANCODE_RSHIFT, &EKeys::RightShift},
    {SDL_SCANCODE_LCTRL, &EKeys::LeftControl},
    {SDL_SCANCODE_RCTRL, &EKeys::RightControl},
    {SDL_SCANCODE_LALT, &EKeys::LeftAlt},
    {SDL_SCANCODE_RALT, &EKeys::RightAlt},
    {SDL_SCANCODE_LGUI, &EKeys::LeftCommand},
    {SDL_SCANCODE_RGUI, &EKeys::RightCommand},
    {SDL_SCANCODE_SEMICOLON, &EKeys::Semicolon},
    {SDL_SCANCODE_EQUALS, &EKeys::Equals},
    {SDL_SCANCODE_COMMA, &EKeys::Comma},
    {SDL_SCANCODE_MINUS, &EKeys::Hyphen},
    {SDL_SCANCODE_PERIOD, &EKeys::Period},
    {SDL_SCANCODE_SLASH, &EKeys::Slash},
    {SDL_SCANCODE_GRAVE, &EKeys::Tilde},
    {SDL_SCANCODE_LEFTBRACKET, &EKeys::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, &EKeys::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, &EKeys::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, &EKeys::Apostrophe},
};

// Indexed by distance from A, so the order must stay alphabetical. SDL numbers both its letter
// keycodes and its letter scancodes without gaps, which lets one array serve both: SDLK_c - SDLK_a
// is 2, and index 2 is C.
const FKey* const LetterKeys[26] = {
    &EKeys::A, &EKeys::B, &EKeys::C, &EKeys::D, &EKeys::E, &EKeys::F, &EKeys::G, &EKeys::H, &EKeys::I,
    &EKeys::J, &EKeys::K, &EKeys::L, &EKeys::M, &EKeys::N, &EKeys::O, &EKeys::P, &EKeys::Q, &EKeys::R,
    &EKeys::S, &EKeys::T, &EKeys::U, &EKeys::V, &EKeys::W, &EKeys::X, &EKeys::Y, &EKeys::Z,
};

// Kept apart from the scancode rows because a keycode names what a key types while a scancode
// names where it sits.
struct FCharacterKey
{
    SDL_Keycode Keycode;
    const FKey* Key;
};

// The keycodes of the US layout for the keys that type a character.
const FCharacterKey CharacterKeys[] = {
    {SDLK_0, &EKeys::Zero},
    {SDLK_1, &EKeys::One},
    {SDLK_2, &EKeys::Two},
    {SDLK_3, &EKeys::Three},
    {SDLK_4, &EKeys::Four},
    {SDLK_5, &EKeys::Five},
    {SDLK_6, &EKeys::Six},
    {SDLK_7, &EKeys::Seven},
    {SDLK_8, &EKeys::Eight},
    {SDLK_9, &EKeys::Nine},
    {SDLK_BACKSPACE, &EKeys::BackSpace},
    {SDLK_TAB, &EKeys::Tab},
    {SDLK_RETURN, &EKeys::Enter},
    {SDLK_ESCAPE, &EKeys::Escape},
    {SDLK_SPACE, &EKeys::SpaceBar},
    {SDLK_DELETE, &EKeys::Delete},
    {SDLK_SEMICOLON, &EKeys::Semicolon},
    {SDLK_EQUALS, &EKeys::Equals},
    {SDLK_COMMA, &EKeys::Comma},
    {SDLK_MINUS, &EKeys::Hyphen},
    {SDLK_PERIOD, &EKeys::Period},
    {SDLK_SLASH, &EKeys::Slash},
    {SDLK_BACKQUOTE, &EKeys::Tilde},
    {SDLK_LEFTBRACKET, &EKeys::LeftBracket},
    {SDLK_BACKSLASH, &EKeys::Backslash},
    {SDLK_RIGHTBRACKET, &EKeys::RightBracket},
    {SDLK_QUOTE, &EKeys::Apostrophe},
};

// The first entry of a table that matches, or null.
template <typename EntryType, std::size_t Count, typename PredicateType>
const EntryType* FindEntry(const EntryType (&Table)[Count], PredicateType Predicate)
{
    // Bound by reference, because the address handed back must point into the table and not at a
    // loop copy.
    for (const EntryType& Entry : Table)
    {
        if (Predicate(Entry))
        {
            // Stopping at the first match settles duplicates. Enter has three scancode rows, and a
            // search by key stops at SDL_SCANCODE_RETURN because it is listed first.
            return &Entry;
        }
    }
    return nullptr;
}

// Null tells FromKeyboard that the keycode is none of the listed characters, so it can fall back
// to the position.
const FKey* FindCharacterKey(int32 Keycode)
{
    const FCharacterKey* Entry = FindEntry(CharacterKeys, [Keycode](const FCharacterKey& E) { return E.Keycode == Keycode; });
    return Entry ? Entry->Key : nullptr;
}

struct FMouseButtonKey
{
    int32 Button;
    const FKey* Key;
};

const FMouseButtonKey MouseButtonKeys[] = {
    {SDL_BUTTON_LEFT, &EKeys::LeftMouseButton},
    {SDL_BUTTON_MIDDLE, &EKeys::MiddleMouseButton},
    {SDL_BUTTON_RIGHT, &EKeys::RightMouseButton},
    {SDL_BUTTON_X1, &EKeys::ThumbMouseButton},
    {SDL_BUTTON_X2, &EKeys::ThumbMouseButton2},
};

// Gives 0 to 25, or INDEX_NONE for a key that is not a letter. Both reverse lookups ask this
// first, since letters have no rows in the other tables.
int32 LetterIndexOf(const FKey& Key)
{
    for (int32 Index = 0; Index < 26; ++Index)
    {
        if (*LetterKeys[Index] == Key)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}
}

// Tries the typed letter, then a letter position, then the remaining positions. The order matters:
// on a French layout the key at the semicolon position types M, and must give M before its
// scancode is looked at.
FKey FSDLKeyMap::FromKeyboard(int32 SDLKeycode, int32 SDLScancode)
{
    // On a French layout the key at the Q position sends SDLK_a, so the result is A.
    if (SDLKeycode >= SDLK_a && SDLKeycode <= SDLK_z)
    {
        return *LetterKeys[SDLKeycode - SDLK_a];
    }
    // Here the key sits where a US letter does but does not type a to z. On a French layout the M
    // position types a comma, which gives Comma.
    if (SDLScancode >= SDL_SCANCODE_A && SDLScancode <= SDL_SCANCODE_Z)
    {
        // A letter position that types punctuation on this layout is that punctuation key;
        // one that types no Latin character (Cyrillic, Greek...) keeps its position's letter.
        if (const FKey* Punctuation = FindCharacterKey(SDLKeycode))
        {
            return *Punctuation;
        }
        // A Cyrillic keycode matches neither the letter range nor a character row, so the key at
        // the A position gives A.
        return *LetterKeys[SDLScancode - SDL_SCANCODE_A];
    }
    // The keycode plays no part from here on: the digit key that types an ampersand on a French
    // layout still gives One.
    const FScancodeKey* Entry = FindEntry(ScancodeKeys, [SDLScancode](const FScancodeKey& E) { return E.Scancode == SDLScancode; });
    return Entry ? *Entry->Key : EKeys::Invalid;
}

FKey FSDLKeyMap::FromMouseButton(int32 SDLButton)
{
    const FMouseButtonKey* Entry = FindEntry(MouseButtonKeys, [SDLButton](const FMouseButtonKey& E) { return E.Button == SDLButton; });
    return Entry ? *Entry->Key : EKeys::Invalid;
}

// Inverts the position lookup, so it names the US position of a letter whatever layout is active.
int32 FSDLKeyMap::ToScancode(const FKey& Key)
{
    const int32 Letter = LetterIndexOf(Key);
    if (Letter != INDEX_NONE)
    {
        // SDL_SCANCODE_A is 4, so C, at index 2, gives 6.
        return SDL_SCANCODE_A + Letter;
    }
    const FScancodeKey* Entry = FindEntry(ScancodeKeys, [&Key](const FScancodeKey& E) { return *E.Key == Key; });
    return Entry ? Entry->Scancode : SDL_SCANCODE_UNKNOWN;
}

// Character rows are tried before the scancode conversion, because that conversion would give Zero
// a keycode other than SDLK_0.
int32 FSDLKeyMap::ToKeycode(const FKey& Key)
{
    const int32 Letter = LetterIndexOf(Key);
    if (Letter != INDEX_NONE)
    {
        return SDLK_a + Letter;
    }
    if (const FCharacterKey* Entry = FindEntry(CharacterKeys, [&Key](const FCharacterKey& E) { return *E.Key == Key; }))
    {
        return Entry->Keycode;
    }
    // Keys that type nothing have keycodes derived from their scancode.
    const int32 Scancode = ToScancode(Key);
    // The macro sets a high bit on the scancode: F1 is 0x3A and becomes 0x4000003A. Unknown is
    // handled first, or 0 would turn into 0x40000000 and no longer read as unknown.
    return Scancode == SDL_SCANCODE_UNKNOWN ? SDLK_UNKNOWN : SDL_SCANCODE_TO_KEYCODE(Scancode);
}

// SDL numbers its buttons from 1, so 0 cannot be mistaken for a button.
int32 FSDLKeyMap::ToMouseButton(const FKey& Key)
{
    const FMouseButtonKey* Entry = FindEntry(MouseButtonKeys, [&Key](const FMouseButtonKey& E) { return *E.Key == Key; });
    return Entry ? Entry->Button : 0;
}
