#version 330 core
// One vertex of one cube face. Faces are numbered +X, -X, +Y, -Y, +Z, -Z; vertex i is corner
// (i & 3) of face (i >> 2). Instanced draws look the face up in a list of visible faces.
#include "SceneCommon.glsl"

uniform vec4 uModel[3];       // component to camera-relative world, rows
uniform float uModelDetSign;  // sign of the model's determinant (mirrored scales flip faces)
uniform float uCullSign;      // +1 keeps faces turned toward the eye, -1 the ones turned away

#if defined(MERGED)
// Rectangles of coplanar faces of a grid of equal cubes: start cell x | y << 10 | z << 20, and
// face | (cells along the first axis - 1) << 3 | (cells along the second - 1) << 17.
uniform usamplerBuffer uFaces;
uniform vec4 uGridOrigin;  // component-space centre of the grid's first cell; pitch
out vec3 vCellPos;         // continuous cell coordinates of the point
flat out ivec3 vRectStart;
flat out ivec3 vRectEnd;
flat out int vFace;
#elif defined(INSTANCED)
uniform samplerBuffer uInstances;  // per instance: three rows of its transform, custom floats 0..3
uniform usamplerBuffer uFaces;     // per visible face: instance << 3 | face
#else
uniform vec4 uCustom;
#endif

out vec3 vPos;
out vec3 vNormal;
flat out vec2 vFaceSize;
#ifndef MERGED
out vec2 vUV;
flat out vec4 vCustom;
#endif

const vec3 FaceN[6] = vec3[6](vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1), vec3(0, 0, -1));
const vec3 FaceT[6] = vec3[6](vec3(0, 1, 0), vec3(0, -1, 0), vec3(-1, 0, 0), vec3(1, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0));
const vec3 FaceB[6] = vec3[6](vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 0, 1), vec3(0, 1, 0), vec3(1, 0, 0));
const float CubeSize = 100.0;

vec3 ModelPoint(vec3 p) { return vec3(dot(uModel[0].xyz, p) + uModel[0].w, dot(uModel[1].xyz, p) + uModel[1].w, dot(uModel[2].xyz, p) + uModel[2].w); }
vec3 ModelVector(vec3 v) { return vec3(dot(uModel[0].xyz, v), dot(uModel[1].xyz, v), dot(uModel[2].xyz, v)); }

#ifdef MERGED
void main()
{
    int Corner = gl_VertexID & 3;
    uvec2 Rect = texelFetch(uFaces, gl_VertexID >> 2).rg;
    ivec3 Start = ivec3(int(Rect.x & 1023u), int((Rect.x >> 10) & 1023u), int((Rect.x >> 20) & 1023u));
    int Face = int(Rect.y & 7u);
    int Size1 = int((Rect.y >> 3) & 16383u) + 1, Size2 = int(Rect.y >> 17) + 1;
    int Axis = Face >> 1;
    vec3 N = FaceN[Face], T = FaceT[Face], B = FaceB[Face];
    vec3 E1 = vec3(0.0), E2 = vec3(0.0);
    E1[(Axis + 1) % 3] = 1.0;
    E2[(Axis + 2) % 3] = 1.0;
    vec3 First = vec3(Start) + N * 0.5 - (E1 + E2) * 0.5;
    vec3 CellPos = First + E1 * (float(Corner & 1) * float(Size1)) + E2 * (float(Corner >> 1) * float(Size2));
    float Pitch = uGridOrigin.w;
    vec3 World = ModelPoint(uGridOrigin.xyz + CellPos * Pitch);
    vec3 TW = ModelVector(T) * Pitch;
    vec3 BW = ModelVector(B) * Pitch;
    vec3 NW = cross(TW, BW) * uModelDetSign;
    vec3 OnPlane = ModelPoint(uGridOrigin.xyz + First * Pitch);
    ivec3 End = Start;
    End[(Axis + 1) % 3] += Size1 - 1;
    End[(Axis + 2) % 3] += Size2 - 1;
    vRectStart = Start;
    vRectEnd = End;
    vFace = Face;
    vFaceSize = vec2(length(TW), length(BW));
    if (dot(NW, -OnPlane) * uCullSign <= 0.0)
    {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        vPos = vec3(0.0);
        vNormal = vec3(0.0, 0.0, 1.0);
        vCellPos = vec3(0.0);
        return;
    }
    vPos = World;
    vNormal = NW;
    vCellPos = CellPos;
    gl_Position = uViewProj * vec4(World, 1.0);
}
#else
void main()
{
    int Corner = gl_VertexID & 3;
    int Face;
    vec4 R0 = vec4(1, 0, 0, 0), R1 = vec4(0, 1, 0, 0), R2 = vec4(0, 0, 1, 0);
#ifdef INSTANCED
    uint Record = texelFetch(uFaces, gl_VertexID >> 2).r;
    int Instance = int(Record >> 3u);
    Face = int(Record & 7u);
    R0 = texelFetch(uInstances, Instance * 4);
    R1 = texelFetch(uInstances, Instance * 4 + 1);
    R2 = texelFetch(uInstances, Instance * 4 + 2);
    vCustom = mix(uCustomDefault, texelFetch(uInstances, Instance * 4 + 3), uCustomMask);
#else
    Face = gl_VertexID >> 2;
    vCustom = mix(uCustomDefault, uCustom, uCustomMask);
#endif
    vec2 UV = vec2(float(Corner & 1), float(Corner >> 1));
    vec3 N = FaceN[Face], T = FaceT[Face], B = FaceB[Face];
    vec3 Local = (N * 0.5 + T * (UV.x - 0.5) + B * (UV.y - 0.5)) * CubeSize;

    mat3 Inst = transpose(mat3(R0.xyz, R1.xyz, R2.xyz));
    vec3 Component = Inst * Local + vec3(R0.w, R1.w, R2.w);
    vec3 World = ModelPoint(Component);
    vec3 TW = ModelVector(Inst * T) * CubeSize;
    vec3 BW = ModelVector(Inst * B) * CubeSize;
    float Handedness = sign(determinant(Inst)) * uModelDetSign;
    // (M t) x (M b) is the outward normal scaled by det M: its sign says whether the map mirrors.
    vec3 NW = cross(TW, BW) * Handedness;
    vec3 Centre = ModelPoint(Inst * (N * (0.5 * CubeSize)) + vec3(R0.w, R1.w, R2.w));

    if (dot(NW, -Centre) * uCullSign <= 0.0)
    {
        // Every corner of the face lands on one point outside the view: nothing is drawn.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        vPos = vec3(0.0);
        vNormal = vec3(0.0, 0.0, 1.0);
        vUV = vec2(0.0);
        vFaceSize = vec2(1.0);
        return;
    }
    vPos = World;
    vNormal = NW;
    vUV = UV;
    vFaceSize = vec2(length(TW), length(BW));
    gl_Position = uViewProj * vec4(World, 1.0);
}
#endif
