#pragma once

// Small reflected classes for the object model's tests.
#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Misc/DateTime.h"
#include "UObject/Object.h"
#include "TestObjects.generated.h"

UENUM()
enum class ETestDifficulty : uint8
{
    Easy,
    Normal UMETA(DisplayName = "Medium"),
    Hard = 5,
};

UENUM()
namespace ETestLegacy
{
enum Type : uint8
{
    First,
    Second,
};
}

// Holds a reference inside a struct, as a record of a room or a spawn would.
USTRUCT()
struct FTestHolder
{
    GENERATED_BODY()

    UPROPERTY()
    TObjectPtr<class UTestNode> Held;

    UPROPERTY()
    int32 Count = 0;
};

USTRUCT()
struct FTestEntry
{
    GENERATED_BODY()

    UPROPERTY()
    FString Label;

    UPROPERTY()
    int32 Score = 0;
};

UCLASS()
class UTestNode : public UObject
{
    GENERATED_BODY()

public:
    UTestNode() { ++NumConstructed; }
    ~UTestNode() override { ++NumDestructed; }

    void BeginDestroy() override
    {
        ++NumBeginDestroy;
        Super::BeginDestroy();
    }

    void Ping() { ++NumPings; }

    UPROPERTY()
    TObjectPtr<UTestNode> Child;

    UPROPERTY()
    TArray<TObjectPtr<UTestNode>> Children;

    UPROPERTY()
    FTestHolder Holder;

    UPROPERTY()
    TArray<FTestHolder> Holders;

    UPROPERTY()
    TMap<FName, TObjectPtr<UTestNode>> ByName;

    UPROPERTY()
    TWeakObjectPtr<UTestNode> Weak;

    // Not reflected: does not keep its object alive.
    UTestNode* Unreflected = nullptr;

    int32 NumPings = 0;

    static inline int32 NumConstructed = 0;
    static inline int32 NumDestructed = 0;
    static inline int32 NumBeginDestroy = 0;
};

UCLASS()
class UTestLeaf : public UTestNode
{
    GENERATED_BODY()
};

UCLASS()
class UTestOther : public UObject
{
    GENERATED_BODY()
};

UCLASS(Abstract)
class UTestAbstract : public UObject
{
    GENERATED_BODY()
};

UCLASS(Transient, Config = Game)
class UTestConfigured : public UObject
{
    GENERATED_BODY()
};

UCLASS(NotPlaceable)
class UTestConfiguredChild : public UTestConfigured
{
    GENERATED_BODY()
};

UCLASS()
class UTestSubComponent : public UObject
{
    GENERATED_BODY()
};

UCLASS()
class UTestComponent : public UObject
{
    GENERATED_BODY()

public:
    UTestComponent();

    UPROPERTY()
    TObjectPtr<UTestSubComponent> Sub;

    // The outer seen while the constructor ran.
    UObject* OuterDuringConstruction = nullptr;
};

// Shaped like an actor: components made in the constructor, one of them private.
UCLASS()
class ATestActor : public UObject
{
    GENERATED_BODY()

public:
    ATestActor();

    UPROPERTY(VisibleAnywhere, meta = (AllowPrivateAccess = "true"))
    TObjectPtr<UTestComponent> Root;

    UTestComponent* GetSecret() const { return Secret; }

private:
    UPROPERTY(Instanced)
    TObjectPtr<UTestComponent> Secret;

    UPROPERTY()
    int32 PrivateCounter = 7;
};

// No access specifier after GENERATED_BODY(): the member is private, as in the engine.
UCLASS()
class UTestDefaultAccess : public UObject
{
    GENERATED_BODY()

    UPROPERTY()
    int32 Hidden = 4;
};

UCLASS()
class UTestWithInitializer : public UObject
{
    GENERATED_BODY()

public:
    explicit UTestWithInitializer(const FObjectInitializer& ObjectInitializer);

    UObject* SeenOuter = nullptr;
};

// A save record with every property kind the game's records use, and then some.
UCLASS()
class UTestRecord : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float Sensitivity = 1.0f;

    UPROPERTY()
    bool bInvert = false;

    UPROPERTY()
    int32 Level = 3;

    UPROPERTY()
    ETestDifficulty Difficulty = ETestDifficulty::Normal;

    UPROPERTY()
    FString Label;

    UPROPERTY()
    FName Tag;

    UPROPERTY()
    TArray<int32> Ammo;

    UPROPERTY()
    TArray<FTestEntry> Entries;

    UPROPERTY()
    FDateTime SavedAt;

    UPROPERTY()
    TObjectPtr<UTestNode> Node;

    UPROPERTY()
    FVector Location;

    UPROPERTY()
    uint8 bPacked : 1;

    UPROPERTY()
    TMap<FString, int32> Counts;

    UPROPERTY()
    TWeakObjectPtr<UTestNode> WeakNode;

    UPROPERTY()
    TSubclassOf<UTestNode> NodeClass;

    UPROPERTY()
    TEnumAsByte<ETestLegacy::Type> Legacy;

    UPROPERTY()
    double Precise = 0.0;

    UPROPERTY()
    int64 Big = 0;
};
