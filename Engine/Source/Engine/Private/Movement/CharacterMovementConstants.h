#pragma once

// Fixed numbers of the character movement, shared by its source files.

#include "CoreMinimal.h"

namespace CharacterMovementConstants
{
// Shorter steps are not simulated.
inline constexpr float MinTickTime = 1e-6f;
// While walking the capsule floats this far above the floor (the "floor gap").
inline constexpr float MinFloorDist = 1.9f;
inline constexpr float MaxFloorDist = 2.4f;
// Braking below this speed stops at once.
inline constexpr float BrakeToStopVelocity = 10.0f;
// Floor and landing hits this close to the capsule's rim count as its side, not its bottom.
inline constexpr float SweepEdgeRejectDistance = 0.15f;
// Surfaces whose normal is flatter than this are walls for stepping.
inline constexpr float MaxStepSideZ = 0.08f;
inline constexpr float VerticalSlopeNormalZ = 0.001f;
// Of the world's default physics volume.
inline constexpr float TerminalVelocity = 4000.0f;
inline constexpr float FluidFriction = 0.3f;
// A character that falls below this height has fallen out of the world.
inline constexpr double KillZ = -1048575.0;
// Falling sub-steps added to end exactly at the apex of a jump.
inline constexpr int32 MaxJumpApexAttemptsPerSimulation = 2;
}
