/*
 * Collects input events in arrival order until the router takes them as one batch. The typed push
 * methods build an event through MakeEvent, fill in only the fields their kind uses, and hand it
 * to Push, the one place that adds to the shared list. Text is split into code points first, so
 * each character becomes its own event.
 */
#include "Input/InputEventQueue.h"

namespace
{
FQueuedInputEvent MakeEvent(EInputEventKind Kind, const FKey& Key = FKey())
{
    FQueuedInputEvent Event;
    Event.Kind = Kind;
    Event.Key = Key;
    return Event;
}
}

FInputEventQueue& FInputEventQueue::Get()
{
    static FInputEventQueue Queue;
    return Queue;
}

void FInputEventQueue::Push(const FQueuedInputEvent& Event)
{
    // Character, move and wheel events carry no key, so only key and button events are dropped
    // when the key is invalid.
    const bool bNeedsKey = Event.Kind == EInputEventKind::KeyDown || Event.Kind == EInputEventKind::KeyUp ||
                           Event.Kind == EInputEventKind::MouseButtonDown || Event.Kind == EInputEventKind::MouseButtonUp;
    if (bNeedsKey && !Event.Key.IsValid())
    {
        return;
    }
    Events.Add(Event);
}

void FInputEventQueue::PushKeyDown(const FKey& Key, bool bIsRepeat)
{
    FQueuedInputEvent Event = MakeEvent(EInputEventKind::KeyDown, Key);
    Event.bIsRepeat = bIsRepeat;
    Push(Event);
}

void FInputEventQueue::PushKeyUp(const FKey& Key)
{
    Push(MakeEvent(EInputEventKind::KeyUp, Key));
}

void FInputEventQueue::PushText(const FString& Text)
{
    const TCHAR* Chars = *Text;
    const int32 Length = Text.Len();
    for (int32 Index = 0; Index < Length; ++Index)
    {
        uint32 CodePoint = uint32(Chars[Index]);
        const bool bHighSurrogate = CodePoint >= 0xD800 && CodePoint < 0xDC00;
        // A surrogate pair is joined into one code point: 0xD83D 0xDE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. An unpaired half is pushed as it stands.
        if (bHighSurrogate && Index + 1 < Length && uint32(Chars[Index + 1]) >= 0xDC00 && uint32(Chars[Index + 1]) < 0xE000)
        {
            CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (uint32(Chars[Index + 1]) - 0xDC00);
            ++Index;
        }
        PushChar(CodePoint);
    }
}

void FInputEventQueue::PushChar(uint32 CodePoint)
{
    FQueuedInputEvent Event = MakeEvent(EInputEventKind::Char);
    Event.CharacterCode = CodePoint;
    Push(Event);
}

void FInputEventQueue::PushMouseMoveRelative(const FVector2D& Counts)
{
    FQueuedInputEvent Event = MakeEvent(EInputEventKind::MouseMove);
    // The flag marks which half of the move is known; the router works out the cursor position
    // from it.
    Event.bHasDelta = true;
    Event.Delta = Counts;
    Push(Event);
}

void FInputEventQueue::PushMouseMoveAbsolute(const FVector2D& Position)
{
    FQueuedInputEvent Event = MakeEvent(EInputEventKind::MouseMove);
    Event.bHasPosition = true;
    Event.Position = Position;
    Push(Event);
}

void FInputEventQueue::PushMouseButtonDown(const FKey& Button)
{
    Push(MakeEvent(EInputEventKind::MouseButtonDown, Button));
}

void FInputEventQueue::PushMouseButtonUp(const FKey& Button)
{
    Push(MakeEvent(EInputEventKind::MouseButtonUp, Button));
}

void FInputEventQueue::PushMouseWheel(float Notches)
{
    FQueuedInputEvent Event = MakeEvent(EInputEventKind::MouseWheel);
    Event.WheelDelta = Notches;
    Push(Event);
}

TArray<FQueuedInputEvent> FInputEventQueue::TakeAll()
{
    // The list is moved out and left empty, so events pushed while the caller walks the batch wait
    // for the next call.
    TArray<FQueuedInputEvent> Taken = MoveTemp(Events);
    Events.Reset();
    return Taken;
}
