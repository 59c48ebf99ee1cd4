#version 330 core
// Floor grid: a dark lit base in the floor's colour with glowing lines every cell of the level
// grid, anchored in world space so neighbouring slabs line up.
#include "Surface.glsl"

const float CellSize = 100.0;
const float LineHalfWidth = 0.012;  // fraction of a cell
const float BaseAlbedo = 0.18;
const float LineGlow = 0.55;

void main()
{
    vec3 N = SurfaceNormal();
    vec3 W = WorldPosition();
    vec2 Cell = W.xy / CellSize;
    float Line = EdgeLineCoverage(Cell, vec2(LineHalfWidth));
    vec3 Lit = LitColor(Color.rgb * BaseAlbedo, vPos, N);
    oColor = vec4(Lit + Color.rgb * (LineGlow * Line), 1.0);
}
