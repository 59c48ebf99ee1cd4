#version 330 core
// Glowing voxel: a dark, softly lit fill with bright edge lines. Custom float 0 marks cubes on
// the outline of their volume, whose edges glow at full strength; other cubes show a faint grid.
#include "Surface.glsl"

const float FillAlbedo = 0.08;
const float GridStrength = 0.05;
const float EdgeWidth = 0.055;     // fraction of the face
const float MaxEdgeUnits = 0.9;    // lines never get wider than this many units

void main()
{
    vec3 N = SurfaceNormal();
    vec3 Base = Color.rgb;
    vec3 Lit = LitColor(Base * FillAlbedo + vec3(0.01), vPos, N);
    vec2 W = min(vec2(EdgeWidth), vec2(MaxEdgeUnits) / max(vFaceSize, vec2(1e-3)));
    float Line = EdgeLineCoverage(LineUV(), W);
    float Strength = mix(GridStrength, 1.0, clamp(vCustom.x, 0.0, 1.0));
    vec3 Emissive = Base * (FillGlow + EdgeGlow * Strength * Line);
    oColor = vec4(Lit + Emissive, 1.0);
}
