#version 330 core
// Solid voxel: its colour (linear RGB in custom floats 0..2) lit softly, with custom float 3
// as glow. A faint darkening toward the cube's edges keeps single voxels readable.
#include "Surface.glsl"

const float GlowScale = 1.0;
const float BevelDarkening = 0.1;

void main()
{
    vec3 N = SurfaceNormal();
    vec3 Albedo = max(vCustom.rgb, vec3(0.0));
    vec2 E = min(vUV, 1.0 - vUV) * vFaceSize;
    float Bevel = 1.0 - BevelDarkening * (1.0 - smoothstep(0.0, 1.2, min(E.x, E.y)));
    vec3 Lit = LitColor(Albedo, vPos, N) * Bevel;
    oColor = vec4(Lit + Albedo * (max(vCustom.a, 0.0) * GlowScale), 1.0);
}
