/*
 * Supplies the one shared placeholder that stands in an empty slot: it has no size, draws nothing
 * and does not tick.
 */
#include "Widgets/SNullWidget.h"

#include "Widgets/SLeafWidget.h"

namespace
{
class SNullWidgetContent : public SLeafWidget
{
public:
    SNullWidgetContent()
    {
        SetVisibility(EVisibility::SelfHitTestInvisible);
        SetCanTick(false);
    }

protected:
    FVector2D ComputeDesiredSize(float) const override { return FVector2D::ZeroVector; }
    int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&,
                  bool) const override
    {
        // Returning the layer unchanged means the placeholder uses up no layer.
        return LayerId;
    }
};
}

// Early, so that slots built by other globals can already hold it.
TSharedRef<SWidget> SNullWidget::NullWidget __attribute__((init_priority(210))) = MakeShared<SNullWidgetContent>();
