/*
 * Runs the game headless for a test and reads an enemy's body grid and the recorded sounds back
 * out. SetUp brings up harness, audio and map in that order, and spawning depends on the world
 * this leaves behind. The rand() half works on its own: it inverts the game's generator to find a
 * seed that yields the draws a test asks for.
 */
#include "EnemyTestWorld.h"

#include "Audio/EngineAudio.h"
#include "AudioDevice/RecordingAudioDevice.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "Math/UnrealMathUtility.h"
#include "Zandrel.h"

void EnemyWorld::SetUp()
{
    ASSERT_TRUE(Harness.IsReady()) << Harness.GetError().ToUtf8();
    Audio = FEngineAudio::InstallRecordingDevice();
    ASSERT_TRUE(Harness.StartMap(TEXT("Main")));
    ASSERT_NE(World(), nullptr);
    ZDSeedRand(1);
}

void EnemyWorld::TearDown()
{
    // A test may switch this global on, and it would outlive the fixture and change how later
    // tests build their enemies.
    GSolidVoxelLook = false;
}

UWorld* EnemyWorld::World() const
{
    return Harness.GetWorld();
}

AZDEnemy* EnemyWorld::Spawn(EZDEnemyKind Kind, const FVector& FloorPoint, float Level)
{
    AZDEnemy* Enemy = AZDEnemy::SpawnEnemy(World(), Kind, FloorPoint, Level);
    EXPECT_NE(Enemy, nullptr) << "kind " << int32(Kind);
    return Enemy;
}

AZDEnemy* EnemyWorld::SpawnAwake(EZDEnemyKind Kind, const FVector& FloorPoint)
{
    AZDEnemy* Enemy = Spawn(Kind, FloorPoint);
    if (Enemy)
    {
        Enemy->WakeEnemy();
    }
    return Enemy;
}

int32 EnemyWorld::CountPlaysOf(const TCHAR* SoundName) const
{
    return int32(Audio->GetPlaysOf(SoundName).size());
}

FBodyVoxel BodyVoxelAt(const AZDEnemy& Enemy, int32 X, int32 Y, int32 Z)
{
    if (X < 0 || Y < 0 || Z < 0 || X >= Enemy.DimX || Y >= Enemy.DimY || Z >= Enemy.DimZ)
    {
        return FBodyVoxel();
    }
    const int32 Index = Enemy.GetVoxelIndex(X, Y, Z);
    return FBodyVoxel{Enemy.Solid[Index] != 0, Enemy.VoxelPart[Index], Enemy.VoxelSlot[Index]};
}

int32 CountSolidVoxels(const AZDEnemy& Enemy)
{
    int32 Count = 0;
    for (const uint8 Cell : Enemy.Solid)
    {
        Count += Cell ? 1 : 0;
    }
    return Count;
}

int32 CountInstances(const AZDEnemy& Enemy)
{
    int32 Count = 0;
    for (const UInstancedStaticMeshComponent* Component : Enemy.GetPartComponents())
    {
        Count += Component->GetInstanceCount();
    }
    return Count;
}

namespace
{
constexpr uint32 Multiplier = 214013u;
constexpr uint32 Increment = 2531011u;

int32 OutputOf(uint32 State)
{
    return int32((State >> 16) & 0x7FFF);
}

// Value must be odd. Value * Value is then 1 modulo 8, so the first guess has 3 right bits, and
// each step doubles them: 6, 12, 24, 48, past the 32 needed.
uint32 InverseOf(uint32 Value)
{
    // Newton's iteration for the inverse of an odd number modulo 2^32.
    uint32 Inverse = Value;
    for (int32 Step = 0; Step < 5; ++Step)
    {
        Inverse *= 2u - Value * Inverse;
    }
    return Inverse;
}
}

int32 FRandModel::Next()
{
    State = State * Multiplier + Increment;
    return OutputOf(State);
}

// One draw shows bits 16 to 30 of the state, so First leaves bit 31 and the low 16 bits open, and
// the loops try those. First has to lie in 0 to 32767.
FRandModel ScriptRand(int32 First, int32 Second)
{
    for (uint32 High = 0; High < 2; ++High)
    {
        for (uint32 Low = 0; Low < 65536u; ++Low)
        {
            const uint32 FirstState = (High << 31) | (uint32(First) << 16) | Low;
            if (Second >= 0 && OutputOf(FirstState * Multiplier + Increment) != Second)
            {
                continue;
            }
            FRandModel Model;
            // Undoes one step: solves State * Multiplier + Increment = FirstState, with the
            // wraparound of uint32 as the modulus.
            Model.State = (FirstState - Increment) * InverseOf(Multiplier);
            ZDSeedRand(Model.State);
            return Model;
        }
    }
    ADD_FAILURE() << "no seed gives the draws " << First << ", " << Second;
    return FRandModel();
}

// Index 1 gives 2654435761 % 1000 = 761, so 0.9 + 0.1522 = 1.0522; the range is 0.9 to 1.0998.
float ExpectedJitter(int32 VoxelIndex)
{
    const uint64 Product = uint64(uint32(VoxelIndex)) * 2654435761ull;
    return 0.9f + float(uint32(Product & 0xFFFFFFFFull) % 1000u) * 0.0002f;
}
