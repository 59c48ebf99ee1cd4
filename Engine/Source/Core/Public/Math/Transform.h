/*
 * Stores rotation, translation and scale separately and works on them directly, going through a
 * matrix only for conversion. Points are scaled, then rotated, then moved, and the inverse
 * functions undo those steps in reverse order. Multiply and GetRelativeTransform are counterparts:
 * the first places a child in its parent's space, the second recovers the child from the two
 * results. Scale reciprocals go through GetSafeScaleReciprocal, so a flattened axis yields 0
 * instead of infinity. Nothing here normalises the rotation after multiplication, so long chains
 * should call NormalizeRotation.
 */
#pragma once

// Rotation, translation and per-axis scale; a point maps as Rotation * (Scale3D * P) + Translation.
// A * B is A expressed in B's space (child x parent): B applied after A, with no shear.
#include "Math/Axis.h"
#include "Math/Matrix.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

struct alignas(16) FTransform
{
    using FReal = double;

    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    FVector Scale3D = FVector::OneVector;

    static const FTransform Identity;

    constexpr FTransform() = default;
    // The member initialisers still run, so the result is the identity.
    explicit FTransform(ENoInit) {}
    constexpr explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    constexpr explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
    constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation,
                         const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    explicit FTransform(const FMatrix& InMatrix) { SetFromMatrix(InMatrix); }
    // The axes need not be unit length: they form the matrix rows, and SetFromMatrix separates
    // their lengths out as scale.
    FTransform(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InTranslation)
    {
        SetFromMatrix(FMatrix(InX, InY, InZ, InTranslation));
    }

    // ---- Components ----

    FVector GetLocation() const { return Translation; }
    void SetLocation(const FVector& Origin) { Translation = Origin; }
    const FVector& GetTranslation() const { return Translation; }
    void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
    void AddToTranslation(const FVector& DeltaTranslation) { Translation += DeltaTranslation; }
    const FQuat& GetRotation() const { return Rotation; }
    void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    // Rotation = Rotation * DeltaRotation: the delta applies first, in local space.
    void ConcatenateRotation(const FQuat& DeltaRotation) { Rotation = Rotation * DeltaRotation; }
    const FVector& GetScale3D() const { return Scale3D; }
    void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }
    void MultiplyScale3D(const FVector& Scale3DMultiplier) { Scale3D *= Scale3DMultiplier; }
    void SetTranslationAndScale3D(const FVector& NewTranslation, const FVector& NewScale3D)
    {
        Translation = NewTranslation;
        Scale3D = NewScale3D;
    }
    void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
    {
        Rotation = InRotation;
        Translation = InTranslation;
        Scale3D = InScale3D;
    }
    void SetIdentity() { *this = FTransform(); }
    void SetIdentityZeroScale()
    {
        *this = FTransform();
        // Resetting first matters, since it sets the scale to one. With zero scale,
        // TransformPosition sends each finite point to the origin.
        Scale3D = FVector::ZeroVector;
    }
    // Drops the scale and renormalises the rotation; the translation stays, including any scale an
    // earlier multiplication put into it.
    void RemoveScaling(double Tolerance = UE_SMALL_NUMBER)
    {
        Scale3D = FVector::OneVector;
        Rotation.Normalize(Tolerance);
    }
    // Scales only the stored offset; Scale3D and therefore the size of transformed geometry stay
    // the same.
    void ScaleTranslation(const FVector& InScale3D) { Translation *= InScale3D; }
    void ScaleTranslation(double Scale) { Translation *= Scale; }
    double GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
    double GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }
    // A rotation contributes a factor of 1, so the product of the scales is enough. A negative
    // value means the transform mirrors.
    double GetDeterminant() const { return Scale3D.X * Scale3D.Y * Scale3D.Z; }
    void NormalizeRotation() { Rotation.Normalize(); }
    bool IsRotationNormalized() const { return Rotation.IsNormalized(); }

    FVector GetUnitAxis(EAxis::Type InAxis) const
    {
        // Any value other than Y or Z falls through to the X axis.
        return InAxis == EAxis::Y ? Rotation.GetAxisY() : InAxis == EAxis::Z ? Rotation.GetAxisZ() : Rotation.GetAxisX();
    }
    FVector GetScaledAxis(EAxis::Type InAxis) const
    {
        // Sends the unit axis through TransformVector, so its length carries the scale and a
        // negative scale flips it. As in GetUnitAxis, other values give X.
        return InAxis == EAxis::Y ? TransformVector(FVector(0, 1, 0))
               : InAxis == EAxis::Z ? TransformVector(FVector(0, 0, 1))
                                    : TransformVector(FVector(1, 0, 0));
    }

    // ---- Transforming ----

    FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
    FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
    // Directions and offsets take scale and rotation but no translation. With non-uniform scale a
    // surface normal does not stay perpendicular under this.
    FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
    FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
    // Exact inverses of the above, also for non-uniform scale; a zero scale axis maps to 0.
    FVector InverseTransformPosition(const FVector& V) const
    {
        // The translation goes first and the scale last, the reverse of TransformPosition. With no
        // rotation, scale 2 and translation 10 on X, the point 3 maps to 16, and (16 - 10) * 0.5
        // returns 3.
        return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
    }
    FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
    FVector InverseTransformVector(const FVector& V) const
    {
        return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
    }
    FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
    // The right-hand quaternion applies first, so Q is read as a rotation in this transform's
    // space.
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
    FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

    // ---- Composition ----

    // Out = A * B: A in B's space. Out may alias A or B.
    static void Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B)
    {
        // All three results are computed before anything is written, which is what allows
        // OutTransform to be A or B. Quaternions apply right to left, hence B before A in the
        // product.
        const FQuat NewRotation = B->Rotation * A->Rotation;
        const FVector NewScale3D = A->Scale3D * B->Scale3D;
        // A's offset is a point in B's space, so it takes B's full mapping. An offset of 1 under
        // scale 2 and translation 10 gives 12.
        const FVector NewTranslation = B->Rotation.RotateVector(B->Scale3D * A->Translation) + B->Translation;
        OutTransform->Rotation = NewRotation;
        OutTransform->Scale3D = NewScale3D;
        OutTransform->Translation = NewTranslation;
    }
    FTransform operator*(const FTransform& Other) const
    {
        FTransform Output;
        Multiply(&Output, this, &Other);
        return Output;
    }
    FTransform& operator*=(const FTransform& Other)
    {
        // Relies on Multiply accepting its output as an input.
        Multiply(this, this, &Other);
        return *this;
    }
    // This transform followed by the rotation Other.
    FTransform operator*(const FQuat& Other) const { return *this * FTransform(Other); }

    // Undoes this transform exactly for uniform scale, or non-uniform scale along the rotated
    // axes with no rotation; otherwise as close as a shear-free transform gets.
    FTransform Inverse() const
    {
        const FQuat InvRotation = Rotation.Inverse();
        const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D);
        // Chosen so that Translation itself maps back to the origin. The result scales before it
        // rotates, so the offset gets the same order: with translation 10 and scale 2 the new
        // offset is -5, and 10 * 0.5 - 5 = 0.
        const FVector InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
        return FTransform(InvRotation, InvTranslation, InvScale3D);
    }
    // X such that X * Other == *this: this transform in Other's space.
    FTransform GetRelativeTransform(const FTransform& Other) const
    {
        const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, UE_SMALL_NUMBER);
        const FQuat InverseRot = Other.Rotation.Inverse();
        // Solves Multiply for its first operand, so here the offset is unrotated first and divided
        // by the scale afterwards, unlike in Inverse. A world offset of 12 under a parent at 10
        // with scale 2 gives (12 - 10) * 0.5 = 1. Along a parent axis of zero scale the child's
        // offset and scale become 0 and cannot be recovered.
        return FTransform(InverseRot * Rotation, InverseRot.RotateVector(Translation - Other.Translation) * SafeRecipScale3D,
                          Scale3D * SafeRecipScale3D);
    }
    // Other in this transform's space: Other * Inverse() for shear-free cases.
    FTransform GetRelativeTransformReverse(const FTransform& Other) const
    {
        return Other.GetRelativeTransform(*this);
    }
    void SetToRelativeTransform(const FTransform& ParentTransform) { *this = GetRelativeTransform(ParentTransform); }

    // Linear blend of translation and scale, normalised short-way blend of rotation.
    void Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha)
    {
        // A linear blend of two unit quaternions is generally shorter than unit length, so it has
        // to be normalised before use as a rotation. Alpha 0 stands for Atom1 and 1 for Atom2;
        // Alpha is not clamped.
        Rotation = FQuat::FastLerp(Atom1.Rotation, Atom2.Rotation, Alpha).GetNormalized();
        Translation = FMath::Lerp(Atom1.Translation, Atom2.Translation, Alpha);
        Scale3D = FMath::Lerp(Atom1.Scale3D, Atom2.Scale3D, Alpha);
    }
    // The starting atom is a copy taken before Blend writes to this object.
    void BlendWith(const FTransform& OtherAtom, float Alpha) { Blend(FTransform(*this), OtherAtom, Alpha); }

    // Components below Tolerance in magnitude become 0 instead of infinity.
    static FVector GetSafeScaleReciprocal(const FVector& InScale, double Tolerance = UE_SMALL_NUMBER)
    {
        // The magnitude is tested, so mirroring scales keep their sign: -2 gives -0.5. A component
        // exactly at Tolerance also becomes 0.
        return FVector(FMath::Abs(InScale.X) <= Tolerance ? 0.0 : 1.0 / InScale.X,
                       FMath::Abs(InScale.Y) <= Tolerance ? 0.0 : 1.0 / InScale.Y,
                       FMath::Abs(InScale.Z) <= Tolerance ? 0.0 : 1.0 / InScale.Z);
    }

    // ---- Matrices ----

    FMatrix ToMatrixWithScale() const { return ToMatrix(Scale3D); }
    FMatrix ToMatrixNoScale() const { return ToMatrix(FVector::OneVector); }
    // Inverts the matrix rather than using Inverse(), because a matrix can hold the shear that
    // arises when rotation and non-uniform scale are undone.
    FMatrix ToInverseMatrixWithScale() const { return ToMatrixWithScale().Inverse(); }
    // Takes scale, rotation and translation apart; a mirroring matrix gets a negative X scale.
    void SetFromMatrix(const FMatrix& InMatrix);

    // ---- Comparison ----

    bool RotationEquals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return Rotation.Equals(Other.Rotation, Tolerance);
    }
    bool TranslationEquals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return Translation.Equals(Other.Translation, Tolerance);
    }
    bool Scale3DEquals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return Scale3D.Equals(Other.Scale3D, Tolerance);
    }
    bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // One tolerance serves quaternion components, distances and scale factors alike, so a
        // large value suited to positions is very loose for rotation.
        return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance) &&
               Scale3DEquals(Other, Tolerance);
    }
    bool EqualsNoScale(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance);
    }
    static bool AreRotationsEqual(const FTransform& A, const FTransform& B, double Tolerance = UE_KINDA_SMALL_NUMBER)
    {
        return A.RotationEquals(B, Tolerance);
    }
    static bool AreTranslationsEqual(const FTransform& A, const FTransform& B,
                                     double Tolerance = UE_KINDA_SMALL_NUMBER)
    {
        return A.TranslationEquals(B, Tolerance);
    }
    static bool AreScale3DsEqual(const FTransform& A, const FTransform& B, double Tolerance = UE_KINDA_SMALL_NUMBER)
    {
        return A.Scale3DEquals(B, Tolerance);
    }
    // "X,Y,Z|Pitch,Yaw,Roll|SX,SY,SZ".
    FString ToString() const;

    bool ContainsNaN() const { return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN(); }
    // A zero or negative scale still counts as valid; only finite components and a unit rotation
    // are tested.
    bool IsValid() const { return !ContainsNaN() && Rotation.IsNormalized(); }

private:
    FMatrix ToMatrix(const FVector& Scale) const
    {
        FMatrix Out = FQuatRotationTranslationMatrix(Rotation, Translation);
        for (int32 Col = 0; Col < 3; ++Col)
        {
            // Rows 0 to 2 are the images of the local axes, so scaling a whole row applies the
            // scale before the rotation. With Scale.X of 2 and no rotation, row 0 becomes (2, 0,
            // 0). Row 3 holds the translation and is left alone.
            Out.M[0][Col] *= Scale.X;
            Out.M[1][Col] *= Scale.Y;
            Out.M[2][Col] *= Scale.Z;
        }
        return Out;
    }
};

// Empty braces suffice because the member initialisers already describe the identity.
inline constexpr FTransform FTransform::Identity{};
