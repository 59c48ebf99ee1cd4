/*
 * Pins down the exact numeric behaviour of the color and box types. The color tests cover the sRGB
 * curve in both directions, clamping and rounding to bytes, memory layout, HSV, and the hex and
 * text forms. The box tests grow boxes from points, then check containment, overlap, distance and
 * transforms, with a shorter set for the 2D box. Some comparisons are exact on purpose, because
 * byte round trips and edge rules must hold without a tolerance.
 */
#include "MathTestsCommon.h"

#include <cstring>
#include <limits>

TEST(CoreMathColor, SRGBRoundTripIsExactForEveryByte)
{
    // The counter is an int because a uint8 would wrap from 255 to 0 and never end the loop.
    for (int Value = 0; Value < 256; ++Value)
    {
        const uint8 Byte = uint8(Value);
        const uint8 Other = uint8(255 - Value);
        // The channels get different values, so swapped channels show up for most inputs. Alpha
        // also runs through the full range.
        const FColor Original(Byte, Other, uint8(Value / 2), Byte);
        const FLinearColor Linear(Original);
        ASSERT_EQ(Linear.ToFColor(true), Original) << "byte " << Value;
        ASSERT_EQ(FLinearColor::FromSRGBColor(Original).ToFColorSRGB(), Original);
        // Without the curve the bytes are taken as linear; that round trip is exact too.
        ASSERT_EQ(Original.ReinterpretAsLinear().ToFColor(false), Original);
    }
}

TEST(CoreMathColor, DecodingFollowsTheStandardCurve)
{
    EXPECT_EQ(FLinearColor(FColor(128, 128, 128)).R, 0.215860501f);
    EXPECT_NEAR(FLinearColor(FColor(128, 128, 128)).R, 0.2158605f, 1e-7f);
    EXPECT_EQ(FLinearColor(FColor(255, 255, 255)).G, 1.0f);
    EXPECT_EQ(FLinearColor(FColor(0, 0, 0)).B, 0.0f);
    // The linear toe: 10 / 255 is below 0.04045.
    EXPECT_NEAR(FLinearColor(FColor(10, 0, 0)).R, 10.0 / 255.0 / 12.92, 1e-9);
    // 11 / 255 is about 0.0431 and so just above the threshold, which makes it the first byte on
    // the power part of the curve.
    EXPECT_NEAR(FLinearColor(FColor(11, 0, 0)).R, std::pow((11.0 / 255.0 + 0.055) / 1.055, 2.4), 1e-9);
    // Alpha does not go through the curve: 128 becomes 128 / 255 and not 0.2158.
    EXPECT_EQ(FLinearColor(FColor(0, 0, 0, 128)).A, 128.0f / 255.0f);
    EXPECT_EQ(FLinearColor(FColor(0, 0, 0, 255)).A, 1.0f);
    for (int Value = 1; Value < 256; ++Value)
    {
        // The table must rise strictly. If two bytes decoded to the same value, encoding could not
        // tell them apart and the exact round trip would fail.
        ASSERT_GT(FLinearColor::sRGBToLinearTable[Value], FLinearColor::sRGBToLinearTable[Value - 1]);
    }
}

TEST(CoreMathColor, EncodingClampsAndRounds)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    // Out-of-range channels clamp to 255 and 0, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(FLinearColor(2.0f, -1.0f, 0.5f, 0.5f).ToFColor(false), FColor(255, 0, 128, 128));
    EXPECT_EQ(FLinearColor(0.2158605f, 1.5f, -0.2f, 0.25f).ToFColor(true), FColor(128, 255, 0, 64));
    // NaN fails ordinary comparisons, so its result depends on how the clamp is written. The
    // expected outcome is 255, not 0.
    EXPECT_EQ(FLinearColor(NaN, 0, 0, 1).ToFColor(true).R, 255);
    // To the nearest step.
    EXPECT_EQ(FLinearColor(0.6f / 255.0f, 1.4f / 255.0f, 1.6f / 255.0f, 1).ToFColor(false), FColor(1, 1, 2, 255));
}

TEST(CoreMathColor, FColorLaysOutBytesAsBGRA)
{
    const FColor Color(0x11, 0x22, 0x33, 0x44);
    uint8 Bytes[4];
    static_assert(sizeof(FColor) == 4);
    // Copies the raw memory, because the channel accessors would not reveal the byte order. The
    // four distinct values make each position recognizable.
    std::memcpy(Bytes, &Color, 4);
    EXPECT_EQ(Bytes[0], 0x33);
    EXPECT_EQ(Bytes[1], 0x22);
    EXPECT_EQ(Bytes[2], 0x11);
    EXPECT_EQ(Bytes[3], 0x44);
    // With blue in the lowest byte and alpha in the highest, this equals the four bytes above read
    // as one little-endian integer.
    EXPECT_EQ(Color.ToPackedARGB(), 0x44112233u);
    EXPECT_EQ(Color.ToPackedRGBA(), 0x11223344u);
    EXPECT_EQ(Color.DWColor(), 0x44112233u);
    EXPECT_EQ(FColor(0x44112233u), Color);
    EXPECT_EQ(Color.WithAlpha(7), FColor(0x11, 0x22, 0x33, 7));
    EXPECT_EQ(FColor::Orange, FColor(243, 156, 18));
    EXPECT_EQ(FColor::Black.A, 255);
    EXPECT_EQ(FColor::Transparent.A, 0);
    EXPECT_EQ(GetTypeHash(Color), 0x44112233u);
}

TEST(CoreMathColor, HSVConversionsRoundTripAndTakeTheShortWay)
{
    struct FCase
    {
        // The full circle is 256 steps, not 255: 64 is exactly 90 degrees, which gives (0.5, 1,
        // 0), and 128 is 180 degrees, cyan.
        uint8 Hue;
        FLinearColor Expected;
    };
    const FCase Cases[] = {
        {0, FLinearColor(1, 0, 0)},
        {64, FLinearColor(0.5f, 1, 0)},
        {128, FLinearColor(0, 1, 1)},
        {192, FLinearColor(0.5f, 0, 1)},
    };
    for (const FCase& Case : Cases)
    {
        // The cast to int makes the failure message show a number, since a uint8 would be printed
        // as a character.
        EXPECT_TRUE(FLinearColor::MakeFromHSV8(Case.Hue, 255, 255).Equals(Case.Expected, 1e-6f)) << int(Case.Hue);
    }
    // Without saturation the hue has no effect, and the next line shows the same for a value of
    // zero.
    EXPECT_TRUE(FLinearColor::MakeFromHSV8(77, 0, 255).Equals(FLinearColor::White, 1e-6f));
    EXPECT_TRUE(FLinearColor::MakeFromHSV8(77, 200, 0).Equals(FLinearColor::Black, 1e-6f));

    const FLinearColor Colors[] = {FLinearColor(0.2f, 0.4f, 0.9f, 0.3f), FLinearColor(0.9f, 0.1f, 0.1f),
                                   FLinearColor(0.3f, 0.8f, 0.2f), FLinearColor(0.5f, 0.5f, 0.5f),
                                   FLinearColor(0.7f, 0.0f, 0.6f)};
    for (const FLinearColor& Color : Colors)
    {
        EXPECT_TRUE(Color.LinearRGBToHSV().HSVToLinearRGB().Equals(Color, 1e-6f));
    }
    // The HSV result reuses the color's channels, with the hue in R in degrees. Blue lies at 240.
    EXPECT_NEAR(FLinearColor(0, 0, 1).LinearRGBToHSV().R, 240.0f, 1e-4f);

    // Red (0 degrees) to magenta (300 degrees) goes backwards through 330.
    const FLinearColor Between = FLinearColor::LerpUsingHSV(FLinearColor(1, 0, 0), FLinearColor(1, 0, 1), 0.5f);
    EXPECT_NEAR(Between.LinearRGBToHSV().R, 330.0f, 1e-3f);
    EXPECT_TRUE(FLinearColor::LerpUsingHSV(FLinearColor(1, 0, 0, 0), FLinearColor(0, 1, 0, 1), 1.0f)
                    .Equals(FLinearColor(0, 1, 0, 1), 1e-6f));

    // A fixed seed makes the random sequence repeatable for the checks below.
    ZDSeedRand(1);
    const FLinearColor Random = FLinearColor::MakeRandomColor();
    EXPECT_EQ(Random.GetMax(), 1.0f);
    // The next number depends on how many were drawn since seeding, so this breaks if
    // MakeRandomColor starts to use more or fewer of them.
    EXPECT_EQ(rand(), 18467);
}

TEST(CoreMathColor, LinearColorArithmeticAndHelpers)
{
    const FLinearColor A(0.2f, 0.4f, 0.6f, 1.0f);
    const FLinearColor B(0.6f, 0.0f, 0.2f, 0.0f);
    EXPECT_TRUE(FMath::Lerp(A, B, 0.5f).Equals(FLinearColor(0.4f, 0.2f, 0.4f, 0.5f), 1e-6f));
    EXPECT_TRUE((A * 2.0f).Equals(FLinearColor(0.4f, 0.8f, 1.2f, 2.0f)));
    EXPECT_TRUE((2.0f * A - A).Equals(A));
    EXPECT_TRUE((A / 2.0f).Equals(FLinearColor(0.1f, 0.2f, 0.3f, 0.5f)));
    EXPECT_EQ(A.CopyWithNewOpacity(0.25f).A, 0.25f);
    EXPECT_EQ(FLinearColor(2, -1, 0.5f, 3).GetClamped(), FLinearColor(1, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(FLinearColor(1, 1, 1).GetLuminance(), 1.0f);
    EXPECT_TRUE(FLinearColor(0.001f, 0.002f, 0.0f).IsAlmostBlack());
    EXPECT_FALSE(FLinearColor(0.01f, 0.0f, 0.0f).IsAlmostBlack());
    // The grey level is a weighted sum: 0.2 * 0.3 + 0.4 * 0.59 + 0.6 * 0.11 = 0.362. Alpha keeps
    // its value of 1.
    EXPECT_TRUE(A.Desaturate(1.0f).Equals(FLinearColor(0.362f, 0.362f, 0.362f, 1.0f), 1e-6f));

    // A speed of zero means jumping straight to the target, not standing still.
    EXPECT_EQ(FMath::CInterpTo(A, B, 0.1f, 0.0f), B);
    // Time step times speed is 10 here and must be limited to 1, or the result would overshoot B.
    // In the next line it is 0.25 * 2 = 0.5, so halfway.
    EXPECT_TRUE(FMath::CInterpTo(A, B, 10.0f, 1.0f).Equals(B, 1e-6f));
    EXPECT_TRUE(FMath::CInterpTo(A, B, 0.25f, 2.0f).Equals(FMath::Lerp(A, B, 0.5f), 1e-6f));
}

TEST(CoreMathBox, AccumulatesAndAnswersContainment)
{
    FBox Box(ForceInit);
    EXPECT_FALSE(Box.IsValid);
    Box += FVector(1, 2, 3);
    EXPECT_TRUE(Box.IsValid);
    // The first point has to set both corners. Growing from corners left at zero would give a
    // minimum of (0, 0, 0).
    EXPECT_EQ(Box.Min, FVector(1, 2, 3));
    Box += FVector(-1, 5, 0);
    EXPECT_EQ(Box.Min, FVector(-1, 2, 0));
    EXPECT_EQ(Box.Max, FVector(1, 5, 3));

    FBox Empty;
    Empty += FBox();
    // Adding an invalid box adds nothing, so the target stays invalid and the origin does not slip
    // in.
    EXPECT_FALSE(Empty.IsValid);
    Empty += Box;
    EXPECT_EQ(Empty, Box);
    EXPECT_TRUE(Empty.IsValid);

    const FBox Unit(FVector(0, 0, 0), FVector(10, 10, 10));
    EXPECT_TRUE(Unit.IsInside(FVector(5, 5, 5)));
    // IsInside leaves out the faces and IsInsideOrOn includes them, so x = 10 separates the two.
    EXPECT_FALSE(Unit.IsInside(FVector(10, 5, 5)));
    EXPECT_TRUE(Unit.IsInsideOrOn(FVector(10, 5, 5)));
    EXPECT_FALSE(Unit.IsInsideOrOn(FVector(10.001, 5, 5)));
    EXPECT_TRUE(Unit.IsInsideXY(FVector(5, 5, 500)));

    const FBox Touching(FVector(10, 0, 0), FVector(20, 10, 10));
    const FBox Apart(FVector(10.5, 0, 0), FVector(20, 10, 10));
    // Sharing only the face at x = 10 already counts as an intersection.
    EXPECT_TRUE(Unit.Intersect(Touching));
    EXPECT_FALSE(Unit.Intersect(Apart));
    EXPECT_EQ(Unit.Overlap(FBox(FVector(5, -5, 2), FVector(15, 5, 8))), FBox(FVector(5, 0, 2), FVector(10, 5, 8)));
    EXPECT_FALSE(Unit.Overlap(Apart).IsValid);

    EXPECT_EQ(Unit.GetCenter(), FVector(5, 5, 5));
    EXPECT_EQ(Unit.GetExtent(), FVector(5, 5, 5));
    EXPECT_EQ(Unit.GetSize(), FVector(10, 10, 10));
    FVector Center, Extent;
    FBox(FVector(-2, 0, 4), FVector(2, 6, 8)).GetCenterAndExtents(Center, Extent);
    EXPECT_EQ(Center, FVector(0, 3, 6));
    EXPECT_EQ(Extent, FVector(2, 3, 2));
    EXPECT_EQ(Unit.ExpandBy(1), FBox(FVector(-1, -1, -1), FVector(11, 11, 11)));
    EXPECT_EQ(Unit.ShiftBy(FVector(1, 2, 3)), FBox(FVector(1, 2, 3), FVector(11, 12, 13)));
    EXPECT_EQ(FBox::BuildAABB(FVector(5, 5, 5), FVector(1, 2, 3)), FBox(FVector(4, 3, 2), FVector(6, 7, 8)));
    EXPECT_EQ(Unit.GetClosestPointTo(FVector(-5, 5, 20)), FVector(0, 5, 10));
    // Only the part outside the box counts: 3 along X, nothing along Y and 4 along Z, so 9 + 16 =
    // 25.
    EXPECT_EQ(Unit.ComputeSquaredDistanceToPoint(FVector(-3, 5, 14)), 25.0);
    EXPECT_EQ(Unit.ComputeSquaredDistanceToPoint(FVector(3, 5, 4)), 0.0);

    // Neither point is a full minimum or maximum, so the box must pick its corners component by
    // component.
    const FVector Corners[] = {FVector(3, -1, 2), FVector(-4, 6, 0)};
    EXPECT_EQ(FBox(Corners, 2), FBox(FVector(-4, -1, 0), FVector(3, 6, 2)));
}

TEST(CoreMathBox, TransformBoundsTheMovedCorners)
{
    const FBox Box(FVector(0, 0, 0), FVector(10, 20, 30));
    // Scale is applied first, then rotation, then translation. Y runs from 0 to 20 and turns into
    // -20 to 0 on X, which the offset of 100 moves to 80 to 100.
    const FTransform Turn(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 1, 1));
    const FBox Moved = Box.TransformBy(Turn);
    // X scaled by 2 then turned onto +Y; Y turned onto -X.
    EXPECT_TRUE(VectorsNear(Moved.Min, FVector(80, 0, 0), 1e-9));
    EXPECT_TRUE(VectorsNear(Moved.Max, FVector(100, 20, 30), 1e-9));
    EXPECT_TRUE(Moved.IsValid);

    const FTransform Tilted(FRotator(30, 40, 50), FVector(1, 2, 3), FVector(1, 2, 3));
    const FBox Bounds = Box.TransformBy(Tilted);
    FBox FromCorners;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // Each of the three low bits selects the far side on one axis, so corner 5 (binary 101) is
        // (10, 0, 30).
        FromCorners += Tilted.TransformPosition(FVector((Corner & 1) ? 10 : 0, (Corner & 2) ? 20 : 0, (Corner & 4) ? 30 : 0));
    }
    EXPECT_TRUE(Bounds.Equals(FromCorners, 1e-9));
    // The bounds of a tilted box are larger than the box, so transforming back does not restore
    // it. Only containment of the center can be expected.
    EXPECT_TRUE(Bounds.InverseTransformBy(Tilted).IsInsideOrOn(Box.GetCenter()));
    EXPECT_TRUE(Box.TransformBy(FTransform::Identity).Equals(Box, 0.0));
    EXPECT_FALSE(FBox().TransformBy(Tilted).IsValid);
}

TEST(CoreMathBox, Box2DMatchesTheThreeDimensionalRules)
{
    FBox2D Box;
    Box += FVector2D(2, 3);
    Box += FVector2D(-1, 7);
    EXPECT_TRUE(Box.bIsValid);
    EXPECT_EQ(Box.Min, FVector2D(-1, 3));
    EXPECT_EQ(Box.Max, FVector2D(2, 7));
    EXPECT_EQ(Box.GetArea(), 12.0);
    EXPECT_TRUE(Box.IsInside(FVector2D(0, 5)));
    EXPECT_FALSE(Box.IsInside(FVector2D(2, 5)));
    // Touching in the single corner point (2, 7) is enough to intersect, while a gap of 0.5 along
    // X is not.
    EXPECT_TRUE(Box.Intersect(FBox2D(FVector2D(2, 7), FVector2D(4, 9))));
    EXPECT_FALSE(Box.Intersect(FBox2D(FVector2D(2.5, 7), FVector2D(4, 9))));
    EXPECT_EQ(Box.GetClosestPointTo(FVector2D(5, 0)), FVector2D(2, 3));
    EXPECT_EQ(Box.ComputeSquaredDistanceToPoint(FVector2D(5, 7)), 9.0);
}

TEST(CoreMathColor, HexAndTextForms)
{
    EXPECT_EQ(FColor::FromHex(FString(TEXT("#FF8000"))), FColor(255, 128, 0, 255));
    EXPECT_EQ(FColor::FromHex(FString(TEXT("11223344"))), FColor(0x11, 0x22, 0x33, 0x44));
    // In the three-digit form each digit is doubled: f becomes ff, 0 becomes 00 and a becomes aa,
    // which is 170. Alpha is then 255.
    EXPECT_EQ(FColor::FromHex(FString(TEXT("#f0a"))), FColor(255, 0, 170, 255));
    // An unsupported length gives zero in all channels, alpha included, unlike a parsed black,
    // whose alpha would be 255.
    EXPECT_EQ(FColor::FromHex(FString(TEXT("12345"))), FColor(0, 0, 0, 0));
    EXPECT_EQ(FColor::FromHex(FString()), FColor(0, 0, 0, 0));
    const FColor Color(1, 171, 255, 16);
    // Equals respects case by default, so this also fixes the upper-case digits. The 1 is padded
    // to 01, and alpha comes last.
    EXPECT_TRUE(Color.ToHex().Equals(FString(TEXT("01ABFF10"))));
    EXPECT_EQ(FColor::FromHex(Color.ToHex()), Color);
    EXPECT_EQ(Color.ToString(), FString(TEXT("(R=1,G=171,B=255,A=16)")));
    EXPECT_EQ(FLinearColor(1, 0.5f, 0, 1).ToString(), FString(TEXT("(R=1.000000,G=0.500000,B=0.000000,A=1.000000)")));
    EXPECT_EQ(FVector(1, -2.5, 3).ToString(), FString(TEXT("X=1.000 Y=-2.500 Z=3.000")));
    EXPECT_EQ(FVector2D(0.25, 4).ToString(), FString(TEXT("X=0.250 Y=4.000")));
    EXPECT_EQ(FIntVector(1, -2, 3).ToString(), FString(TEXT("X=1 Y=-2 Z=3")));
    EXPECT_EQ(FRotator(10, 20, 30).ToString(), FString(TEXT("P=10.000000 Y=20.000000 R=30.000000")));
    EXPECT_EQ(FBox(FVector(0, 0, 0), FVector(1, 1, 1)).ToString(),
              FString(TEXT("IsValid=true, Min=(X=0.000 Y=0.000 Z=0.000), Max=(X=1.000 Y=1.000 Z=1.000)")));
}
