/*
 * Builds a perspective camera from a location, angles and field of view, and projects world points
 * to pixels with it. A point first becomes an offset from the camera, then clip coordinates, then
 * a screen position. The matrices work on camera-relative points, so they carry no camera
 * translation and callers must go through ToRelative first.
 */
#include "Renderer/ViewTransform.h"

namespace
{
constexpr double DegToRad = 3.14159265358979323846 / 180.0;
}

FViewTransform FViewTransform::Make(const double Location[3], float Pitch, float Yaw, float Roll, float FOVDegrees,
                                    int Width, int Height, float NearPlane)
{
    FViewTransform V;
    for (int I = 0; I < 3; ++I)
    {
        V.Origin[I] = Location[I];
    }
    const double SP = std::sin(Pitch * DegToRad), CP = std::cos(Pitch * DegToRad);
    const double SY = std::sin(Yaw * DegToRad), CY = std::cos(Yaw * DegToRad);
    const double SR = std::sin(Roll * DegToRad), CR = std::cos(Roll * DegToRad);
    // With all angles 0, Forward is +X, Right is +Y and Up is +Z. Yaw 90 turns Forward to +Y and
    // Right to -X.
    V.Forward = FVec3f(float(CP * CY), float(CP * SY), float(SP));
    V.Right = FVec3f(float(SR * SP * CY - CR * SY), float(SR * SP * SY + CR * CY), float(-SR * CP));
    V.Up = FVec3f(float(-(CR * SP * CY + SR * SY)), float(CY * SR - CR * SP * SY), float(CR * CP));
    V.Width = Width > 0 ? Width : 1;
    V.Height = Height > 0 ? Height : 1;
    double Fov = FOVDegrees;
    // Keeps the tangent below finite and above zero at the extremes, 0 and 180 degrees.
    Fov = Fov < 1.0 ? 1.0 : (Fov > 179.0 ? 179.0 : Fov);
    // The field of view is horizontal: 90 degrees gives XScale 1, and at 1280 x 720 YScale is
    // about 1.78.
    V.XScale = float(1.0 / std::tan(Fov * 0.5 * DegToRad));
    V.YScale = V.XScale * float(V.Width) / float(V.Height);
    V.NearPlane = NearPlane;
    return V;
}

FVec3f FViewTransform::ToRelative(const double World[3]) const
{
    // Subtracting in double before narrowing keeps small offsets: 10000000.25 - 10000000 gives
    // 0.25, which float inputs would have lost.
    return FVec3f(float(World[0] - Origin[0]), float(World[1] - Origin[1]), float(World[2] - Origin[2]));
}

void FViewTransform::RelativeToClip(const FVec3f& Rel, float OutClip[4]) const
{
    FMat4f M = RelativeViewProjection(true);
    M.Transform(Rel, OutClip);
}

FMat4f FViewTransform::RelativeViewProjection(bool bZeroToOne) const
{
    // Screen x follows Right, screen y follows Up, w is the distance along Forward.
    FMat4f M;
    // With near 10, a point at w 20 gets depth 0.5 in the [0,1] form and 0 in the other. Neither
    // form has a far plane.
    for (int C = 0; C < 3; ++C)
    {
        M.At(0, C) = XScale * Right[C];
        M.At(1, C) = YScale * Up[C];
        M.At(3, C) = Forward[C];
        M.At(2, C) = bZeroToOne ? 0.0f : Forward[C];
    }
    M.At(0, 3) = 0;
    M.At(1, 3) = 0;
    M.At(3, 3) = 0;
    // [0,1]: depth = near / w (1 at the near plane, 0 at infinity). [-1,1]: (w - 2 near) / w.
    M.At(2, 3) = bZeroToOne ? NearPlane : -2.0f * NearPlane;
    return M;
}

FScreenProjection ProjectToScreen(const FViewTransform& View, const double World[3])
{
    float Clip[4];
    View.RelativeToClip(View.ToRelative(World), Clip);
    FScreenProjection Out;
    Out.Depth = Clip[3];
    Out.bInFront = Clip[3] >= View.NearPlane;
    // Dividing by zero or a negative w would give infinite or mirrored positions, so such points
    // keep the default X and Y. Points nearer than the near plane still get a position, but
    // bInFront is false.
    if (Clip[3] > 0.0f)
    {
        const float NdcX = Clip[0] / Clip[3], NdcY = Clip[1] / Clip[3];
        // Pixel Y grows downwards, hence the flipped sign: at 1280 x 720, NDC (0.5, 0.5) lands on
        // (960, 180).
        Out.X = (NdcX * 0.5f + 0.5f) * float(View.Width);
        Out.Y = (0.5f - NdcY * 0.5f) * float(View.Height);
    }
    return Out;
}
