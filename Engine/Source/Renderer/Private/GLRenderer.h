#pragma once

// The GL 3.3 scene renderer behind the render device: retained primitives and lights, clustered
// forward shading, cube shadow maps in one atlas, bloom and the display composite, the canvas.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Renderer/CanvasDrawList.h"
#include "Renderer/FaceMask.h"
#include "Renderer/MaterialFile.h"
#include "Renderer/PngFile.h"
#include "Renderer/RenderMath.h"
#include "Renderer/RenderTypes.h"
#include "Renderer/ViewTransform.h"

struct FGLProgram
{
    GLuint Id = 0;
    std::unordered_map<std::string, GLint> Locations;

    GLint Loc(const char* Name);
};

// Compiles programs from Engine/Shaders with a small #include resolver and injected defines.
class FGLShaderLibrary
{
public:
    void SetDirectory(const std::string& Dir) { Directory = Dir; }
    // Vertex + fragment program; Prelude goes right after the #version line of both stages.
    bool Build(FGLProgram& Out, const std::string& Vertex, const std::string& Fragment, const std::string& Prelude,
               std::string& OutError, const std::string& FragmentPostlude = std::string());

private:
    bool LoadSource(const std::string& Name, std::string& Out, int Depth, std::string& OutError);
    std::string Directory;
};

// Packed primitive-to-world map: float linear part, double translation.
struct FPrimitiveTransform
{
    float Linear[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double Translation[3] = {0, 0, 0};

    FAffine3x4 RelativeTo(const double Origin[3]) const;
};

struct FGLMaterial
{
    FMaterialFileData Data;
    std::string Name;
    FGLProgram StaticProgram;
    FGLProgram InstancedProgram;
    FGLProgram MergedProgram;
    bool bBuilt = false;
    bool bFailed = false;
};

struct FGLPrimitive
{
    bool bAlive = false;
    uint32_t Generation = 0;
    bool bInstanced = false;
    ERenderMesh Mesh = ERenderMesh::Cube;
    FPrimitiveTransform Transform;
    FRenderPrimitiveFlags Flags;
    int32_t Material = 0;
    float Params[MaxMaterialParameterFloats] = {};
    float Custom[MaxMaterialCustomFloats] = {};
    int32_t NumCustom = 0;
    // Bumped on every change that can alter shadows.
    uint32_t Revision = 1;

    // Instanced only: component-space instances and their custom floats (CPU copy).
    std::vector<FAffine3x4> Instances;
    std::vector<float> InstanceCustom;
    int32_t NumCustomPerInstance = 0;
    bool bInstancesDirty = false;

    // Uploaded instance data and the visible-face list, grouped by face direction for grids.
    GLuint InstanceBuffer = 0, InstanceTexture = 0;
    GLuint FaceBuffer = 0, FaceTexture = 0;
    int32_t NumFaces = 0;
    int32_t FaceGroupStart[7] = {};
    bool bGrid = false;
    // Grids draw rectangles of coplanar faces, each pixel looking its cell up.
    bool bMerged = false;
    GLuint CellBuffer = 0, CellTexture = 0;
    float GridOrigin[4] = {};
    int32_t GridDims[3] = {};
    float PlaneMin[6] = {};
    float PlaneMax[6] = {};
    FBox3f LocalBounds;
};

struct FGLLight
{
    bool bAlive = false;
    uint32_t Generation = 0;
    FRenderPointLight Desc;
    uint32_t Revision = 1;
};

struct FGLTexture
{
    bool bAlive = false;
    uint32_t Generation = 0;
    GLuint Id = 0;
    int32_t Width = 0, Height = 0;
    ERenderTextureFormat Format = ERenderTextureFormat::RGBA8;
};

// A colour target with optional depth.
struct FGLTarget
{
    GLuint Framebuffer = 0, Color = 0, Depth = 0;
    int Width = 0, Height = 0;

    void Release();
};

struct FShadowSlot
{
    uint64_t LightId = 0;
    uint64_t Signature = 0;
    uint32_t LastUsedFrame = 0;
};

class FGLRenderer
{
public:
    ~FGLRenderer();

    bool Init(const std::string& ShaderDir, std::string& OutError);
    const std::string& GetRendererName() const { return RendererName; }
    void SetHideSharedFaces(bool bHide) { bHideSharedFaces = bHide; }

    int32_t AddMaterial(const std::string& Name, const FMaterialFileData& Data);
    const FMaterialFileData* GetMaterialData(int32_t Material) const;

    uint64_t CreatePrimitive(bool bInstanced);
    void DestroyPrimitive(uint64_t Id);
    FGLPrimitive* FindPrimitive(uint64_t Id);

    uint64_t CreateLight();
    void DestroyLight(uint64_t Id);
    FGLLight* FindLight(uint64_t Id);

    uint64_t CreateTexture(int32_t Width, int32_t Height, ERenderTextureFormat Format, const void* Pixels);
    void UpdateTexture(uint64_t Id, int32_t X, int32_t Y, int32_t Width, int32_t Height, const void* Pixels);
    void DestroyTexture(uint64_t Id);

    // Draws the scene of View (sized to the display) with the settings into the composite.
    void RenderScene(const FViewTransform& View, uint64_t ViewerId, const FRenderPostProcess& Post,
                     const FRenderEnvironment& Environment, int32_t Quality, FRenderFrameStats& Stats);
    // Draws a canvas list over the composite.
    void RenderCanvas(const FCanvasDrawList& List, FRenderFrameStats& Stats);
    // Reads the composite as drawn so far.
    bool ReadComposite(FImageRGBA8& Out);
    // Sizes the composite to the display; clears it when nothing draws the scene.
    void PrepareComposite(int Width, int Height);
    // Copies the composite to the window's framebuffer.
    void BlitToDefault(int Width, int Height);

private:
    struct FDrawItem
    {
        FGLPrimitive* Primitive;
        FAffine3x4 Model;  // relative to the eye
    };

    bool BuildMaterial(FGLMaterial& M);
    void UploadInstances(FGLPrimitive& P);
    void BuildFaceList(FGLPrimitive& P, const std::vector<uint8_t>& Masks);
    void BuildMergedFaces(FGLPrimitive& P, const FInstanceGrid& Grid, const std::vector<uint8_t>& Masks);
    void EnsureQuadIndices(int32_t Faces);
    void EnsureSceneTargets(int Width, int Height, int32_t BloomLevels);
    void CullAndCollect(const FViewTransform& View, uint64_t ViewerId, std::vector<FDrawItem>& Out);
    void BuildClusters(const FViewTransform& View, int Width, int Height, const std::vector<int32_t>& ShadowSlots,
                       const std::vector<uint32_t>& Lights);
    void RenderShadows(const FViewTransform& View, int32_t Quality, std::vector<uint32_t>& OutLights,
                       std::vector<int32_t>& OutSlots, FRenderFrameStats& Stats);
    FGLProgram& ProgramFor(FGLMaterial& M, const FGLPrimitive& P);
    void DrawPrimitive(FGLProgram& Program, const FDrawItem& Item, float CullSign, const FMaterialFileData* Material,
                       FRenderFrameStats& Stats);
    void RenderBloom(const FRenderPostProcess& Post, int32_t Levels);
    void RenderComposite(const FRenderPostProcess& Post, int32_t BloomLevels);
    void BindSceneUniforms(FGLProgram& P, const FViewTransform& View, const FRenderEnvironment& Env);

    FGLShaderLibrary Shaders;
    std::string RendererName;
    bool bInitialised = false;
    bool bZeroToOneDepth = false;
    bool bHideSharedFaces = true;

    std::vector<FGLMaterial> Materials;
    std::vector<FGLPrimitive> Primitives;
    std::vector<uint32_t> FreePrimitives;
    std::vector<FGLLight> Lights;
    std::vector<uint32_t> FreeLights;
    std::vector<FGLTexture> Textures;
    std::vector<uint32_t> FreeTextures;

    GLuint EmptyVao = 0;
    GLuint QuadIndexBuffer = 0;
    int32_t QuadIndexFaces = 0;

    FGLProgram ShadowStatic, ShadowInstanced, ShadowMerged;
    FGLProgram BloomPrefilter, BloomDown, BloomUp, Composite, Blit, Canvas;

    FGLTarget SceneTarget;
    std::vector<FGLTarget> BloomTargets;
    FGLTarget CompositeTarget;
    FGLTarget ShadowAtlas;
    int32_t ShadowTileSize = 0;
    int32_t ShadowSlotCount = 0;
    std::vector<FShadowSlot> ShadowSlots;
    uint32_t FrameNumber = 0;

    // Cluster grid and light data, rebuilt every frame.
    GLuint LightBuffer = 0;
    GLuint ClusterBuffer = 0, ClusterTexture = 0;
    GLuint IndexBuffer = 0, IndexTexture = 0;
    int ClusterDims[3] = {1, 1, 1};
    float ClusterParams[3] = {64, 1, 0};
    std::vector<float> LightData;
    std::vector<uint32_t> ClusterData;
    std::vector<uint32_t> IndexData;

    GLuint CanvasVao = 0, CanvasVbo = 0;
    GLuint WhiteTexture = 0;
    std::vector<float> CanvasVertices;
};
