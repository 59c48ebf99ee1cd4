#include "ZDMenu.h"

#include "Input/Events.h"
#include "Input/Reply.h"

void SZDMenu::Construct(const FArguments& InArgs)
{
    GameMode = InArgs._GameMode;
    bTitleMode = InArgs._bTitleMode;
}

FReply SZDMenu::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    return FReply::Unhandled();
}

FReply SZDMenu::OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    return FReply::Unhandled();
}
