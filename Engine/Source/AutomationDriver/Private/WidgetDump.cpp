/*
 * Turns the widget tree of the Slate application into JSON and writes it to a file. FDumpWriter
 * walks each viewport widget depth first, storing one finished JSON object per widget in Entries,
 * and then puts the header and the joined entries together. The walk has to come before the
 * header, because it finds the focused id that the header prints. BuildJson picks the running
 * application or an empty document, and Write encodes the result as UTF-8.
 */
#include "Automation/WidgetDump.h"

#include "AutomationJson.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Children.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/Text/STextBlock.h"

#include <string>
#include <vector>

namespace
{
using namespace ZDAutomationJson;

// Geometry is whole pixels give or take; slider values and the DPI scale are finer.
constexpr int32 FineDecimals = 4;

// Compared value by value; a visibility that equals none of the five named ones is printed as
// Other.
const char* VisibilityName(const EVisibility& Visibility)
{
    if (Visibility == EVisibility::Visible)
    {
        return "Visible";
    }
    if (Visibility == EVisibility::Collapsed)
    {
        return "Collapsed";
    }
    if (Visibility == EVisibility::Hidden)
    {
        return "Hidden";
    }
    if (Visibility == EVisibility::HitTestInvisible)
    {
        return "HitTestInvisible";
    }
    return Visibility == EVisibility::SelfHitTestInvisible ? "SelfHitTestInvisible" : "Other";
}

const char* CheckStateName(ECheckBoxState State)
{
    switch (State)
    {
    case ECheckBoxState::Checked: return "Checked";
    case ECheckBoxState::Unchecked: return "Unchecked";
    case ECheckBoxState::Undetermined: return "Undetermined";
    }
    // Reached only by a value outside the three enumerators.
    return "Undetermined";
}

// Starts with a comma, so the object must already hold a field; Visit opens each entry with the id
// for that reason. The name is written unescaped and must be plain text.
void AppendField(std::string& Out, const char* Name)
{
    Out += ", \"";
    Out += Name;
    Out += "\": ";
}

// Good for one Write call: Entries is never cleared, so a second call would list the widgets
// twice. It holds the application by reference and must not outlive it.
class FDumpWriter
{
public:
    explicit FDumpWriter(const FSlateApplication& InApp) : App(InApp) {}

    std::string Write()
    {
        for (const TSharedRef<SWidget>& Root : App.GetViewportWidgets())
        {
            // Roots have no parent (-1) and count as having an enabled one, so their own state
            // decides.
            Visit(Root, -1, 0, true);
        }
        std::string Out = "{\n  \"viewport\": {\"width\": ";
        AppendNumber(Out, App.GetViewportSize().X);
        Out += ", \"height\": ";
        AppendNumber(Out, App.GetViewportSize().Y);
        Out += ", \"dpiScale\": ";
        AppendNumber(Out, double(App.GetDPIScale()), FineDecimals);
        Out += "},\n  \"frame\": " + std::to_string(App.GetFrameNumber());
        Out += ",\n  \"cursor\": [";
        AppendNumber(Out, App.GetCursorPos().X);
        Out += ", ";
        AppendNumber(Out, App.GetCursorPos().Y);
        // Still -1 if the walk met no widget with keyboard focus.
        Out += "],\n  \"focused\": " + std::to_string(FocusedId);
        Out += ",\n  \"gameViewportFocused\": ";
        AppendBool(Out, App.IsGameViewportFocused());
        Out += ",\n  \"widgets\": [";
        for (size_t Index = 0; Index < Entries.size(); ++Index)
        {
            // The comma goes before each entry but the first, so none trails the last one, which
            // JSON would not allow.
            Out += Index == 0 ? "\n    " : ",\n    ";
            Out += Entries[Index];
        }
        // With no widgets the bracket closes on the same line, giving an empty list.
        Out += Entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
        return Out;
    }

private:
    void Visit(const TSharedRef<SWidget>& Widget, int32 ParentId, int32 Depth, bool bParentEnabled)
    {
        // The id is the index this entry will get in Entries. That holds because the entry is
        // pushed before any child is visited: a root is 0, its first child 1, that child's child
        // 2, and the root's second child 3.
        const int32 Id = int32(Entries.size());
        // Handed down through the recursion, so one disabled ancestor makes its whole subtree read
        // as disabled.
        const bool bEnabled = bParentEnabled && Widget->IsEnabled();
        const bool bFocused = Widget->HasKeyboardFocus();
        if (bFocused)
        {
            // Should several widgets report focus, the last one visited is kept.
            FocusedId = Id;
        }
        const FSlateRect Rect = Widget->GetCachedGeometry().GetLayoutBoundingRect();
        std::string Entry = "{\"id\": " + std::to_string(Id) + ", \"parent\": " + std::to_string(ParentId) +
                            ", \"depth\": " + std::to_string(Depth);
        AppendField(Entry, "type");
        AppendString(Entry, Widget->GetTypeAsString());
        AppendField(Entry, "x");
        AppendNumber(Entry, Rect.Left);
        AppendField(Entry, "y");
        AppendNumber(Entry, Rect.Top);
        AppendField(Entry, "width");
        // The rectangle holds edges, so the size is their difference: left 100 and right 340 give
        // a width of 240.
        AppendNumber(Entry, Rect.Right - Rect.Left);
        AppendField(Entry, "height");
        AppendNumber(Entry, Rect.Bottom - Rect.Top);
        AppendField(Entry, "visibility");
        AppendString(Entry, FString(VisibilityName(Widget->GetVisibility())));
        AppendField(Entry, "painted");
        // Compared with the application's current frame number, the same one the header prints as
        // "frame".
        AppendBool(Entry, Widget->WasPaintedInFrame(App.GetFrameNumber()));
        AppendField(Entry, "enabled");
        AppendBool(Entry, bEnabled);
        AppendField(Entry, "hovered");
        AppendBool(Entry, Widget->IsHovered());
        AppendField(Entry, "focused");
        AppendBool(Entry, bFocused);
        AppendDetails(Entry, *Widget);
        Entry += '}';
        // Must stay ahead of the loop over the children, or the ids would no longer match the
        // positions in the list.
        Entries.push_back(MoveTemp(Entry));

        // A widget may return no child list at all, which makes it a leaf.
        if (FChildren* Children = Widget->GetChildren())
        {
            for (int32 Index = 0; Index < Children->Num(); ++Index)
            {
                const TSharedRef<SWidget> Child = Children->GetChildAt(Index);
                // Empty slots hold the shared null widget; it is skipped without using up an id.
                if (Child != SNullWidget::NullWidget)
                {
                    Visit(Child, Id, Depth + 1, bEnabled);
                }
            }
        }
    }

    static void AppendDetails(std::string& Entry, const SWidget& Widget)
    {
        // The casts match derived classes too, and the first match wins. A widget of another type
        // adds no fields.
        if (const STextBlock* Text = dynamic_cast<const STextBlock*>(&Widget))
        {
            AppendField(Entry, "text");
            AppendString(Entry, Text->GetText().ToString());
        }
        else if (const SEditableTextBox* Box = dynamic_cast<const SEditableTextBox*>(&Widget))
        {
            AppendField(Entry, "text");
            AppendString(Entry, Box->GetText().ToString());
            AppendField(Entry, "hint");
            AppendString(Entry, Box->GetHintText().ToString());
        }
        else if (const SCheckBox* Check = dynamic_cast<const SCheckBox*>(&Widget))
        {
            AppendField(Entry, "checked");
            AppendString(Entry, FString(CheckStateName(Check->GetCheckedState())));
        }
        else if (const SSlider* Slider = dynamic_cast<const SSlider*>(&Widget))
        {
            AppendField(Entry, "value");
            AppendNumber(Entry, double(Slider->GetValue()), FineDecimals);
            AppendField(Entry, "min");
            AppendNumber(Entry, double(Slider->GetMinValue()), FineDecimals);
            AppendField(Entry, "max");
            AppendNumber(Entry, double(Slider->GetMaxValue()), FineDecimals);
        }
    }

    const FSlateApplication& App;
    // One complete JSON object per widget, with the widget's id as its index.
    std::vector<std::string> Entries;
    int32 FocusedId = -1;
};
}

FString FWidgetDump::BuildJson(const FSlateApplication& App)
{
    return FString(FDumpWriter(App).Write());
}

FString FWidgetDump::BuildJson()
{
    if (FSlateApplication::IsInitialized())
    {
        return BuildJson(FSlateApplication::Get());
    }
    // Leaves out "frame", "cursor" and "gameViewportFocused", so a reader has to take a null
    // viewport as the sign that they are absent.
    return FString(TEXT("{\n  \"viewport\": null,\n  \"focused\": -1,\n  \"widgets\": []\n}\n"));
}

bool FWidgetDump::Write(const FString& Filename)
{
    return WriteFile(Filename, BuildJson().ToUtf8());
}
