#version 330 core
// The engine's plain material: lit, no emission.
#include "Surface.glsl"

void main()
{
    vec3 N = SurfaceNormal();
    oColor = vec4(LitColor(Color.rgb, vPos, N), 1.0);
}
