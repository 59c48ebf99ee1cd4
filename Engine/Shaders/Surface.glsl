// Fragment side of the scene programs: inputs, clustered point lights, shadows, ambient.
#include "SceneCommon.glsl"

in vec3 vPos;
in vec3 vNormal;
flat in vec2 vFaceSize;

#ifdef MERGED
// A rectangle of faces of a grid: each pixel finds its cell and reads that instance's data.
in vec3 vCellPos;
flat in ivec3 vRectStart;
flat in ivec3 vRectEnd;
flat in int vFace;
uniform usamplerBuffer uCells;      // per grid cell: instance index + 1, 0 when empty
uniform samplerBuffer uInstances;
uniform ivec3 uGridDims;

const vec3 CellT[6] = vec3[6](vec3(0, 1, 0), vec3(0, -1, 0), vec3(-1, 0, 0), vec3(1, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0));
const vec3 CellB[6] = vec3[6](vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 1, 0), vec3(1, 0, 0));

vec2 MergedUV;
vec2 MergedLineUV;
vec4 MergedCustom;

void ResolveCell()
{
    ivec3 Cell = clamp(ivec3(floor(vCellPos + 0.5)), vRectStart, vRectEnd);
    Cell[vFace >> 1] = vRectStart[vFace >> 1];
    int Index = int(texelFetch(uCells, Cell.x + uGridDims.x * (Cell.y + uGridDims.y * Cell.z)).r) - 1;
    MergedCustom = mix(uCustomDefault, texelFetch(uInstances, max(Index, 0) * 4 + 3), uCustomMask);
    vec3 Local = vCellPos - vec3(Cell);
    MergedUV = vec2(dot(Local, CellT[vFace]), dot(Local, CellB[vFace])) + 0.5;
    MergedLineUV = vec2(dot(vCellPos, CellT[vFace]), dot(vCellPos, CellB[vFace])) + 0.5;
}

#define vUV MergedUV
#define vCustom MergedCustom
// Continuous across the rectangle, so derivatives see no seams between its cells.
vec2 LineUV() { return MergedLineUV; }
#else
in vec2 vUV;
flat in vec4 vCustom;
vec2 LineUV() { return vUV; }
#endif

layout(location = 0) out vec4 oColor;

uniform vec3 uCameraWorld;    // absolute camera position, for world-anchored patterns
uniform vec3 uCameraForward;

// Lights in view: (position, radius), (colour x intensity, shadow slot or -1).
layout(std140) uniform LightBlock
{
    vec4 uLightData[2 * 256];
};
uniform usamplerBuffer uClusterRanges;  // per cluster: first index, count
uniform usamplerBuffer uLightIndices;
uniform ivec3 uClusterDims;
uniform vec3 uClusterParams;            // tile size in pixels, slice scale, slice bias
uniform sampler2DShadow uShadowAtlas;
// Shadow faces sit in a square grid of cells: cells per row, texels per cell side.
uniform vec2 uShadowGrid;

uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

const float Pi = 3.14159265;
// Candela at one unit of distance in metres: the engine's units are centimetres.
const float CandelaScale = 10000.0;

// Shadow cube faces in the order the renderer draws them: forward, right, up.
const vec3 ShadowF[6] = vec3[6](vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1), vec3(0, 0, -1));
const vec3 ShadowR[6] = vec3[6](vec3(0, 1, 0), vec3(0, -1, 0), vec3(-1, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 1, 0));
const vec3 ShadowU[6] = vec3[6](vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 0, 1), vec3(-1, 0, 0), vec3(1, 0, 0));

vec3 SurfaceNormal()
{
    float L = length(vNormal);
    return L > 0.0 ? vNormal / L : vec3(0.0, 0.0, 1.0);
}

vec3 WorldPosition() { return vPos + uCameraWorld; }

float ShadowFactor(vec3 ToFragment, vec3 N, float Radius, int Slot)
{
    vec3 A = abs(ToFragment);
    int Face = A.x >= A.y && A.x >= A.z ? (ToFragment.x >= 0.0 ? 0 : 1)
             : (A.y >= A.z ? (ToFragment.y >= 0.0 ? 2 : 3) : (ToFragment.z >= 0.0 ? 4 : 5));
    float D = dot(ToFragment, ShadowF[Face]);
    // Push the lookup off the surface by about a texel's footprint at this distance.
    float TexelWorld = 2.0 * D / uShadowGrid.y;
    vec3 Offset = ToFragment + N * (1.5 * TexelWorld);
    float D2 = max(dot(Offset, ShadowF[Face]), 1e-3);
    vec2 UV = vec2(dot(Offset, ShadowR[Face]), dot(Offset, ShadowU[Face])) / D2 * 0.5 + 0.5;
    UV = clamp(UV, vec2(1.0 / uShadowGrid.y), vec2(1.0 - 1.0 / uShadowGrid.y));
    int Cell = Slot * 6 + Face;
    int Columns = int(uShadowGrid.x);
    vec2 Origin = vec2(float(Cell % Columns), float(Cell / Columns));
    float Ref = length(Offset) / Radius;
    return texture(uShadowAtlas, vec3((Origin + UV) / uShadowGrid.x, Ref));
}

// Diffuse light reaching the surface (already divided by pi), summed over the lights of this
// fragment's cluster: inverse-square falloff windowed smoothly to zero at the radius.
vec3 DirectLight(vec3 P, vec3 N)
{
    float Depth = dot(P, uCameraForward);
    ivec2 Tile = ivec2(gl_FragCoord.xy / uClusterParams.x);
    int Slice = clamp(int(log(max(Depth, 1.0)) * uClusterParams.y + uClusterParams.z), 0, uClusterDims.z - 1);
    int Cluster = (Slice * uClusterDims.y + min(Tile.y, uClusterDims.y - 1)) * uClusterDims.x + min(Tile.x, uClusterDims.x - 1);
    uvec2 Range = texelFetch(uClusterRanges, Cluster).xy;
    vec3 Sum = vec3(0.0);
    for (uint I = 0u; I < Range.y; ++I)
    {
        int Light = int(texelFetch(uLightIndices, int(Range.x + I)).r);
        vec4 PosRadius = uLightData[Light * 2];
        vec3 ToLight = PosRadius.xyz - P;
        float D2 = dot(ToLight, ToLight);
        float R = PosRadius.w;
        if (D2 >= R * R)
        {
            continue;
        }
        vec3 L = ToLight * inversesqrt(max(D2, 1e-4));
        float NdotL = dot(N, L);
        if (NdotL <= 0.0)
        {
            continue;
        }
        float Ratio = D2 / (R * R);
        float Window = clamp(1.0 - Ratio * Ratio, 0.0, 1.0);
        float Falloff = CandelaScale / (D2 + 100.0) * Window * Window;
        vec4 ColorSlot = uLightData[Light * 2 + 1];
        float Shadow = 1.0;
        if (ColorSlot.w >= 0.0)
        {
            Shadow = ShadowFactor(-ToLight, N, R, int(ColorSlot.w));
        }
        Sum += ColorSlot.rgb * (NdotL * Falloff * Shadow);
    }
    return Sum / Pi;
}

vec3 AmbientLight(vec3 N)
{
    return mix(uAmbientGround, uAmbientSky, N.z * 0.5 + 0.5);
}

vec3 LitColor(vec3 Albedo, vec3 P, vec3 N)
{
    return Albedo * (DirectLight(P, N) + AmbientLight(N));
}

// Box-filtered coverage of lines of half width W (in uv) along the face's edges: stays smooth
// from close up to the distance where a cube is a few pixels wide.
float EdgeLineCoverage(vec2 UV, vec2 W)
{
    vec2 H = max(fwidth(UV) * 0.5, vec2(1e-5));
    vec2 A = UV - H + W, B = UV + H + W;
    vec2 FA = floor(A) * 2.0 * W + min(fract(A), 2.0 * W);
    vec2 FB = floor(B) * 2.0 * W + min(fract(B), 2.0 * W);
    vec2 C = clamp((FB - FA) / (2.0 * H), 0.0, 1.0);
    return 1.0 - (1.0 - C.x) * (1.0 - C.y);
}

#ifdef MERGED
// The material's main runs after the pixel has found its cell.
#define main MaterialMain
#endif
