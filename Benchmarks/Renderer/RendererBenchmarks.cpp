// Frame cost of a voxel level on the GL device: 600 wall chunks of 1000 cubes (600k instances,
// most faces shared) under 40 point lights at 1280x720.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Renderer/RenderDevice.h"

namespace
{
constexpr int ChunkCount = 600;
constexpr int WallLength = 25, WallThickness = 2, WallHeight = 20;  // voxels: 1000 per chunk
constexpr float Voxel = 10.0f;
constexpr float Cell = WallLength * Voxel;
// 17 rooms a side have 18 wall lines on each axis, so 2 * 18 * 17 = 612 edges. That is enough for
// the 600 chunks; the last 12 edges stay open.
constexpr int GridCells = 17;
constexpr int LightCount = 40;
constexpr int ShadowLights = 8;

// A null Device means that creation failed and Failure holds the reason. Instances counts the
// cubes submitted, for the report.
struct FLevel
{
    std::unique_ptr<IRenderDevice> Device;
    std::string Failure;
    int64 Instances = 0;
};

FMaterialFileData LoadMaterial(const char* Path)
{
    FMaterialFileData Data;
    std::string Error;
    if (!LoadMaterialFile(MaterialObjectPathToFile(Path, DefaultContentDirectory()), Data, Error))
    {
        // A failed load is printed and the data returned as it stands, so the benchmark carries
        // on.
        std::fprintf(stderr, "%s\n", Error.c_str());
    }
    return Data;
}

// Walls along the edges of a grid of square rooms, one chunk per edge.
void BuildLevel(FLevel& L)
{
    IRenderDevice& D = *L.Device;
    const FMaterialFileData Solid = LoadMaterial("/Game/Materials/M_VoxelSolid.M_VoxelSolid");
    const FRenderMaterialId SolidId = D.RegisterMaterial("/Game/Materials/M_VoxelSolid.M_VoxelSolid", Solid);
    float Params[MaxMaterialParameterFloats];
    Solid.FillDefaults(Params);

    std::vector<FTransform> Instances;
    std::vector<float> Custom;
    int Built = 0;
    // Built is tested at each level so that all three loops end once 600 chunks exist. Axis 0
    // places 18 * 17 = 306 of them and axis 1 the other 294.
    for (int Axis = 0; Axis < 2 && Built < ChunkCount; ++Axis)
    {
        for (int A = 0; A <= GridCells && Built < ChunkCount; ++A)
        {
            for (int B = 0; B < GridCells && Built < ChunkCount; ++B, ++Built)
            {
                // The vectors are reused to avoid reallocating for each chunk, so the pointers
                // handed to the device below are good only until the next chunk is filled.
                Instances.clear();
                Custom.clear();
                for (int Z = 0; Z < WallHeight; ++Z)
                {
                    for (int T = 0; T < WallThickness; ++T)
                    {
                        for (int U = 0; U < WallLength; ++U)
                        {
                            // Adding 0.5 gives the voxel's centre: voxel 0 spans 0 to 10 and is
                            // placed at 5.
                            const FVector Local((U + 0.5) * Voxel, (T + 0.5) * Voxel, (Z + 0.5) * Voxel);
                            Instances.push_back(FTransform(FQuat::Identity, Local, FVector(0.1, 0.1, 0.1)));
                            // The remainder runs 0 to 4, so Shade lies between 0.35 and 0.45: U 2,
                            // Z 0 gives 14 % 5 = 4 and 0.45, while U 1, Z 1 gives 0 and 0.35.
                            const float Shade = 0.35f + 0.1f * float((U * 7 + Z * 3) % 5) / 4.0f;
                            // Four floats per cube, matching the 4 passed to
                            // SetPrimitiveInstances. The last is 3 on layer 12 alone and 0
                            // elsewhere.
                            Custom.insert(Custom.end(), {Shade, Shade * 0.8f, Shade * 1.2f, Z == 12 ? 3.0f : 0.0f});
                        }
                    }
                }
                // A picks the wall line and B the place along it. Chunks are built along local X,
                // so those on axis 1 are turned 90 degrees to run along Y.
                const FVector Origin = Axis == 0 ? FVector(B * Cell, A * Cell, 0) : FVector(A * Cell, B * Cell, 0);
                const FRotator Turn(0, Axis == 0 ? 0 : 90, 0);
                const FRenderPrimitiveId Chunk = D.CreatePrimitive(true);
                D.SetPrimitiveMaterial(Chunk, SolidId, Params);
                D.SetPrimitiveTransform(Chunk, FTransform(Turn, Origin, FVector(1, 1, 1)));
                D.SetPrimitiveInstances(Chunk, Instances.data(), static_cast<int32>(Instances.size()), Custom.data(), 4);
                L.Instances += static_cast<int64>(Instances.size());
            }
        }
    }
    for (int I = 0; I < LightCount; ++I)
    {
        FRenderPointLight Light;
        // Lights form 8 columns and 5 rows, and the half cells put each in the middle of a room:
        // light 9 has X 1, Y 1 and stands at (3.5, 4.5) cells, or (875, 1125).
        const int X = I % 8, Y = I / 8;
        Light.Position = FVector((X * 2 + 1.5) * Cell, (Y * 3 + 1.5) * Cell, 170);
        Light.Color = FLinearColor(1.0f, 0.85f + 0.03f * float(I % 5), 0.7f + 0.06f * float(I % 4), 1);
        Light.Intensity = 30.0f;
        Light.AttenuationRadius = 1200.0f;
        // The first eight lights, which are the whole row with Y 0, cast shadows.
        Light.bCastShadow = I < ShadowLights;
        D.SetLight(D.CreateLight(), Light);
    }
}

FLevel& Level()
{
    // Built on first use and shared by each later run, so the 600 chunks are uploaded to one
    // device. A failed creation is kept too, and each run then skips.
    static FLevel L = [] {
        FLevel Out;
        FRenderDeviceDesc Desc;
        Desc.Width = 1280;
        Desc.Height = 720;
        Desc.bVSync = false;
        Out.Device = CreateGLRenderDevice(Desc, Out.Failure);
        if (Out.Device)
        {
            std::printf("GL renderer: %s\n", Out.Device->GetRendererName().c_str());
            BuildLevel(Out);
        }
        return Out;
    }();
    return L;
}

void RenderFrames(benchmark::State& State, const FRenderView& View, int32 Quality)
{
    FLevel& L = Level();
    if (!L.Device)
    {
        State.SkipWithError(("no GL context: " + L.Failure).c_str());
        return;
    }
    // Set on each run because the device is shared and the run before may have used another level.
    L.Device->SetQualityLevel(Quality);
    FRenderPostProcess Post;
    Post.BloomIntensity = 0.5f;
    Post.BloomThreshold = 0.7f;
    Post.SceneFringeIntensity = 0.8f;
    Post.VignetteIntensity = 0.5f;
    // The first frame uploads the instances and fills the shadow maps.
    L.Device->BeginFrame(View, Post);
    L.Device->RenderScene();
    L.Device->EndFrame(true);
    double Cpu = 0, Gpu = 0;
    int64 Faces = 0, Draws = 0;
    for (auto _ : State)
    {
        L.Device->BeginFrame(View, Post);
        L.Device->RenderScene();
        L.Device->GetCanvas(ECanvasLayer::HUD).DrawRect(FLinearColor(0, 1, 0, 0.5f), 10, 10, 200, 20);
        L.Device->EndFrame(true);
        // Read after EndFrame, which completes the frame the stats describe. Times are summed over
        // the run, while faces and draws keep the last frame's value, as the view doesn't change.
        const FRenderFrameStats& S = L.Device->GetLastFrameStats();
        Cpu += S.CpuSubmitSeconds;
        Gpu += S.GpuWaitSeconds;
        Faces = S.FacesDrawn;
        Draws = S.DrawCalls;
    }
    const double N = double(State.iterations());
    // Seconds summed over the run become milliseconds per frame: 0.5 s over 100 frames gives 5.
    State.counters["cpu_submit_ms"] = Cpu / N * 1e3;
    State.counters["gpu_finish_ms"] = Gpu / N * 1e3;
    State.counters["faces"] = double(Faces);
    State.counters["draws"] = double(Draws);
    State.counters["instances"] = double(L.Instances);
}

FRenderView InsideView()
{
    FRenderView V;
    // Stands inside the grid at (2125, 2075). At height 120 it is below the wall tops at 200, so
    // nearby walls hide much of the level.
    V.Location = FVector(8.5 * Cell, 8.3 * Cell, 120);
    V.Rotation = FRotator(-5, 35, 0);
    V.FOVDegrees = 90.0f;
    return V;
}

FRenderView OverView()
{
    FRenderView V;
    // Outside the grid's corner and 2600 up; yaw 45 looks along the diagonal and pitch -40 down
    // onto the rooms.
    V.Location = FVector(-1.5 * Cell, -1.5 * Cell, 2600);
    V.Rotation = FRotator(-40, 45, 0);
    V.FOVDegrees = 90.0f;
    return V;
}

void BM_VoxelLevelInside(benchmark::State& State)
{
    // range(0) is the value given by Arg at registration, used here as the quality level.
    RenderFrames(State, InsideView(), static_cast<int32>(State.range(0)));
}

void BM_VoxelLevelOverview(benchmark::State& State)
{
    RenderFrames(State, OverView(), static_cast<int32>(State.range(0)));
}
}

// Real time makes the wait for the GPU count, which CPU time could miss. Each view runs at quality
// 3 and then 1, for at least two seconds each.
BENCHMARK(BM_VoxelLevelInside)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_VoxelLevelOverview)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
