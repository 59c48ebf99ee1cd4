#pragma once

// The story floor's furniture: shaped voxel volumes placed on the 10-unit grid, posters and signs
// with pixel-font text, and the point lights that go with them.
#include "CoreMinimal.h"
#include "ZDVoxelVolume.h"

class APointLight;
class UWorld;

// Spawns a volume with its minimum corner at Location and builds it from Shape. Null (nothing
// built) when the spawn fails.
AZDVoxelVolume* SpawnVoxelShape(UWorld* World, const FVector& Location, int32 SizeX, int32 SizeY, int32 SizeZ,
                                FZDVoxelShapeFunction Shape, bool bCastShadow, float InVoxelSize);

// The sample a volume voxel (I, J, K) takes from a prop-frame shape (u across from the viewer's
// left, v from the front, z up) of size U x V turned to Facing 0..3 (front toward -Y, +Y, -X, +X).
FZDVoxelSample SampleFacing(FZDVoxelShapeFunction Shape, int32 Facing, int32 U, int32 V, int32 I, int32 J, int32 K);

// A prop-frame shape turned to Facing, in a volume of U x V x Z (V x U x Z for facings 2 and 3).
AZDVoxelVolume* SpawnFacingVolume(UWorld* World, const FVector& Location, int32 U, int32 V, int32 Z, int32 Facing,
                                  FZDVoxelShapeFunction Shape, bool bCastShadow, float InVoxelSize);
// The same at grid point (10x, 10y, 10z) with 10-unit voxels casting shadows.
AZDVoxelVolume* SpawnFacingShape(UWorld* World, int32 X, int32 Y, int32 Z, int32 U, int32 V, int32 SizeZ,
                                 int32 Facing, FZDVoxelShapeFunction Shape);

// A movable point light in candelas; Color is sRGB.
APointLight* SpawnPointLight(UWorld* World, const FVector& Location, const FColor& Color, float Intensity,
                             float Radius, bool bCastShadow);

// The look-test scene's spawners: 10-unit voxels, and its lights.
AZDVoxelVolume* SpawnLookTestShape(UWorld* World, const FVector& Location, const FIntVector& Size,
                                   FZDVoxelShapeFunction Shape, bool bCastShadow);
APointLight* SpawnLookTestLight(UWorld* World, const FVector& Location, const FColor& Color, float Intensity,
                                float Radius, bool bCastShadows);

// The shared shapes of the look-test scene: the potted plant (6 x 6 x 16) and the plain mug.
FZDVoxelSample PottedPlantSample(int32 X, int32 Y, int32 Z);

// The encoding of an 8-bit hue, saturation and value as 8-bit sRGB.
FColor HSV8ToSRGB(uint8 Hue, uint8 Saturation, uint8 Value);

// Props standing free on the floor; arguments are grid steps of 10 units.
void AddBarrel(UWorld* World, int32 X, int32 Y, const FColor& Color);
AZDVoxelVolume* AddOreBlock(UWorld* World, int32 X, int32 Y, int32 Edge, const FColor& Color, const FString& Label,
                            bool bRainbow);
void AddCrate(UWorld* World, int32 X, int32 Y, int32 Z, int32 Edge, const FColor& Color);
void AddPipe(UWorld* World, int32 X, int32 Y, int32 Z, int32 Length, bool bAlongX, const FColor& Color,
             int32 Thickness);
void AddPuddle(UWorld* World, int32 X, int32 Y, int32 Width, int32 Depth, bool bGlow);
void AddTank(UWorld* World, int32 X, int32 Y, int32 Radius, int32 Height, const FColor& Color, float Fill);
void AddBin(UWorld* World, int32 X, int32 Y);
void AddTable(UWorld* World, int32 X, int32 Y);
void AddPlant(UWorld* World, int32 X, int32 Y);
void AddStairs(UWorld* World, int32 X, int32 Y, int32 Width, int32 Steps, int32 Direction, const FColor& Color);
void AddCatwalk(UWorld* World, int32 X, int32 Y, int32 Z, int32 Length, int32 Width);

// Props with a front; Facing 0..3 as for SpawnFacingShape.
void AddBench(UWorld* World, int32 X, int32 Y, int32 Length, bool bAlongX);
void AddMineCart(UWorld* World, int32 X, int32 Y, bool bAlongX);
void AddSecurityDesk(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddChair(UWorld* World, int32 X, int32 Y, int32 Facing, const FColor& Color);
void AddSwivelChair(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddDesk(UWorld* World, int32 X, int32 Y, int32 Facing, bool bMonitor, bool bClutter);
void AddCounter(UWorld* World, int32 X, int32 Y, int32 Length, int32 Facing);
void AddFilingCabinet(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddFridge(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddVendingMachine(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddWaterCooler(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddMicrowave(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing);
void AddCoffeeMachine(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing);
void AddLockers(UWorld* World, int32 X, int32 Y, int32 Count, int32 Facing, int32 Highlighted);
void AddShelves(UWorld* World, int32 X, int32 Y, int32 Length, int32 Facing);
void AddToolRack(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddMachine(UWorld* World, int32 X, int32 Y, int32 Facing);
void AddRailTrack(UWorld* World, int32 X, int32 Y, int32 Length, bool bAlongX);

// Wall-mounted props: (X, Y) is the grid line of the wall face; the prop's back touches it.
void AddClock(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing);
void AddCorkBoard(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing);
void AddRoundVent(UWorld* World, int32 X, int32 Y, int32 Z, int32 Diameter, int32 Facing, const FColor& Color);
void AddGauge(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing, bool bNeedleRight);
void AddValveWheel(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing);

// Voxel text: a cell of a line of pixel-font text, 6 columns per character (the sixth a gap),
// 7 rows from the top.
bool GlyphCellSample(const FString& Text, int32 Column, int32 Row);
// From + (To - From) x T per channel, T clamped to 0..1, truncated; alpha 255.
FColor LerpColor(const FColor& From, const FColor& To, float T);
// The posters' 56 x 32 pictures, Px from the left and Py from the bottom; numbers above 11 draw 11.
FColor PixelArtSample(int32 Picture, int32 Px, int32 Py);

// A framed poster centred on its grid line with a caption strip in front; returns the strip.
AZDVoxelVolume* StampPoster(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing, int32 Picture,
                            const FString& Title, const TArray<FString>& Captions);
// A bordered wall sign of centred text lines.
void AddSign(UWorld* World, int32 X, int32 Y, int32 Z, int32 Facing, const TArray<FString>& Lines,
             const FColor& Background, const FColor& TextColor, const FColor& Border, float TextGlow);
