#pragma once

// Whether a widget is drawn, takes space and is hit by the cursor.
#include "CoreTypes.h"

struct EVisibility
{
    // Drawn, takes space, hit by the cursor.
    static const EVisibility Visible;
    // Not drawn, takes no space.
    static const EVisibility Collapsed;
    // Not drawn, takes space.
    static const EVisibility Hidden;
    // Drawn; neither it nor its children are hit.
    static const EVisibility HitTestInvisible;
    // Drawn; it is not hit, its children may be.
    static const EVisibility SelfHitTestInvisible;
    // As an arrangement filter: every child that takes space, hidden ones too.
    static const EVisibility All;

    constexpr EVisibility() : Value(VIS_Visible | VIS_SelfHitTestVisible | VIS_ChildrenHitTestVisible) {}

    bool operator==(const EVisibility& Other) const { return Value == Other.Value; }

    bool IsVisible() const { return (Value & VIS_Visible) != 0; }
    bool IsHitTestVisible() const { return (Value & VIS_SelfHitTestVisible) != 0; }
    bool AreChildrenHitTestVisible() const { return (Value & VIS_ChildrenHitTestVisible) != 0; }
    bool TakesSpace() const { return Value != VIS_Collapsed; }

private:
    enum Private : uint8
    {
        VIS_Visible = 1 << 0,
        VIS_SelfHitTestVisible = 1 << 1,
        VIS_ChildrenHitTestVisible = 1 << 2,
        VIS_Collapsed = 1 << 3,
        VIS_Hidden = 0,
    };

    constexpr explicit EVisibility(uint8 InValue) : Value(InValue) {}

    uint8 Value;
};

// Constant-initialised, so widgets built during static initialisation can use them.
inline constexpr EVisibility EVisibility::Visible = EVisibility(VIS_Visible | VIS_SelfHitTestVisible | VIS_ChildrenHitTestVisible);
inline constexpr EVisibility EVisibility::Collapsed = EVisibility(VIS_Collapsed);
inline constexpr EVisibility EVisibility::Hidden = EVisibility(VIS_Hidden);
inline constexpr EVisibility EVisibility::HitTestInvisible = EVisibility(VIS_Visible);
inline constexpr EVisibility EVisibility::SelfHitTestInvisible = EVisibility(VIS_Visible | VIS_ChildrenHitTestVisible);
inline constexpr EVisibility EVisibility::All = EVisibility(VIS_Visible | VIS_SelfHitTestVisible | VIS_ChildrenHitTestVisible | VIS_Collapsed);
