/*
 * Converts engine transforms and cameras into the renderer's own forms, runs the per-frame
 * bookkeeping shared by the devices, and maps material object paths to files. BeginFrameCommon
 * fixes the camera and clears the canvases, drawing is recorded during the frame, and
 * EndFrameCommon turns the recording into the last frame's record. World positions stay in double
 * here, while rotation and scale are narrowed to float.
 */
#include <filesystem>

#include "RenderDeviceBase.h"

namespace
{
// Rotation matrix of a (normalised) quaternion scaled per column: the linear part of
// T * R * S applied to column vectors.
void RotationScale(const FTransform& T, double Out[3][3])
{
    const FQuat& Q0 = T.GetRotation();
    double X = Q0.X, Y = Q0.Y, Z = Q0.Z, W = Q0.W;
    const double Norm2 = X * X + Y * Y + Z * Z + W * W;
    // Writing the test as a negated comparison also catches NaN. A quaternion too short to
    // normalise becomes the identity rotation.
    if (!(Norm2 > 1e-20) || !std::isfinite(Norm2))
    {
        X = Y = Z = 0;
        W = 1;
    }
    else if (std::fabs(Norm2 - 1.0) > 1e-12)
    {
        // A quaternion of length 2 has Norm2 4 and Inv 0.5. Skipping this for nearly unit input
        // leaves its values exactly as given.
        const double Inv = 1.0 / std::sqrt(Norm2);
        X *= Inv;
        Y *= Inv;
        Z *= Inv;
        W *= Inv;
    }
    const FVector& S = T.GetScale3D();
    const double R[3][3] = {{1 - 2 * (Y * Y + Z * Z), 2 * (X * Y - W * Z), 2 * (X * Z + W * Y)},
                            {2 * (X * Y + W * Z), 1 - 2 * (X * X + Z * Z), 2 * (Y * Z - W * X)},
                            {2 * (X * Z - W * Y), 2 * (Y * Z + W * X), 1 - 2 * (X * X + Y * Y)}};
    const double Scale[3] = {S.X, S.Y, S.Z};
    for (int Row = 0; Row < 3; ++Row)
    {
        for (int Col = 0; Col < 3; ++Col)
        {
            // Scale applies before rotation, so it multiplies columns: scale (2, 1, 1) doubles
            // column 0, the image of the local X axis.
            Out[Row][Col] = R[Row][Col] * Scale[Col];
        }
    }
}
}

FPrimitiveTransform ToPrimitiveTransform(const FTransform& T)
{
    double M[3][3];
    RotationScale(T, M);
    FPrimitiveTransform Out;
    const FVector& L = T.GetTranslation();
    const double Translation[3] = {L.X, L.Y, L.Z};
    for (int Row = 0; Row < 3; ++Row)
    {
        for (int Col = 0; Col < 3; ++Col)
        {
            Out.Linear[Row][Col] = static_cast<float>(M[Row][Col]);
        }
        // Translation stays double so that large world coordinates keep their precision.
        Out.Translation[Row] = Translation[Row];
    }
    return Out;
}

FAffine3x4 ToAffine(const FTransform& T)
{
    // Going through ToPrimitiveTransform gives instances the same quaternion repair and scale
    // order as components.
    const FPrimitiveTransform P = ToPrimitiveTransform(T);
    const double Zero[3] = {0, 0, 0};
    return P.RelativeTo(Zero);
}

FScreenProjection IRenderDevice::Project(const FVector& World) const
{
    const double P[3] = {World.X, World.Y, World.Z};
    return ProjectToScreen(GetViewTransform(), P);
}

FViewTransform MakeViewTransform(const FRenderView& View, int32 Width, int32 Height)
{
    const double Location[3] = {View.Location.X, View.Location.Y, View.Location.Z};
    return FViewTransform::Make(Location, float(View.Rotation.Pitch), float(View.Rotation.Yaw), float(View.Rotation.Roll),
                                View.FOVDegrees, Width, Height, View.NearPlane);
}

FScreenProjection ProjectWorldToScreen(const FRenderView& View, int32 Width, int32 Height, const FVector& World)
{
    const double P[3] = {World.X, World.Y, World.Z};
    // Rebuilds the view on each call and needs no device or open frame, unlike
    // IRenderDevice::Project, which uses the device's current view transform.
    return ProjectToScreen(MakeViewTransform(View, Width, Height), P);
}

void FRenderDeviceBase::BeginFrameCommon(const FRenderView& InView, const FRenderPostProcess& InPost)
{
    View = InView;
    Post = InPost;
    // The size is sampled once per frame, so a resize in mid-frame leaves the projection alone
    // until the next one.
    const FIntPoint Size = GetViewportSize();
    ViewTransform = MakeViewTransform(View, Size.X, Size.Y);
    Canvases[0].Reset();
    Canvases[1].Reset();
    Stats = FRenderFrameStats();
}

void FRenderDeviceBase::EndFrameCommon()
{
    // Swapping hands over the recorded lists without copying. The canvases then hold the older
    // record, which the resets below clear.
    std::swap(LastCanvases[0], Canvases[0]);
    std::swap(LastCanvases[1], Canvases[1]);
    Canvases[0].Reset();
    Canvases[1].Reset();
    // Stats must be complete by now, as later changes would not reach LastStats.
    LastStats = Stats;
}

std::string MaterialObjectPathToFile(const std::string& ObjectPath, const std::string& ContentDir)
{
    // "/Root/Folder/Name.Name": the package path names the file.
    std::string Package = ObjectPath.substr(0, ObjectPath.find('.'));
    if (Package.find("..") != std::string::npos || Package.find('\\') != std::string::npos)
    {
        return std::string();
    }
    static const std::string Game = "/Game/", Engine = "/Engine/";
    // The prefix includes its closing slash, so "/GameX/A" and plain "/Game" do not match.
    if (Package.compare(0, Game.size(), Game) == 0)
    {
        Package = Package.substr(Game.size());
    }
    else if (Package.compare(0, Engine.size(), Engine) == 0)
    {
        Package = "Engine/" + Package.substr(Engine.size());
    }
    else
    {
        return std::string();
    }
    // Rejects paths that name a folder, such as "/Game/" or "/Game/Materials/". The empty test
    // comes first because back() needs a character.
    if (Package.empty() || Package.back() == '/')
    {
        return std::string();
    }
    return ContentDir + "/" + Package + ".mat";
}

std::string DefaultContentDirectory()
{
    // Has no trailing slash, since MaterialObjectPathToFile adds its own.
    return std::string(ZD_ROOT_DIR) + "/Content";
}
