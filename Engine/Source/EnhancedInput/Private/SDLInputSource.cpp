/*
 * Turns pending SDL events into queued input events and applies the mouse capture. Pump translates
 * each event and sends key and button events through PushDown and PushUp, which keep Held equal to
 * what was pressed and not yet released. That list lets a focus loss release everything at once,
 * and lets a late release from SDL be ignored. Everything depends on GetWindow: without a window
 * nothing is polled and the mouse mode is left alone.
 */
#include "SDLInputSource.h"
#include "SDLKeyMap.h"

#include <SDL.h>

namespace
{
// Drawable pixels per window point (high-DPI windows report the mouse in points).
FVector2D PixelScale(SDL_Window* Window)
{
    int WindowW = 0, WindowH = 0, PixelW = 0, PixelH = 0;
    SDL_GetWindowSize(Window, &WindowW, &WindowH);
    SDL_GL_GetDrawableSize(Window, &PixelW, &PixelH);
    // A size of zero would divide by zero or collapse the position, so the scale falls back to 1.
    // An 800x600 window with a 1600x1200 drawable gives (2, 2).
    if (WindowW <= 0 || WindowH <= 0 || PixelW <= 0 || PixelH <= 0)
    {
        return FVector2D(1.0, 1.0);
    }
    return FVector2D(double(PixelW) / double(WindowW), double(PixelH) / double(WindowH));
}

// Code points of UTF-8 text; malformed bytes are skipped.
void PushUtf8Text(FInputEventQueue& Queue, const char* Text)
{
    const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(Text);
    while (*Bytes)
    {
        const unsigned char Lead = *Bytes;
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        const int32 Length = Lead < 0x80 ? 1 : (Lead >> 5) == 0x6 ? 2 : (Lead >> 4) == 0xE ? 3 : (Lead >> 3) == 0x1E ? 4 : 0;
        if (Length == 0)
        {
            ++Bytes;
            continue;
        }
        // Keeps only the lead's payload bits. For 0xC3 0xA9 the lead gives 3, and the loop makes
        // (3 << 6) | 0x29 = 0xE9.
        uint32 CodePoint = Length == 1 ? Lead : uint32(Lead & (0x7F >> Length));
        int32 Index = 1;
        // The terminating zero is not a continuation byte, so a sequence cut off at the end stops
        // here without reading past the text.
        for (; Index < Length && (Bytes[Index] & 0xC0) == 0x80; ++Index)
        {
            CodePoint = (CodePoint << 6) | uint32(Bytes[Index] & 0x3F);
        }
        if (Index == Length)
        {
            Queue.PushChar(CodePoint);
        }
        // Only the bytes consumed are skipped, so the byte that broke a sequence is tried as the
        // start of the next one.
        Bytes += Index;
    }
}
}

void FSDLInputSource::Reset()
{
    ExplicitWindow = nullptr;
    Held.Reset();
}

SDL_Window* FSDLInputSource::GetWindow() const
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return nullptr;
    }
    // A window set by the caller wins; otherwise the one current for OpenGL on this thread is
    // used.
    return ExplicitWindow ? ExplicitWindow : SDL_GL_GetCurrentWindow();
}

FSDLInputSource::FPumpResult FSDLInputSource::Pump(FInputEventQueue& Queue)
{
    FPumpResult Result;
    SDL_Window* Window = GetWindow();
    if (!Window)
    {
        return Result;
    }
    const FVector2D Scale = PixelScale(Window);
    SDL_Event Sdl;
    while (SDL_PollEvent(&Sdl))
    {
        FQueuedInputEvent Event;
        switch (Sdl.type)
        {
        case SDL_QUIT:
            Result.bQuitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (Sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                // The key-up for anything still held may go to another window, so the releases are
                // sent now.
                ReleaseAll(Queue);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Event.Key = FSDLKeyMap::FromKeyboard(int32(Sdl.key.keysym.sym), int32(Sdl.key.keysym.scancode));
            Event.KeyCode = int32(Sdl.key.keysym.sym);
            if (Sdl.type == SDL_KEYDOWN)
            {
                Event.Kind = EInputEventKind::KeyDown;
                Event.bIsRepeat = Sdl.key.repeat != 0;
                PushDown(Queue, Event);
            }
            else
            {
                Event.Kind = EInputEventKind::KeyUp;
                PushUp(Queue, Event);
            }
            break;
        case SDL_TEXTINPUT:
            PushUtf8Text(Queue, Sdl.text.text);
            break;
        case SDL_MOUSEMOTION:
            Event.Kind = EInputEventKind::MouseMove;
            Event.bHasDelta = true;
            Event.Delta = FVector2D(double(Sdl.motion.xrel), double(Sdl.motion.yrel));
            // A captured cursor has no meaningful position.
            Event.bHasPosition = SDL_GetRelativeMouseMode() == SDL_FALSE;
            Event.Position = FVector2D(double(Sdl.motion.x) * Scale.X, double(Sdl.motion.y) * Scale.Y);
            Queue.Push(Event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Event.Key = FSDLKeyMap::FromMouseButton(int32(Sdl.button.button));
            if (Sdl.type == SDL_MOUSEBUTTONDOWN)
            {
                Event.Kind = EInputEventKind::MouseButtonDown;
                PushDown(Queue, Event);
            }
            else
            {
                Event.Kind = EInputEventKind::MouseButtonUp;
                PushUp(Queue, Event);
            }
            break;
        case SDL_MOUSEWHEEL:
        {
            // SDL reverses the sign for flipped scrolling; negating it restores one meaning, so -1
            // flipped counts as +1.
            const int32 Notches = Sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Sdl.wheel.y : Sdl.wheel.y;
            if (Notches != 0)
            {
                Queue.PushMouseWheel(float(Notches));
            }
            break;
        }
        default:
            break;
        }
    }
    return Result;
}

void FSDLInputSource::PushDown(FInputEventQueue& Queue, FQueuedInputEvent& Event)
{
    if (!Event.Key.IsValid())
    {
        return;
    }
    // Repeated key-downs are queued again but stay a single entry in Held, so one release clears
    // the key.
    Held.AddUnique(Event.Key);
    Queue.Push(Event);
}

void FSDLInputSource::PushUp(FInputEventQueue& Queue, FQueuedInputEvent& Event)
{
    // Releases after a focus loss were already sent.
    if (Held.Remove(Event.Key) > 0)
    {
        Queue.Push(Event);
    }
}

void FSDLInputSource::ReleaseAll(FInputEventQueue& Queue)
{
    for (const FKey& Key : Held)
    {
        // Buttons need their own event kind, because the UI handles them as pointer events and not
        // as keys.
        if (Key.IsMouseButton())
        {
            Queue.PushMouseButtonUp(Key);
        }
        else
        {
            Queue.PushKeyUp(Key);
        }
    }
    // Cleared only after the loop, which reads the list; from here on SDL's own releases for these
    // keys find no entry.
    Held.Reset();
}

void FSDLInputSource::SetMouseMode(bool bRelative, bool bShowCursor)
{
    if (!GetWindow())
    {
        return;
    }
    SDL_SetRelativeMouseMode(bRelative ? SDL_TRUE : SDL_FALSE);
    // Relative mode hides the cursor whatever the caller asked for.
    SDL_ShowCursor(bShowCursor && !bRelative ? SDL_ENABLE : SDL_DISABLE);
}
