/*
 * Implements the HUD and game mode that let a test draw inside a frame, and the recording half of
 * the spy render device. The game mode names the HUD class, and the HUD runs whatever callback the
 * test has stored. On the device side, the create calls hand out ids, the setters overwrite the
 * state stored under an id and bump counters, and the query methods read that state back for the
 * tests.
 */
#include "RenderingTestTypes.h"
#include "SpyRenderDevice.h"

int32 ARenderTestHUD::DrawCount = 0;

TFunction<void(ARenderTestHUD& HUD)>& ARenderTestHUD::OnDraw()
{
    // A function-local static is built on first use and returned by reference, so tests set or
    // clear the callback by assigning to the result.
    static TFunction<void(ARenderTestHUD& HUD)> Callback;
    return Callback;
}

void ARenderTestHUD::DrawHUD()
{
    Super::DrawHUD();
    // Counted before the callback runs, so a callback that reads DrawCount sees its own draw
    // included.
    ++DrawCount;
    if (OnDraw())
    {
        OnDraw()(*this);
    }
}

ARenderTestGameMode::ARenderTestGameMode()
{
    HUDClass = ARenderTestHUD::StaticClass();
}

FSpyRenderDevice::FSpyRenderDevice(int32 Width, int32 Height)
{
    FRenderDeviceDesc Desc;
    Desc.Width = Width;
    Desc.Height = Height;
    Inner = CreateNullRenderDevice(Desc);
}

void FSpyRenderDevice::ResetCounts()
{
    // Clears the device-wide totals; the recorded state and the per-primitive and per-light
    // counters carry on.
    InstanceCallsSinceReset = MaterialCallsSinceReset = TransformCallsSinceReset = FlagCallsSinceReset =
        LightCallsSinceReset = 0;
}

int32 FSpyRenderDevice::LivePrimitives() const
{
    int32 Count = 0;
    for (const auto& Pair : Primitives)
    {
        // Destroyed entries stay in the map, so its size is no use here: three created and one
        // destroyed count as 2.
        Count += Pair.second.bDestroyed ? 0 : 1;
    }
    return Count;
}

int32 FSpyRenderDevice::LiveLights() const
{
    int32 Count = 0;
    for (const auto& Pair : Lights)
    {
        Count += Pair.second.bDestroyed ? 0 : 1;
    }
    return Count;
}

// Null for an id that is unknown or destroyed. Entries are not erased and std::map does not move
// its elements, so a test may hold the pointer across frames and watch the state change.
const FSpyRenderDevice::FPrimitive* FSpyRenderDevice::Find(uint64 Id) const
{
    const auto Found = Primitives.find(Id);
    return Found != Primitives.end() && !Found->second.bDestroyed ? &Found->second : nullptr;
}

int32 FSpyRenderDevice::ParameterOffset(const std::string& MaterialName, const std::string& Parameter) const
{
    const auto Found = Materials.find(MaterialName);
    const FMaterialParameterDesc* Desc = Found != Materials.end() ? Found->second.FindParameter(Parameter) : nullptr;
    return Desc ? Desc->Offset : -1;
}

void FSpyRenderDevice::SetWindowMode(ERenderWindowMode Mode, int32 Width, int32 Height)
{
    WindowModes.emplace_back(Mode, FIntPoint(Width, Height));
    Inner->SetWindowMode(Mode, Width, Height);
}

FRenderMaterialId FSpyRenderDevice::RegisterMaterial(const std::string& Name, const FMaterialFileData& Data)
{
    // Registering a name again replaces its data but still returns a new id.
    Materials[Name] = Data;
    return NextMaterial++;
}

FRenderPrimitiveId FSpyRenderDevice::CreatePrimitive(bool bInstanced)
{
    const FRenderPrimitiveId Id = NextPrimitive++;
    Primitives[Id].bInstanced = bInstanced;
    return Id;
}

void FSpyRenderDevice::DestroyPrimitive(FRenderPrimitiveId Id)
{
    // Marks the entry instead of erasing it, which keeps pointers from Find valid.
    Primitives[Id].bDestroyed = true;
}

void FSpyRenderDevice::SetPrimitiveMesh(FRenderPrimitiveId Id, ERenderMesh Mesh)
{
    Primitives[Id].Mesh = Mesh;
}

void FSpyRenderDevice::SetPrimitiveTransform(FRenderPrimitiveId Id, const FTransform& LocalToWorld)
{
    Primitives[Id].Transform = LocalToWorld;
    ++Primitives[Id].TransformCalls;
    ++TransformCallsSinceReset;
}

void FSpyRenderDevice::SetPrimitiveFlags(FRenderPrimitiveId Id, const FRenderPrimitiveFlags& Flags)
{
    Primitives[Id].Flags = Flags;
    ++Primitives[Id].FlagCalls;
    ++FlagCallsSinceReset;
}

void FSpyRenderDevice::SetPrimitiveMaterial(FRenderPrimitiveId Id, FRenderMaterialId Material,
                                            const float Parameters[MaxMaterialParameterFloats])
{
    FPrimitive& P = Primitives[Id];
    P.Material = Material;
    // Copies the whole fixed-size block, so any offset from ParameterOffset can index it.
    P.Parameters.assign(Parameters, Parameters + MaxMaterialParameterFloats);
    ++P.MaterialCalls;
    ++MaterialCallsSinceReset;
}

void FSpyRenderDevice::SetPrimitiveCustomData(FRenderPrimitiveId Id, const float* Data, int32 Count)
{
    // Null Data leaves an empty record whatever Count says.
    Primitives[Id].Custom.assign(Data, Data + (Data ? Count : 0));
}

void FSpyRenderDevice::SetPrimitiveInstances(FRenderPrimitiveId Id, const FTransform* Instances, int32 Count,
                                             const float* CustomData, int32 NumCustomPerInstance)
{
    FPrimitive& P = Primitives[Id];
    P.Instances.assign(Instances, Instances + Count);
    P.NumCustomPerInstance = CustomData ? NumCustomPerInstance : 0;
    // Values lie instance after instance: 2 instances of 4 floats give 8, with float 2 of instance
    // 1 at 1 * 4 + 2 = 6. Null data gives an empty list and a stride of 0.
    P.InstanceCustom.assign(CustomData, CustomData + (CustomData ? size_t(Count) * size_t(NumCustomPerInstance) : 0));
    ++P.InstanceCalls;
    ++InstanceCallsSinceReset;
}

FRenderLightId FSpyRenderDevice::CreateLight()
{
    const FRenderLightId Id = NextLight++;
    // The lookup itself inserts a default entry, so LiveLights counts the light before its first
    // SetLight.
    Lights[Id];
    return Id;
}

void FSpyRenderDevice::DestroyLight(FRenderLightId Id)
{
    Lights[Id].bDestroyed = true;
}

void FSpyRenderDevice::SetLight(FRenderLightId Id, const FRenderPointLight& Light)
{
    Lights[Id].Desc = Light;
    ++Lights[Id].SetCalls;
    ++LightCallsSinceReset;
}
