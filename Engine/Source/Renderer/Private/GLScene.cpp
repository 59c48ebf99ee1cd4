/*
 * Draws one view of the scene into a floating-point target, then runs bloom and the final
 * composite. RenderScene drives the frame: it uploads dirty instances, culls primitives and
 * lights, refreshes shadow tiles, bins lights into clusters, then sorts and draws the items.
 * RenderShadows must run before BuildClusters, which stores each light's shadow slot, and both
 * before BindSceneUniforms, which reads the cluster and atlas layout they leave in members.
 * Geometry is kept relative to the eye, or to the light in shadow passes, so the viewpoint sits at
 * the origin in culling and distance tests.
 */
#include <algorithm>
#include <chrono>
#include <cmath>

#include "GLRenderer.h"
#include "Renderer/FaceMask.h"

void UploadBufferTexture(GLuint& Buffer, GLuint& Texture, GLenum Format, const void* Data, size_t Bytes);

namespace
{
// Screen tile edge in pixels of the scene target, not of the display, so a lower screen percentage
// gives fewer tiles.
constexpr int ClusterTilePixels = 64;
// Depth is split into this many slices, spaced logarithmically between the near plane and
// ClusterFar.
constexpr int ClusterSlices = 24;
// Must stay greater than the view's near plane, because BuildClusters takes the logarithm of their
// ratio and divides by it.
constexpr float ClusterFar = 40000.0f;
// Matches the size of LightBlock in Surface.glsl.
constexpr int MaxLightsInView = 256;
// Lights beyond this number in one cluster are dropped from it, which bounds the per-pixel light
// loop.
constexpr uint32_t MaxLightsPerCluster = 64;
constexpr float ShadowNearPlane = 2.0f;

// Texture units of the scene programs.
constexpr int LightBlockBinding = 0;
// BindSceneUniforms points the samplers at these units and the draw code binds textures to the
// same constants, so both sides must keep using them.
constexpr int UnitClusters = 2, UnitIndices = 3, UnitInstances = 4, UnitFaces = 5, UnitShadow = 6, UnitCells = 7;

// The cube shadow faces: forward, right, up (matching Surface.glsl).
const FVec3f ShadowForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const FVec3f ShadowRight[6] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
// The last two faces look along Z, so they take X as their up axis instead.
const FVec3f ShadowUp[6] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};

struct FPlane4
{
    // Not unit length for the side planes, so N.p + D is a scaled distance; compare it with a real
    // length only after multiplying that by the length of N.
    FVec3f N;
    float D;
};

// Side and near planes of a view, in its camera-relative space; inside is N.p + D >= 0.
void FrustumPlanes(const FViewTransform& V, FPlane4 Out[5])
{
    // A point is inside the left edge when x * XScale >= -z, which is (W + X).p >= 0. With XScale
    // 1, a point at depth 10 and x = -12 gives -2 and is outside.
    const FVec3f X = V.Right * V.XScale, Y = V.Up * V.YScale, W = V.Forward;
    Out[0] = {W + X, 0};
    Out[1] = {W - X, 0};
    Out[2] = {W + Y, 0};
    Out[3] = {W - Y, 0};
    // Depth along the view direction must reach the near plane. There is no far plane, so nothing
    // is culled for being distant.
    Out[4] = {W, -V.NearPlane};
}

// Tests only the box corner furthest along each plane normal: if that one is outside, the whole
// box is. The test is conservative, so a box near a frustum edge can pass although no part of it
// is in view.
bool BoxInFrustum(const FBox3f& B, const FPlane4 Planes[5])
{
    for (int I = 0; I < 5; ++I)
    {
        const FVec3f& N = Planes[I].N;
        const FVec3f P(N.X >= 0 ? B.Max.X : B.Min.X, N.Y >= 0 ? B.Max.Y : B.Min.Y, N.Z >= 0 ? B.Max.Z : B.Min.Z);
        if (Dot(N, P) + Planes[I].D < 0)
        {
            return false;
        }
    }
    return true;
}

// The radius is scaled by the normal's length because the planes are not normalised: with N = (1,
// 0, 1) and R = 10 the limit is about -14.14, not -10. Like the box test, it can keep a sphere
// that lies just outside a frustum corner.
bool SphereInFrustum(const FVec3f& C, float R, const FPlane4 Planes[5])
{
    for (int I = 0; I < 5; ++I)
    {
        if (Dot(Planes[I].N, C) + Planes[I].D < -R * Length(Planes[I].N))
        {
            return false;
        }
    }
    return true;
}

// Folds one value into a running hash. The result depends on the order of the calls, so equal
// inputs must be fed in the same order to compare equal.
uint64_t HashMix(uint64_t H, uint64_t V)
{
    H ^= V + 0x9E3779B97F4A7C15ull + (H << 6) + (H >> 2);
    return H;
}

// Returns the bit pattern rather than the value, widened to 64 bits so that callers can shift it
// by 32 and pack two floats into one hash input.
uint64_t FloatBits(float F)
{
    uint32_t U;
    std::memcpy(&U, &F, sizeof(U));
    return U;
}

// Local bounds of a primitive that is not instanced: a cube 100 units on a side, centred on its
// origin.
const FBox3f& CubeBox()
{
    static const FBox3f Box{{-50, -50, -50}, {50, 50, 50}};
    return Box;
}
}

FRenderQualitySettings FRenderQualitySettings::ForLevel(int32 Level)
{
    // Screen percentage, bloom levels, shadowing lights, shadow face resolution.
    static const FRenderQualitySettings Levels[4] = {
        {50.0f, 4, 0, 256},
        {71.0f, 5, 2, 256},
        {87.0f, 6, 4, 512},
        {100.0f, 6, 8, 512},
    };
    // Levels outside the table use the nearest entry, so -1 acts as 0 and 7 as 3.
    return Levels[std::clamp(Level, 0, 3)];
}

// Recreates the targets only when the size or the number of bloom levels differs from what exists,
// so it is cheap to call each frame. It may leave one of its own framebuffers bound, so the caller
// has to bind its target afterwards.
void FGLRenderer::EnsureSceneTargets(int Width, int Height, int32_t BloomLevels)
{
    if (SceneTarget.Width != Width || SceneTarget.Height != Height)
    {
        SceneTarget.Release();
        SceneTarget.Width = Width;
        SceneTarget.Height = Height;
        glGenTextures(1, &SceneTarget.Color);
        glBindTexture(GL_TEXTURE_2D, SceneTarget.Color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, Width, Height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenTextures(1, &SceneTarget.Depth);
        glBindTexture(GL_TEXTURE_2D, SceneTarget.Depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, Width, Height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &SceneTarget.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, SceneTarget.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, SceneTarget.Color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, SceneTarget.Depth, 0);
        // Bloom sizes derive from the scene size. Emptying the list makes the count check below
        // rebuild the levels at the new size whenever any are wanted.
        for (FGLTarget& T : BloomTargets)
        {
            T.Release();
        }
        BloomTargets.clear();
    }
    if (static_cast<int32_t>(BloomTargets.size()) != BloomLevels)
    {
        for (FGLTarget& T : BloomTargets)
        {
            T.Release();
        }
        BloomTargets.assign(static_cast<size_t>(BloomLevels), FGLTarget());
        int W = Width, H = Height;
        for (FGLTarget& T : BloomTargets)
        {
            // Each level halves the one before and stops at one pixel: 960 x 540 gives 480 x 270,
            // 240 x 135, 120 x 67 and so on. Integer division rounds odd sizes down.
            W = std::max(1, W / 2);
            H = std::max(1, H / 2);
            T.Width = W;
            T.Height = H;
            glGenTextures(1, &T.Color);
            glBindTexture(GL_TEXTURE_2D, T.Color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, W, H, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenFramebuffers(1, &T.Framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, T.Framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, T.Color, 0);
        }
    }
}

// Makes the 8-bit target match the given size, then leaves it bound, cleared to opaque black and
// with a full viewport for whatever is drawn next.
void FGLRenderer::PrepareComposite(int Width, int Height)
{
    // A minimised window can report a size of zero, so both sides are kept at one or more to give
    // the texture and framebuffer a valid size.
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    if (CompositeTarget.Width != Width || CompositeTarget.Height != Height)
    {
        CompositeTarget.Release();
        CompositeTarget.Width = Width;
        CompositeTarget.Height = Height;
        glGenTextures(1, &CompositeTarget.Color);
        glBindTexture(GL_TEXTURE_2D, CompositeTarget.Color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &CompositeTarget.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, CompositeTarget.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, CompositeTarget.Color, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, CompositeTarget.Framebuffer);
    glViewport(0, 0, Width, Height);
    // The scissor test also limits glClear, so it has to be off for the whole target to be
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Rejects primitives by the cheapest tests first, then by frustum. Each item keeps a pointer into
// Primitives and its eye-relative matrix, so the entries must stay in place until the items have
// been drawn.
void FGLRenderer::CullAndCollect(const FViewTransform& View, uint64_t ViewerId, std::vector<FDrawItem>& Out)
{
    FPlane4 Planes[5];
    FrustumPlanes(View, Planes);
    Out.clear();
    for (FGLPrimitive& P : Primitives)
    {
        if (!P.bAlive || !P.Flags.bVisible || P.Mesh != ERenderMesh::Cube)
        {
            continue;
        }
        // Owner rules compare against the current viewer: bOnlyOwnerSee hides the primitive from
        // others, bOwnerNoSee hides it from its owner alone.
        if ((P.Flags.bOnlyOwnerSee && P.Flags.OwnerId != ViewerId) || (P.Flags.bOwnerNoSee && P.Flags.OwnerId == ViewerId))
        {
            continue;
        }
        if (P.bInstanced && P.NumFaces == 0)
        {
            continue;
        }
        // Subtracting the view origin before the matrix is used keeps the numbers small near the
        // camera, which preserves float precision far from the world origin.
        const FAffine3x4 Model = P.Transform.RelativeTo(View.Origin);
        // Such a transform has to be dropped here because DrawPrimitive inverts the matrix of grid
        // items without checking the result.
        if (IsDegenerateTransform(Model))
        {
            continue;
        }
        const FBox3f Bounds = (P.bInstanced ? P.LocalBounds : CubeBox()).Transformed(Model);
        if (!BoxInFrustum(Bounds, Planes))
        {
            continue;
        }
        Out.push_back({&P, Model});
    }
}

// Sets what stays the same for every item drawn with one program in a frame. Uniforms belong to
// the program object, so RenderScene calls this only when the program changes.
void FGLRenderer::BindSceneUniforms(FGLProgram& P, const FViewTransform& View, const FRenderEnvironment& Env)
{
    glUseProgram(P.Id);
    const FMat4f VP = View.RelativeViewProjection(bZeroToOneDepth);
    glUniformMatrix4fv(P.Loc("uViewProj"), 1, GL_FALSE, VP.M);
    glUniform3f(P.Loc("uCameraWorld"), float(View.Origin[0]), float(View.Origin[1]), float(View.Origin[2]));
    glUniform3f(P.Loc("uCameraForward"), View.Forward.X, View.Forward.Y, View.Forward.Z);
    const GLuint Block = glGetUniformBlockIndex(P.Id, "LightBlock");
    // The block is missing from a program whose shader does not use it, and then there is nothing
    // to bind.
    if (Block != GL_INVALID_INDEX)
    {
        glUniformBlockBinding(P.Id, Block, LightBlockBinding);
    }
    glUniform1i(P.Loc("uClusterRanges"), UnitClusters);
    glUniform1i(P.Loc("uLightIndices"), UnitIndices);
    glUniform1i(P.Loc("uInstances"), UnitInstances);
    glUniform1i(P.Loc("uFaces"), UnitFaces);
    glUniform1i(P.Loc("uShadowAtlas"), UnitShadow);
    glUniform1i(P.Loc("uCells"), UnitCells);
    glUniform3i(P.Loc("uClusterDims"), ClusterDims[0], ClusterDims[1], ClusterDims[2]);
    glUniform3f(P.Loc("uClusterParams"), ClusterParams[0], ClusterParams[1], ClusterParams[2]);
    // Must match the grid side that RenderShadows uses to lay out the atlas: 8 slots need 48
    // cells, and the root of 48 rounded up gives 7. The lower limits keep the values valid before
    // any atlas exists.
    const int Cells = std::max(1, static_cast<int>(std::ceil(std::sqrt(float(std::max(ShadowSlotCount, 1) * 6)))));
    glUniform2f(P.Loc("uShadowGrid"), float(Cells), float(std::max(ShadowTileSize, 1)));
    glUniform3f(P.Loc("uAmbientSky"), Env.AmbientSky.R, Env.AmbientSky.G, Env.AmbientSky.B);
    glUniform3f(P.Loc("uAmbientGround"), Env.AmbientGround.R, Env.AmbientGround.G, Env.AmbientGround.B);
    glUniform1f(P.Loc("uCullSign"), 1.0f);
}

// Picks the variant by how the primitive stores its geometry. RenderScene's sort key uses the same
// three-way split, so the two must change together.
FGLProgram& FGLRenderer::ProgramFor(FGLMaterial& M, const FGLPrimitive& P)
{
    if (!P.bInstanced)
    {
        return M.StaticProgram;
    }
    return P.bMerged ? M.MergedProgram : M.InstancedProgram;
}

// Draws one item with the program already in use. CullSign is 1 for the scene and -1 for shadow
// maps, where the opposite set of faces is kept; shadow passes also give no material, which skips
// the parameter uniforms.
void FGLRenderer::DrawPrimitive(FGLProgram& Program, const FDrawItem& Item, float CullSign,
                                const FMaterialFileData* Material, FRenderFrameStats& Stats)
{
    const FGLPrimitive& P = *Item.Primitive;
    glUniform4fv(Program.Loc("uModel"), 3, &Item.Model.R[0][0]);
    // A mirrored transform reverses triangle winding, so the shader is told the sign of the
    // determinant.
    glUniform1f(Program.Loc("uModelDetSign"), Item.Model.Determinant() < 0 ? -1.0f : 1.0f);
    glUniform1f(Program.Loc("uCullSign"), CullSign);
    if (Material)
    {
        glUniform4fv(Program.Loc("uParams"), MaxMaterialParameterSlots, P.Params);
        glUniform4fv(Program.Loc("uCustomDefault"), 1, Material->CustomDefaults);
    }
    const int32_t NumCustom = P.bInstanced ? P.NumCustomPerInstance : P.NumCustom;
    // Marks the custom values the primitive really supplies: with NumCustom = 2 the mask is 1, 1,
    // 0, 0.
    const float Mask[4] = {NumCustom > 0 ? 1.0f : 0.0f, NumCustom > 1 ? 1.0f : 0.0f, NumCustom > 2 ? 1.0f : 0.0f,
                           NumCustom > 3 ? 1.0f : 0.0f};
    glUniform4fv(Program.Loc("uCustomMask"), 1, Mask);

    if (!P.bInstanced)
    {
        glUniform4fv(Program.Loc("uCustom"), 1, P.Custom);
        // Six faces of two triangles make 36 indices, read from the start of the shared quad index
        // buffer.
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_INT, nullptr);
        ++Stats.DrawCalls;
        Stats.FacesDrawn += 6;
        return;
    }

    glActiveTexture(GL_TEXTURE0 + UnitInstances);
    glBindTexture(GL_TEXTURE_BUFFER, P.InstanceTexture);
    glActiveTexture(GL_TEXTURE0 + UnitFaces);
    glBindTexture(GL_TEXTURE_BUFFER, P.FaceTexture);
    if (P.bMerged)
    {
        glActiveTexture(GL_TEXTURE0 + UnitCells);
        glBindTexture(GL_TEXTURE_BUFFER, P.CellTexture);
        glUniform4fv(Program.Loc("uGridOrigin"), 1, P.GridOrigin);
        glUniform3i(Program.Loc("uGridDims"), P.GridDims[0], P.GridDims[1], P.GridDims[2]);
    }

    // One range for each face direction at most, so six entries are enough.
    GLsizei Counts[6];
    const void* Offsets[6];
    GLint BaseVertices[6];
    int Ranges = 0;
    auto AddRange = [&](int32_t First, int32_t Count) {
        if (Count <= 0)
        {
            return;
        }
        // Joins a range that starts where the last one ended. Dividing the base vertex by 4 and
        // the count by 6 turns both back into faces: after faces 0 to 9, a range with First = 10
        // and Count = 15 extends the entry to 150 indices, or 25 faces.
        if (Ranges > 0 && BaseVertices[Ranges - 1] / 4 + Counts[Ranges - 1] / 6 == First)
        {
            Counts[Ranges - 1] += Count * 6;
            return;
        }
        Counts[Ranges] = Count * 6;
        // Every range reads the index buffer from its start and is moved by its base vertex, four
        // vertices per face. The buffer therefore needs to cover only the longest range, not the
        // whole mesh.
        Offsets[Ranges] = nullptr;
        BaseVertices[Ranges] = First * 4;
        ++Ranges;
    };
    if (P.bGrid)
    {
        // Whole directions whose every face looks away from the eye are skipped.
        FAffine3x4 Inverse;
        // The matrix is relative to the eye, so the eye is the origin there and the inverse's
        // translation is its position in local space.
        Item.Model.Inverse(Inverse);
        const FVec3f Eye = Inverse.Translation();
        for (int F = 0; F < 6; ++F)
        {
            // Directions are ordered +X, -X, +Y, -Y, +Z, -Z, so F / 2 is the axis and an even F is
            // the positive side.
            const float E = Eye[F / 2];
            const bool bPositive = F % 2 == 0;
            // With the +X planes running from 50 to 450, an eye at X = 40 is behind them all and
            // the group is skipped; at X = 100 it stays, since the face at 50 can be seen. A
            // negative CullSign reverses this and skips a group only when every face looks towards
            // the eye.
            const bool bSkip = CullSign > 0 ? (bPositive ? E <= P.PlaneMin[F] : E >= P.PlaneMax[F])
                                            : (bPositive ? E >= P.PlaneMax[F] : E <= P.PlaneMin[F]);
            if (!bSkip)
            {
                AddRange(P.FaceGroupStart[F], P.FaceGroupStart[F + 1] - P.FaceGroupStart[F]);
            }
        }
    }
    else
    {
        AddRange(0, P.NumFaces);
    }
    if (Ranges == 0)
    {
        return;
    }
    for (int R = 0; R < Ranges; ++R)
    {
        Stats.FacesDrawn += Counts[R] / 6;
        // Grows the shared index buffer if needed, before the draw that reads it.
        EnsureQuadIndices(Counts[R] / 6);
    }
    // All ranges go out in one call, which is why the draw call count rises by one however many
    // there are.
    glMultiDrawElementsBaseVertex(GL_TRIANGLES, Counts, GL_UNSIGNED_INT, Offsets, Ranges, BaseVertices);
    ++Stats.DrawCalls;
}

// Chooses which lights get shadows, gives each a slot of six atlas tiles, and redraws only slots
// whose signature changed. OutSlots runs parallel to OutLights, with -1 for a light without a
// shadow; OutLights itself is only read. It leaves the atlas framebuffer bound once it reaches the
// drawing stage.
void FGLRenderer::RenderShadows(const FViewTransform& View, int32_t Quality, std::vector<uint32_t>& OutLights,
                                std::vector<int32_t>& OutSlots, FRenderFrameStats& Stats)
{
    const FRenderQualitySettings Q = FRenderQualitySettings::ForLevel(Quality);
    OutSlots.assign(OutLights.size(), -1);
    if (Q.ShadowLights <= 0)
    {
        return;
    }

    // The closest shadowing lights get the slots.
    std::vector<std::pair<float, size_t>> Candidates;
    for (size_t I = 0; I < OutLights.size(); ++I)
    {
        const FGLLight& L = Lights[OutLights[I]];
        if (L.Desc.bCastShadow)
        {
            const double Pos[3] = {L.Desc.Position.X, L.Desc.Position.Y, L.Desc.Position.Z};
            // Distance to the edge of the light's sphere, negative when the eye is inside it, so a
            // large light ranks ahead of a small one at the same place.
            const float Distance = Length(View.ToRelative(Pos)) - L.Desc.AttenuationRadius;
            Candidates.push_back({Distance, I});
        }
    }
    if (Candidates.empty())
    {
        return;
    }
    // Equal distances fall back to the index in the pair, which keeps the choice stable from frame
    // to frame.
    std::sort(Candidates.begin(), Candidates.end());
    Candidates.resize(std::min(Candidates.size(), static_cast<size_t>(Q.ShadowLights)));

    // Tile size and slot count fix the atlas layout, so a change in either discards the old tiles
    // along with the slots that describe them.
    if (ShadowTileSize != Q.ShadowTileSize || ShadowSlotCount != Q.ShadowLights)
    {
        ShadowAtlas.Release();
        ShadowTileSize = Q.ShadowTileSize;
        ShadowSlotCount = Q.ShadowLights;
        ShadowSlots.assign(static_cast<size_t>(ShadowSlotCount), FShadowSlot());
        // The smallest square grid that holds every face: 4 slots need 24 cells, so 5 x 5, and at
        // 512 pixels a tile the atlas is 2560 pixels wide.
        const int Cells = static_cast<int>(std::ceil(std::sqrt(float(ShadowSlotCount * 6))));
        ShadowAtlas.Width = ShadowAtlas.Height = Cells * ShadowTileSize;
        glGenTextures(1, &ShadowAtlas.Depth);
        glBindTexture(GL_TEXTURE_2D, ShadowAtlas.Depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, ShadowAtlas.Width, ShadowAtlas.Height, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a shadow sampler return the result of the depth comparison instead of the depth;
        // with linear filtering, neighbouring results can be blended into softer edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &ShadowAtlas.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowAtlas.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowAtlas.Depth, 0);
        // The framebuffer has depth but no colour attachment, so colour drawing and reading are
        // turned off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowAtlas.Framebuffer);
        glViewport(0, 0, ShadowAtlas.Width, ShadowAtlas.Height);
        glDisable(GL_SCISSOR_TEST);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const int Cells = static_cast<int>(std::ceil(std::sqrt(float(ShadowSlotCount * 6))));

    // Lights keep their slot while they stay among the chosen; a slot is re-rendered only
    // when the light or a shadow caster within its reach changed.
    std::vector<bool> SlotTaken(ShadowSlots.size(), false);
    // Slot for each candidate, -1 until one is found. Lights that already own a slot are matched
    // first, so that a newcomer cannot take a slot whose contents are still wanted.
    std::vector<int32_t> Assigned(Candidates.size(), -1);
    for (size_t C = 0; C < Candidates.size(); ++C)
    {
        // Combines the generation with the index, so a new light that reuses an old index does not
        // match the old slot. Adding one keeps the low half from being zero for index 0.
        const uint64_t Id = (static_cast<uint64_t>(Lights[OutLights[Candidates[C].second]].Generation) << 32) |
                            (OutLights[Candidates[C].second] + 1);
        for (size_t S = 0; S < ShadowSlots.size(); ++S)
        {
            if (ShadowSlots[S].LightId == Id && !SlotTaken[S])
            {
                Assigned[C] = static_cast<int32_t>(S);
                SlotTaken[S] = true;
                break;
            }
        }
    }
    for (size_t C = 0; C < Candidates.size(); ++C)
    {
        if (Assigned[C] >= 0)
        {
            continue;
        }
        // Takes the free slot that has gone unused the longest. One is always left, because
        // candidates were cut to the number of slots.
        size_t Best = ShadowSlots.size();
        for (size_t S = 0; S < ShadowSlots.size(); ++S)
        {
            if (!SlotTaken[S] && (Best == ShadowSlots.size() || ShadowSlots[S].LastUsedFrame < ShadowSlots[Best].LastUsedFrame))
            {
                Best = S;
            }
        }
        Assigned[C] = static_cast<int32_t>(Best);
        SlotTaken[Best] = true;
        ShadowSlots[Best].LightId = (static_cast<uint64_t>(Lights[OutLights[Candidates[C].second]].Generation) << 32) |
                                    (OutLights[Candidates[C].second] + 1);
        // Clears the previous light's signature so that the comparison below finds a difference
        // and redraws the tiles.
        ShadowSlots[Best].Signature = 0;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, ShadowAtlas.Framebuffer);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Faces are chosen through uCullSign instead, so the fixed culling stage stays out of the way.
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(EmptyVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIndexBuffer);

    for (size_t C = 0; C < Candidates.size(); ++C)
    {
        const size_t LightIndex = Candidates[C].second;
        const FGLLight& L = Lights[OutLights[LightIndex]];
        const int32_t Slot = Assigned[C];
        OutSlots[LightIndex] = Slot;
        FShadowSlot& S = ShadowSlots[static_cast<size_t>(Slot)];
        // Updated even when the cached tiles are reused, otherwise a steady light would look like
        // the oldest slot and be replaced.
        S.LastUsedFrame = FrameNumber;

        const double LightPos[3] = {L.Desc.Position.X, L.Desc.Position.Y, L.Desc.Position.Z};
        const float Radius = L.Desc.AttenuationRadius;
        std::vector<FDrawItem> Casters;
        // The signature covers the light's state, position and radius, then each caster in reach
        // with its revision. A caster that moves in, leaves or changes alters it.
        uint64_t Signature = HashMix(HashMix(0x5EED, L.Revision), static_cast<uint64_t>(L.Generation));
        Signature = HashMix(Signature, FloatBits(float(LightPos[0])) ^ (FloatBits(float(LightPos[1])) << 32));
        Signature = HashMix(Signature, FloatBits(float(LightPos[2])) ^ (FloatBits(Radius) << 32));
        for (FGLPrimitive& P : Primitives)
        {
            // Owner visibility is not tested here, so a primitive hidden from the current viewer
            // still casts a shadow.
            if (!P.bAlive || !P.Flags.bVisible || !P.Flags.bCastShadow || P.Mesh != ERenderMesh::Cube ||
                (P.bInstanced && P.NumFaces == 0))
            {
                continue;
            }
            const FAffine3x4 Model = P.Transform.RelativeTo(LightPos);
            if (IsDegenerateTransform(Model))
            {
                continue;
            }
            const FBox3f Bounds = (P.bInstanced ? P.LocalBounds : CubeBox()).Transformed(Model);
            // Matrices here are relative to the light, so the light is the origin and a box
            // further away than the radius cannot cast a shadow that matters.
            if (SquaredDistancePointBox(FVec3f(0, 0, 0), Bounds) > Radius * Radius)
            {
                continue;
            }
            Casters.push_back({&P, Model});
            Signature = HashMix(Signature, reinterpret_cast<uintptr_t>(&P) ^ (static_cast<uint64_t>(P.Revision) << 40));
        }
        // Nothing changed since the tiles were drawn, so their depth in the atlas is reused.
        if (Signature == S.Signature)
        {
            continue;
        }
        S.Signature = Signature;
        ++Stats.ShadowMapsRendered;

        for (int Face = 0; Face < 6; ++Face)
        {
            // Six consecutive cells belong to a slot. In a 5-wide grid of 512-pixel tiles, slot 3
            // and face 2 give cell 20, which is column 0 and row 4, at pixel (0, 2048).
            const int Cell = Slot * 6 + Face;
            const int X = (Cell % Cells) * ShadowTileSize, Y = (Cell / Cells) * ShadowTileSize;
            glViewport(X, Y, ShadowTileSize, ShadowTileSize);
            // A viewport does not limit glClear, so without the scissor this clear would wipe the
            // tiles of the other lights.
            glScissor(X, Y, ShadowTileSize, ShadowTileSize);
            glClearDepth(1.0);
            glClear(GL_DEPTH_BUFFER_BIT);

            FViewTransform FaceView;
            FaceView.Forward = ShadowForward[Face];
            FaceView.Right = ShadowRight[Face];
            FaceView.Up = ShadowUp[Face];
            // Scales of 1 give a 90 degree view on both axes, so six faces together surround the
            // light. The view's origin needs no value, as the casters are already relative to the
            // light.
            FaceView.XScale = FaceView.YScale = 1.0f;
            FaceView.NearPlane = ShadowNearPlane;
            FPlane4 Planes[5];
            FrustumPlanes(FaceView, Planes);
            const FMat4f VP = FaceView.RelativeViewProjection(bZeroToOneDepth);
            // One pass per geometry kind, so each program is bound once per face instead of once
            // per caster.
            for (int Variant = 0; Variant < 3; ++Variant)
            {
                FGLProgram& Program = Variant == 2 ? ShadowMerged : (Variant ? ShadowInstanced : ShadowStatic);
                glUseProgram(Program.Id);
                glUniformMatrix4fv(Program.Loc("uViewProj"), 1, GL_FALSE, VP.M);
                // The lower limit avoids division by zero for a light with a tiny radius.
                glUniform1f(Program.Loc("uInvRadius"), 1.0f / std::max(Radius, 1e-3f));
                glUniform1i(Program.Loc("uInstances"), UnitInstances);
                glUniform1i(Program.Loc("uFaces"), UnitFaces);
                for (const FDrawItem& Item : Casters)
                {
                    const int Kind = Item.Primitive->bInstanced ? (Item.Primitive->bMerged ? 2 : 1) : 0;
                    if (Kind != Variant)
                    {
                        continue;
                    }
                    const FBox3f Bounds =
                        (Item.Primitive->bInstanced ? Item.Primitive->LocalBounds : CubeBox()).Transformed(Item.Model);
                    if (BoxInFrustum(Bounds, Planes))
                    {
                        // Faces turned away from the light cast the shadow: no acne on lit faces.
                        DrawPrimitive(Program, Item, -1.0f, nullptr, Stats);
                    }
                }
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Splits the view into screen tiles and depth slices and lists the lights that touch each cell.
// VisibleLights must hold at most MaxLightsInView entries, because LightData has a fixed size and
// is written without a further check.
void FGLRenderer::BuildClusters(const FViewTransform& View, int Width, int Height,
                                const std::vector<int32_t>& ShadowSlotOfLight, const std::vector<uint32_t>& VisibleLights)
{
    // Rounds up so that a partial tile at the edge still counts: 1280 x 720 gives 20 x 12 tiles,
    // or 5760 clusters with 24 slices.
    ClusterDims[0] = (Width + ClusterTilePixels - 1) / ClusterTilePixels;
    ClusterDims[1] = (Height + ClusterTilePixels - 1) / ClusterTilePixels;
    ClusterDims[2] = ClusterSlices;
    const float Near = View.NearPlane;
    const float LogRange = std::log(ClusterFar / Near);
    ClusterParams[0] = float(ClusterTilePixels);
    // These two values map depth to a slice as log(z) * scale + bias. For a near plane of 10,
    // depth 10 gives 0, about 632 gives 12 and 40000 gives 24.
    ClusterParams[1] = float(ClusterSlices) / LogRange;
    ClusterParams[2] = -float(ClusterSlices) * std::log(Near) / LogRange;

    LightData.assign(static_cast<size_t>(MaxLightsInView) * 8, 0.0f);
    struct FLightView
    {
        FVec3f Centre;  // view space: x right, y up, z forward
        float Radius;
    };
    std::vector<FLightView> ViewLights(VisibleLights.size());
    for (size_t I = 0; I < VisibleLights.size(); ++I)
    {
        const FRenderPointLight& L = Lights[VisibleLights[I]].Desc;
        const double Pos[3] = {L.Position.X, L.Position.Y, L.Position.Z};
        const FVec3f Rel = View.ToRelative(Pos);
        // Eight floats per light: eye-relative position and radius, then colour times intensity
        // and the shadow slot. The axes are still the world's; only the binning below uses view
        // axes.
        float* T = &LightData[I * 8];
        T[0] = Rel.X;
        T[1] = Rel.Y;
        T[2] = Rel.Z;
        T[3] = L.AttenuationRadius;
        T[4] = L.Color.R * L.Intensity;
        T[5] = L.Color.G * L.Intensity;
        T[6] = L.Color.B * L.Intensity;
        // The slot travels as a float in the last component, with -1 meaning that the light has no
        // shadow.
        T[7] = static_cast<float>(I < ShadowSlotOfLight.size() ? ShadowSlotOfLight[I] : -1);
        ViewLights[I] = {FVec3f(Dot(Rel, View.Right), Dot(Rel, View.Up), Dot(Rel, View.Forward)), L.AttenuationRadius};
    }

    // Each cluster's view-space box; lights are binned by sphere-box overlap.
    const int NX = ClusterDims[0], NY = ClusterDims[1], NZ = ClusterDims[2];
    const int NumClusters = NX * NY * NZ;
    std::vector<std::pair<uint32_t, uint32_t>> Pairs;  // cluster, light
    // The inverse of the slice mapping, except that the last slice has practically no end, so
    // lights beyond ClusterFar still land in it.
    auto SliceDepth = [&](int S) { return S >= NZ ? 1e30f : Near * std::exp(LogRange * float(S) / float(NZ)); };
    for (size_t I = 0; I < ViewLights.size(); ++I)
    {
        const FLightView& L = ViewLights[I];
        const float ZMin = L.Centre.Z - L.Radius, ZMax = L.Centre.Z + L.Radius;
        if (ZMax < Near)
        {
            continue;
        }
        for (int Z = 0; Z < NZ; ++Z)
        {
            // The first slice starts at the eye instead of the near plane, which only makes its
            // boxes larger.
            const float D0 = Z == 0 ? 0.0f : SliceDepth(Z), D1 = SliceDepth(Z + 1);
            if (D1 < ZMin || D0 > ZMax)
            {
                continue;
            }
            // Tiles widen with depth, so the box is measured no deeper than the light reaches.
            // Without this the last slice, which ends at 1e30, would give boxes so wide that
            // nearly any light would touch them.
            const float DFar = std::min(D1, std::max(ZMax, D0));
            for (int Y = 0; Y < NY; ++Y)
            {
                const float NdcY0 = float(Y * ClusterTilePixels) / float(Height) * 2.0f - 1.0f;
                // The last tile is cut at the edge of the target: with a height of 720, row 11
                // covers pixels 704 to 720 and ends at 1 rather than beyond it.
                const float NdcY1 = std::min(float((Y + 1) * ClusterTilePixels) / float(Height), 1.0f) * 2.0f - 1.0f;
                for (int X = 0; X < NX; ++X)
                {
                    const float NdcX0 = float(X * ClusterTilePixels) / float(Width) * 2.0f - 1.0f;
                    const float NdcX1 = std::min(float((X + 1) * ClusterTilePixels) / float(Width), 1.0f) * 2.0f - 1.0f;
                    // The tile's frustum slice is bounded by its corners at both depths.
                    FBox3f Box;
                    for (float D : {D0, DFar})
                    {
                        // Undoes the projection: a view-space x is NDC x times depth over XScale.
                        // Two opposite corners at each depth are enough for an axis-aligned box.
                        Box.Add(FVec3f(NdcX0 * D / View.XScale, NdcY0 * D / View.YScale, D));
                        Box.Add(FVec3f(NdcX1 * D / View.XScale, NdcY1 * D / View.YScale, D));
                    }
                    // Restores the slice's full depth after the sideways extent was measured at
                    // the shorter one.
                    if (D1 > DFar)
                    {
                        Box.Max.Z = D1;
                    }
                    if (SquaredDistancePointBox(L.Centre, Box) <= L.Radius * L.Radius)
                    {
                        // X varies fastest, then Y, then the slice; a reader of the cluster table
                        // must use the same order.
                        Pairs.push_back({static_cast<uint32_t>((Z * NY + Y) * NX + X), static_cast<uint32_t>(I)});
                    }
                }
            }
        }
    }
    // Brings each cluster's pairs together. A stable sort keeps lights in their original order, so
    // when a cluster overflows, those earliest in VisibleLights are kept.
    std::stable_sort(Pairs.begin(), Pairs.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    // Two numbers per cluster, the start in IndexData and the count. Clusters with no light keep
    // 0, 0. If cluster 3 has lights 0 and 2 and cluster 7 has light 2, IndexData is 0, 2, 2 and
    // the entries are 0, 2 and 2, 1.
    ClusterData.assign(static_cast<size_t>(NumClusters) * 2, 0u);
    IndexData.clear();
    for (size_t I = 0; I < Pairs.size();)
    {
        const uint32_t Cluster = Pairs[I].first;
        ClusterData[Cluster * 2] = static_cast<uint32_t>(IndexData.size());
        uint32_t Count = 0;
        // Keeps advancing past the limit without storing, so that the outer loop resumes at the
        // next cluster.
        for (; I < Pairs.size() && Pairs[I].first == Cluster; ++I)
        {
            if (Count < MaxLightsPerCluster)
            {
                IndexData.push_back(Pairs[I].second);
                ++Count;
            }
        }
        ClusterData[Cluster * 2 + 1] = Count;
    }
    if (!LightBuffer)
    {
        glGenBuffers(1, &LightBuffer);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, LightBuffer);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(LightData.size() * sizeof(float)), LightData.data(),
                 GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, LightBlockBinding, LightBuffer);
    UploadBufferTexture(ClusterBuffer, ClusterTexture, GL_RG32UI, ClusterData.data(), ClusterData.size() * sizeof(uint32_t));
    UploadBufferTexture(IndexBuffer, IndexTexture, GL_R32UI, IndexData.data(), IndexData.size() * sizeof(uint32_t));
}

// Renders one complete frame at the resolution the quality level asks for. The order of the steps
// matters, since later ones read members and GL objects filled by earlier ones.
void FGLRenderer::RenderScene(const FViewTransform& DisplayView, uint64_t ViewerId, const FRenderPostProcess& Post,
                              const FRenderEnvironment& Environment, int32_t Quality, FRenderFrameStats& Stats)
{
    // Advanced before the shadow pass, which stamps slots with it to find the least recently used
    // one.
    ++FrameNumber;
    const FRenderQualitySettings Q = FRenderQualitySettings::ForLevel(Quality);
    const float Scale = Q.ScreenPercentage / 100.0f;
    // At 50 percent a 1920 x 1080 display renders at 960 x 540. The limit of one pixel keeps the
    // targets valid for very small views.
    const int Width = std::max(1, static_cast<int>(std::lround(DisplayView.Width * Scale)));
    const int Height = std::max(1, static_cast<int>(std::lround(DisplayView.Height * Scale)));
    Stats.SceneWidth = Width;
    Stats.SceneHeight = Height;
    // The projection depends only on the aspect ratio, so it is the same at any resolution.
    FViewTransform View = DisplayView;
    View.Width = Width;
    View.Height = Height;

    // Everything dirty is uploaded, seen or not: shadows need casters outside the view too.
    for (FGLPrimitive& P : Primitives)
    {
        if (P.bAlive && P.bInstanced && P.bInstancesDirty)
        {
            UploadInstances(P);
        }
    }
    std::vector<FDrawItem> Items;
    CullAndCollect(View, ViewerId, Items);
    Stats.PrimitivesDrawn = static_cast<int32_t>(Items.size());

    // Lights that can touch anything in view.
    FPlane4 Planes[5];
    FrustumPlanes(View, Planes);
    std::vector<uint32_t> VisibleLights;
    // Stops at the size of the light block. Lights are taken in storage order, so when more are in
    // view, it is the later ones that are left out, not the most distant.
    for (size_t I = 0; I < Lights.size() && VisibleLights.size() < MaxLightsInView; ++I)
    {
        const FGLLight& L = Lights[I];
        // The negated comparison also rejects an intensity that is not a number, which a plain <=
        // 0 test would let through.
        if (!L.bAlive || !L.Desc.bVisible || L.Desc.AttenuationRadius <= 0 || !(L.Desc.Intensity > 0))
        {
            continue;
        }
        const double Pos[3] = {L.Desc.Position.X, L.Desc.Position.Y, L.Desc.Position.Z};
        if (SphereInFrustum(View.ToRelative(Pos), L.Desc.AttenuationRadius, Planes))
        {
            VisibleLights.push_back(static_cast<uint32_t>(I));
        }
    }
    Stats.LightsInView = static_cast<int32_t>(VisibleLights.size());

    std::vector<int32_t> ShadowSlotOfLight;
    RenderShadows(View, Quality, VisibleLights, ShadowSlotOfLight, Stats);
    BuildClusters(View, Width, Height, ShadowSlotOfLight, VisibleLights);

    // Comes after the shadow pass, which leaves its own framebuffer, viewport and depth settings
    // behind; the lines below replace them all.
    EnsureSceneTargets(Width, Height, Q.BloomLevels);
    glBindFramebuffer(GL_FRAMEBUFFER, SceneTarget.Framebuffer);
    glViewport(0, 0, Width, Height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Depth writes must be on before the clear, as glClear respects the depth mask.
    glDepthMask(GL_TRUE);
    glClearColor(Environment.Background.R, Environment.Background.G, Environment.Background.B, 1.0f);
    // With a zero-to-one depth range the scene uses reversed depth: far is 0 and nearer pixels are
    // greater. The clear value and the comparison must switch together, or every pixel would be
    // rejected.
    glClearDepth(bZeroToOneDepth ? 0.0 : 1.0);
    glDepthFunc(bZeroToOneDepth ? GL_GREATER : GL_LESS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE0 + UnitClusters);
    glBindTexture(GL_TEXTURE_BUFFER, ClusterTexture);
    glActiveTexture(GL_TEXTURE0 + UnitIndices);
    glBindTexture(GL_TEXTURE_BUFFER, IndexTexture);
    glActiveTexture(GL_TEXTURE0 + UnitShadow);
    glBindTexture(GL_TEXTURE_2D, ShadowAtlas.Depth);

    // Grouped by program, near to far inside each group so early depth rejects hidden pixels.
    for (FDrawItem& Item : Items)
    {
        // Materials are built before sorting, so the sort key uses the one that will be drawn. An
        // invalid index or a failed build switches the primitive to material 0 for good, not just
        // for this frame, so entry 0 must exist.
        if (Item.Primitive->Material < 0 || Item.Primitive->Material >= static_cast<int32_t>(Materials.size()) ||
            !BuildMaterial(Materials[static_cast<size_t>(Item.Primitive->Material)]))
        {
            Item.Primitive->Material = 0;
        }
    }
    std::vector<std::pair<float, size_t>> Order(Items.size());
    for (size_t I = 0; I < Items.size(); ++I)
    {
        const FGLPrimitive& P = *Items[I].Primitive;
        const FBox3f B = (P.bInstanced ? P.LocalBounds : CubeBox()).Transformed(Items[I].Model);
        // Zero when the eye is inside the bounds, which places that item first in its group.
        const float Distance = std::sqrt(SquaredDistancePointBox(FVec3f(0, 0, 0), B));
        // Three numbers per material, one for each program variant: material 2 gives 6 for static,
        // 7 for instanced and 8 for merged.
        const float Group = float(P.Material * 3 + (P.bInstanced ? (P.bMerged ? 2 : 1) : 0));
        // Packs both sort criteria into one number: group 1 at distance 250 gives 10000250.
        // Capping the distance at 9e6 keeps a far item from spilling into the next group, which
        // starts 1e7 higher.
        Order[I] = {Group * 1e7f + std::min(Distance, 9e6f), I};
    }
    std::sort(Order.begin(), Order.end());

    glBindVertexArray(EmptyVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIndexBuffer);
    // A plain cube draws six quads without asking for index space itself, so the space is reserved
    // once here.
    EnsureQuadIndices(6);
    FGLProgram* Current = nullptr;
    for (const auto& [Key, Index] : Order)
    {
        const FDrawItem& Item = Items[Index];
        FGLMaterial& M = Materials[static_cast<size_t>(Item.Primitive->Material)];
        FGLProgram& Program = ProgramFor(M, *Item.Primitive);
        // Sorting puts items that share a program next to each other, so the shared uniforms are
        // set once per group.
        if (&Program != Current)
        {
            BindSceneUniforms(Program, View, Environment);
            Current = &Program;
        }
        DrawPrimitive(Program, Item, 1.0f, &M.Data, Stats);
    }
    // Counts every live primitive that was not drawn, including hidden ones and those without
    // faces, not just those outside the view.
    Stats.PrimitivesCulled = static_cast<int32_t>(std::count_if(Primitives.begin(), Primitives.end(),
                                                                [](const FGLPrimitive& P) { return P.bAlive; })) -
                             Stats.PrimitivesDrawn;

    // Bloom and composite follow the scene's drawing, so its depth test is switched off before
    // they start.
    glDisable(GL_DEPTH_TEST);
    RenderBloom(Post, Q.BloomLevels);
    RenderComposite(Post, Q.BloomLevels);
}
