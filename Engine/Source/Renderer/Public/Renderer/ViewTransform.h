#pragma once

// The camera maths shared by the renderer and the HUD's Project, so both agree to the bit.
// World frame: left-handed, Z up, X forward, Y right. Camera-relative positions are what the
// GPU sees: world points have the camera location subtracted (in double) before going float.
#include "Renderer/RenderMath.h"

struct FViewTransform
{
    double Origin[3] = {0, 0, 0};
    // Camera axes in world space.
    FVec3f Forward{1, 0, 0};
    FVec3f Right{0, 1, 0};
    FVec3f Up{0, 0, 1};
    float XScale = 1.0f;  // 1 / tan(horizontal FOV / 2)
    float YScale = 1.0f;  // XScale * width / height
    float NearPlane = 10.0f;
    int Width = 1;
    int Height = 1;

    // Camera at Location with rotation (degrees; yaw turns X toward Y, pitch lifts X toward Z,
    // roll about X), horizontal field of view in degrees, viewport in pixels.
    static FViewTransform Make(const double Location[3], float Pitch, float Yaw, float Roll, float FOVDegrees,
                               int Width, int Height, float NearPlane = 10.0f);

    // World point relative to the camera, as floats.
    FVec3f ToRelative(const double World[3]) const;
    // Clip coordinates of a camera-relative point (reversed depth: z = near, w = forward distance).
    void RelativeToClip(const FVec3f& Rel, float OutClip[4]) const;
    // The same as a GL matrix for camera-relative positions; bZeroToOne selects [0,1] depth
    // (reversed, infinite far) over the classic [-1,1] range.
    FMat4f RelativeViewProjection(bool bZeroToOne) const;
};

struct FScreenProjection
{
    // Pixel coordinates, origin at the top left; pixel (i, j) covers [i, i+1) x [j, j+1).
    float X = 0, Y = 0;
    // Distance in front of the camera along its forward axis; <= 0 behind it.
    float Depth = 0;
    // In front of the near plane, so X and Y are meaningful.
    bool bInFront = false;
};

// Where a world point lands on the screen of this view.
FScreenProjection ProjectToScreen(const FViewTransform& View, const double World[3]);
