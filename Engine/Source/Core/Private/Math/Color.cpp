/*
 * Converts colours between linear floats, 8-bit channels, hue/saturation/value and text. Float
 * colours become bytes through ToFColor, which clamps, optionally applies the sRGB curve and
 * rounds; the lookup table serves the opposite direction, indexed by the encoded byte. HSV values
 * travel in an ordinary FLinearColor, with hue in degrees in R, saturation in G and value in B, so
 * callers must keep track of which form they hold. Blending and the random colours are built on
 * the HSV conversions.
 */
#include "Math/UnrealMath.h"


// Each entry is the double-precision curve rounded once to float.
const float FLinearColor::sRGBToLinearTable[256] = {
    0.0f, 0.000303526991f, 0.000607053982f, 0.000910580973f, 0.00121410796f, 0.00151763496f,
    0.00182116195f, 0.00212468882f, 0.00242821593f, 0.0027317428f, 0.00303526991f, 0.00334653584f,
    0.00367650739f, 0.00402471703f, 0.00439144205f, 0.00477695325f, 0.00518151652f, 0.00560539169f,
    0.00604883302f, 0.00651209056f, 0.00699541019f, 0.00749903219f, 0.00802319311f, 0.00856812578f,
    0.00913405884f, 0.00972121768f, 0.010329823f, 0.0109600937f, 0.0116122449f, 0.012286488f,
    0.0129830325f, 0.0137020834f, 0.0144438436f, 0.0152085144f, 0.0159962941f, 0.0168073755f,
    0.0176419541f, 0.01850022f, 0.0193823613f, 0.0202885624f, 0.0212190095f, 0.0221738853f,
    0.0231533665f, 0.0241576321f, 0.0251868591f, 0.0262412224f, 0.0273208916f, 0.02842604f,
    0.0295568351f, 0.0307134446f, 0.0318960324f, 0.0331047662f, 0.0343398079f, 0.0356013142f,
    0.0368894488f, 0.0382043719f, 0.0395462364f, 0.0409151986f, 0.0423114114f, 0.043735031f,
    0.045186203f, 0.0466650873f, 0.0481718257f, 0.0497065671f, 0.0512694567f, 0.0528606474f,
    0.054480277f, 0.0561284907f, 0.0578054301f, 0.0595112368f, 0.0612460524f, 0.0630100146f,
    0.064803265f, 0.0666259378f, 0.0684781671f, 0.0703600943f, 0.0722718537f, 0.0742135718f,
    0.0761853829f, 0.078187421f, 0.0802198201f, 0.0822827071f, 0.0843762085f, 0.0865004584f,
    0.0886555836f, 0.0908417106f, 0.0930589661f, 0.0953074694f, 0.097587347f, 0.0998987257f,
    0.102241732f, 0.104616486f, 0.107023105f, 0.10946171f, 0.111932427f, 0.114435375f,
    0.116970666f, 0.119538426f, 0.122138776f, 0.124771819f, 0.127437681f, 0.130136475f,
    0.13286832f, 0.135633335f, 0.138431609f, 0.141263291f, 0.144128472f, 0.147027269f,
    0.149959788f, 0.152926147f, 0.155926466f, 0.158960834f, 0.162029371f, 0.165132195f,
    0.168269396f, 0.171441108f, 0.174647406f, 0.177888423f, 0.18116425f, 0.18447499f,
    0.187820777f, 0.191201687f, 0.194617838f, 0.198069319f, 0.20155625f, 0.205078736f,
    0.208636865f, 0.212230757f, 0.215860501f, 0.219526201f, 0.223227963f, 0.226965874f,
    0.230740055f, 0.23455058f, 0.238397568f, 0.242281124f, 0.246201321f, 0.25015828f,
    0.254152089f, 0.258182853f, 0.262250662f, 0.266355604f, 0.270497799f, 0.274677306f,
    0.278894275f, 0.283148736f, 0.287440836f, 0.291770637f, 0.296138257f, 0.300543785f,
    0.304987311f, 0.309468925f, 0.313988715f, 0.318546772f, 0.323143214f, 0.327778101f,
    0.332451522f, 0.337163627f, 0.341914415f, 0.346704066f, 0.351532608f, 0.356400132f,
    0.361306787f, 0.366252601f, 0.371237695f, 0.376262128f, 0.38132602f, 0.386429429f,
    0.391572475f, 0.396755219f, 0.401977777f, 0.407240212f, 0.412542611f, 0.417885065f,
    0.423267663f, 0.428690493f, 0.434153646f, 0.439657182f, 0.445201188f, 0.450785786f,
    0.456411034f, 0.462076992f, 0.467783809f, 0.473531485f, 0.479320168f, 0.48514995f,
    0.491020858f, 0.496932983f, 0.502886474f, 0.50888133f, 0.514917672f, 0.520995557f,
    0.527115107f, 0.533276379f, 0.539479494f, 0.545724452f, 0.55201143f, 0.558340371f,
    0.564711511f, 0.571124852f, 0.577580452f, 0.584078431f, 0.590618849f, 0.597201765f,
    0.603827357f, 0.610495567f, 0.617206573f, 0.623960376f, 0.630757153f, 0.637596846f,
    0.644479692f, 0.651405632f, 0.658374846f, 0.665387273f, 0.672443151f, 0.679542482f,
    0.686685324f, 0.693871737f, 0.701101899f, 0.708375752f, 0.715693474f, 0.723055124f,
    0.730460763f, 0.73791039f, 0.745404184f, 0.752942204f, 0.760524511f, 0.768151164f,
    0.775822222f, 0.783537805f, 0.791297913f, 0.799102724f, 0.806952238f, 0.814846575f,
    0.822785735f, 0.830769897f, 0.838799f, 0.846873224f, 0.854992628f, 0.863157213f,
    0.871367097f, 0.8796224f, 0.887923121f, 0.896269381f, 0.904661179f, 0.913098633f,
    0.921581864f, 0.930110872f, 0.938685715f, 0.947306514f, 0.955973327f, 0.964686275f,
    0.973445296f, 0.982250571f, 0.991102099f, 1.0f,
};

namespace
{
// The sRGB transfer curve: a straight segment near black, where a pure power curve would be too
// steep, then a scaled 1/2.4 power. An input of 1 gives 1.055 - 0.055 = 1, and 0.5 gives about
// 0.735, which quantises to 188.
float EncodeSRGB(float Linear)
{
    return Linear <= 0.0031308f ? Linear * 12.92f : FMath::Pow(Linear, 1.0f / 2.4f) * 1.055f - 0.055f;
}

// Adding 0.5 before the floor rounds to nearest, so 0.5 becomes 128. The clamp must precede the
// cast to uint8: 1.2 gives 306, which would otherwise wrap to 50.
uint8 QuantizeChannel(float Value)
{
    return uint8(FMath::Clamp(FMath::FloorToInt(Value * 255.0f + 0.5f), 0, 255));
}
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
    float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
    float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
    float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
    // Alpha skips the sRGB curve below and is stored linearly whatever bSRGB says.
    const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
    if (bSRGB)
    {
        FloatR = EncodeSRGB(FloatR);
        FloatG = EncodeSRGB(FloatG);
        FloatB = EncodeSRGB(FloatB);
    }
    return FColor(QuantizeChannel(FloatR), QuantizeChannel(FloatG), QuantizeChannel(FloatB), QuantizeChannel(FloatA));
}

FColor FLinearColor::ToFColorSRGB() const
{
    return ToFColor(true);
}

FColor FLinearColor::QuantizeRound() const
{
    return ToFColor(false);
}

// Alpha passes through unchanged. Greys, black included, have no dominant channel and get hue 0,
// which also avoids dividing by a zero range.
FLinearColor FLinearColor::LinearRGBToHSV() const
{
    const float RGBMin = FMath::Min3(R, G, B);
    const float RGBMax = FMath::Max3(R, G, B);
    const float RGBRange = RGBMax - RGBMin;

    float Hue = 0.0f;
    if (RGBMax != RGBMin)
    {
        if (RGBMax == R)
        {
            // Between magenta and red, G - B is negative, so 360 is added before the wrap: (1, 0,
            // 0.5) gives -30 + 360 = 330, while (1, 0.5, 0) gives 390, wrapped to 30.
            Hue = FMath::Fmod((((G - B) / RGBRange) * 60.0f) + 360.0f, 360.0f);
        }
        else if (RGBMax == G)
        {
            Hue = (((B - R) / RGBRange) * 60.0f) + 120.0f;
        }
        else
        {
            Hue = (((R - G) / RGBRange) * 60.0f) + 240.0f;
        }
    }
    const float Saturation = RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax;
    return FLinearColor(Hue, Saturation, RGBMax, A);
}

// The hue's 60-degree sector picks which of V, p = V(1 - S), q = V(1 - fS), t = V(1 - (1 - f)S)
// goes to R, G and B.
FLinearColor FLinearColor::HSVToLinearRGB() const
{
    const float Hue = R;
    const float Saturation = G;
    const float Value = B;

    const float HDiv60 = Hue / 60.0f;
    const float HDiv60Floor = FMath::FloorToFloat(HDiv60);
    const float HDiv60Fraction = HDiv60 - HDiv60Floor;

    const float RGBValues[4] = {
        Value,
        Value * (1.0f - Saturation),
        Value * (1.0f - (HDiv60Fraction * Saturation)),
        Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
    };
    // Rows are sectors, columns are R, G and B, and entries index RGBValues. Hue 90 with full
    // saturation and value is sector 1 with fraction 0.5, so row {2, 0, 1} gives (0.5, 1, 0).
    static constexpr int32 RGBSwizzle[6][3] = {
        {0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2},
    };
    // The extra + 6 and % 6 are needed because a C++ remainder keeps the sign of a negative hue:
    // -30 has floor -1, which maps to sector 5, the same as 330. A hue of 360 maps back to sector
    // 0.
    const int32 SwizzleIndex = ((int32(HDiv60Floor) % 6) + 6) % 6;

    return FLinearColor(RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]],
                        RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}

// Hue is divided by 256 because it is cyclic: 255 gives about 358.6 degrees rather than repeating
// 0. Saturation and value divide by 255 so that a full byte reaches exactly 1.
FLinearColor FLinearColor::MakeFromHSV8(uint8 H, uint8 S, uint8 V)
{
    return FLinearColor(float(H) * 360.0f / 256.0f, float(S) / 255.0f, float(V) / 255.0f).HSVToLinearRGB();
}

FLinearColor FLinearColor::MakeRandomColor()
{
    const uint8 Hue = uint8(FMath::FRand() * 255.0f);
    return MakeFromHSV8(Hue, 255, 255);
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress)
{
    const FLinearColor FromHSV = From.LinearRGBToHSV();
    const FLinearColor ToHSV = To.LinearRGBToHSV();

    float FromHue = FromHSV.R;
    float ToHue = ToHSV.R;
    // Takes the shorter way round the hue circle by lifting the smaller hue a full turn. From 350
    // to 10 becomes 350 to 370, so the midpoint is 360, wrapped to 0, rather than 180.
    if (FMath::Abs(FromHue - ToHue) > 180.0f)
    {
        if (ToHue > FromHue)
        {
            FromHue += 360.0f;
        }
        else
        {
            ToHue += 360.0f;
        }
    }

    float NewHue = FMath::Lerp(FromHue, ToHue, Progress);
    NewHue = FMath::Fmod(NewHue, 360.0f);
    // Fmod keeps the sign of its argument, so a Progress outside 0 to 1 can leave a negative hue
    // here.
    if (NewHue < 0.0f)
    {
        NewHue += 360.0f;
    }
    const float NewSaturation = FMath::Lerp(FromHSV.G, ToHSV.G, Progress);
    const float NewValue = FMath::Lerp(FromHSV.B, ToHSV.B, Progress);
    FLinearColor Interpolated = FLinearColor(NewHue, NewSaturation, NewValue).HSVToLinearRGB();
    // The HSV colour was built without the inputs' alpha, so alpha is blended separately.
    Interpolated.A = FMath::Lerp(From.A, To.A, Progress);
    return Interpolated;
}

FColor FColor::MakeRandomColor()
{
    return FLinearColor::MakeRandomColor().ToFColor(true);
}

FString FLinearColor::ToString() const
{
    return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
}

FString FColor::ToString() const
{
    return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A);
}

// Eight uppercase digits in R, G, B, A order without a leading '#', a form FromHex reads back
// exactly.
FString FColor::ToHex() const
{
    return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A);
}

namespace
{
// A hex digit's value; anything else counts as 0.
uint8 HexNibble(TCHAR Char)
{
    if (Char >= u'0' && Char <= u'9')
    {
        return uint8(Char - u'0');
    }
    if (Char >= u'a' && Char <= u'f')
    {
        return uint8(Char - u'a' + 10);
    }
    if (Char >= u'A' && Char <= u'F')
    {
        return uint8(Char - u'A' + 10);
    }
    return 0;
}
}

// Accepts RGB, RGBA, RRGGBB or RRGGBBAA with an optional '#'; forms without alpha become opaque.
// Length alone decides acceptance, so a bad digit does not reject the string, and other lengths
// give the zero colour.
FColor FColor::FromHex(const FString& HexString)
{
    const int32 Start = (!HexString.IsEmpty() && HexString[0] == u'#') ? 1 : 0;
    const int32 Length = HexString.Len() - Start;
    const auto Nibble = [&HexString, Start](int32 Index) { return HexNibble(HexString[Start + Index]); };
    // Multiplying by 17 repeats the digit: F becomes 15 * 17 = 255 and 8 becomes 136, the same as
    // 88 in the long form.
    const auto Short = [&Nibble](int32 Index) { return uint8(Nibble(Index) * 17); };
    const auto Byte = [&Nibble](int32 Index) { return uint8(Nibble(Index) * 16 + Nibble(Index + 1)); };

    switch (Length)
    {
    case 3:
        return FColor(Short(0), Short(1), Short(2), 255);
    case 4:
        return FColor(Short(0), Short(1), Short(2), Short(3));
    case 6:
        return FColor(Byte(0), Byte(2), Byte(4), 255);
    case 8:
        return FColor(Byte(0), Byte(2), Byte(4), Byte(6));
    default:
        return FColor(ForceInit);
    }
}
