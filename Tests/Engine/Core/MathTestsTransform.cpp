/*
 * Checks transforms mainly by where they send a fixed set of points, so a composed transform, its
 * matrix and its inverse must agree in effect. A product A * B applies A first and then B, for
 * transforms and matrices alike, while the matching quaternion product is written the other way
 * round. The constants below are shared read-only by the tests; tests that mutate a transform work
 * on a local one. Several cases hinge on shear, which a rotation, translation and per-axis scale
 * cannot represent.
 */
#include "MathTestsCommon.h"

namespace
{
// The origin isolates translation; the other points mix signs and magnitudes so that swapped axes
// or lost signs show up.
const FVector GPoints[] = {FVector(0, 0, 0), FVector(1, 2, 3), FVector(-40, 7, 0.5), FVector(100, -100, 250)};

// A child with non-uniform scale under a rotated, uniformly scaled parent: the no-shear case.
const FTransform GChild(FRotator(10, 35, -20), FVector(5, -3, 12), FVector(1, 2, 3));
// Keep this scale uniform. A non-uniform scale applied after GChild's rotation would shear, and
// the composed transform could no longer match the two steps.
const FTransform GParent(FRotator(-30, 120, 45), FVector(-100, 40, 7), FVector(2, 2, 2));
}

TEST(CoreMathTransform, CompositionAppliesTheChildThenTheParent)
{
    const FTransform Composed = GChild * GParent;
    for (const FVector& P : GPoints)
    {
        SCOPED_TRACE(::testing::PrintToString(P));
        EXPECT_TRUE(VectorsNear(Composed.TransformPosition(P), GParent.TransformPosition(GChild.TransformPosition(P)),
                                1e-9));
        // Vectors take rotation and scale but no translation.
        EXPECT_TRUE(VectorsNear(Composed.TransformVector(P), GParent.TransformVector(GChild.TransformVector(P)), 1e-9));
    }
    EXPECT_TRUE(VectorsNear(Composed.GetScale3D(), FVector(2, 4, 6)));
    // A quaternion product applies its right operand first, so the parent stands on the left here.
    EXPECT_TRUE(QuatsNear(Composed.GetRotation(), GParent.GetRotation() * GChild.GetRotation()));

    // A non-uniform parent with an unrotated child is shear-free too.
    const FTransform Child(FQuat::Identity, FVector(3, 4, 5), FVector(1, 1, 2));
    // The parent scales before it rotates, and the child adds no rotation, so both scales act
    // along the same axes.
    const FTransform Parent(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(1, 3, 0.5));
    for (const FVector& P : GPoints)
    {
        EXPECT_TRUE(VectorsNear((Child * Parent).TransformPosition(P),
                                Parent.TransformPosition(Child.TransformPosition(P)), 1e-9));
    }

    // Matrices compose the same way round (row vectors: child first).
    EXPECT_TRUE(Composed.ToMatrixWithScale().Equals(GChild.ToMatrixWithScale() * GParent.ToMatrixWithScale(), 1e-9));

    FTransform InPlace = GChild;
    InPlace *= GParent;
    EXPECT_TRUE(InPlace.Equals(Composed, 1e-12));
}

TEST(CoreMathTransform, InverseUndoesTheTransform)
{
    // These are the two kinds whose inverse fits in a transform: rotation with uniform scale, and
    // per-axis scale without rotation. The -4 covers a mirrored axis.
    const FTransform Uniform(FRotator(-30, 120, 45), FVector(-100, 40, 7), FVector(2.5));
    const FTransform ScaledOnly(FQuat::Identity, FVector(5, 6, 7), FVector(2, -4, 0.5));
    for (const FTransform& T : {Uniform, ScaledOnly})
    {
        const FTransform Inverse = T.Inverse();
        for (const FVector& P : GPoints)
        {
            // Both orders are checked, since undoing T and being undone by T are separate
            // properties. ASSERT ends the test at the first bad point.
            ASSERT_TRUE(VectorsNear(Inverse.TransformPosition(T.TransformPosition(P)), P, 1e-9));
            ASSERT_TRUE(VectorsNear(T.TransformPosition(Inverse.TransformPosition(P)), P, 1e-9));
        }
        EXPECT_TRUE((T * Inverse).Equals(FTransform::Identity, 1e-9));
    }

    // InverseTransform* are exact even with non-uniform scale under rotation.
    for (const FVector& P : GPoints)
    {
        // Translation, rotation and scale are undone in turn, so no single transform has to hold
        // the inverse. That inverse would scale after rotating, which GChild's unequal scale makes
        // impossible to store.
        EXPECT_TRUE(VectorsNear(GChild.InverseTransformPosition(GChild.TransformPosition(P)), P, 1e-9));
        EXPECT_TRUE(VectorsNear(GChild.InverseTransformVector(GChild.TransformVector(P)), P, 1e-9));
        EXPECT_TRUE(VectorsNear(GChild.InverseTransformPositionNoScale(GChild.TransformPositionNoScale(P)), P, 1e-9));
        EXPECT_TRUE(VectorsNear(GChild.ToMatrixWithScale().InverseTransformPosition(GChild.TransformPosition(P)), P,
                                1e-9));
    }

    // A zero scale axis maps back to zero rather than infinity.
    const FTransform Flat(FRotator(0, 45, 0), FVector(1, 2, 3), FVector(1, 0, 1));
    const FVector Back = Flat.InverseTransformPosition(FVector(10, 20, 30));
    EXPECT_FALSE(Back.ContainsNaN());
    EXPECT_EQ(Back.Y, 0.0);
    // The inverse stores a reciprocal scale, so the zero axis needs the same treatment there.
    EXPECT_FALSE(Flat.Inverse().ContainsNaN());
}

TEST(CoreMathTransform, RelativeTransformRecomposesToTheOriginal)
{
    // The comparison below is by component. The relative scale is (1/2, 2/3, 3/4), and multiplying
    // by (2, 3, 4) restores GChild's (1, 2, 3).
    const FTransform NonUniformParent(FQuat::Identity, FVector(10, -20, 30), FVector(2, 3, 4));
    for (const FTransform& Parent : {GParent, NonUniformParent})
    {
        const FTransform Relative = GChild.GetRelativeTransform(Parent);
        EXPECT_TRUE((Relative * Parent).Equals(GChild, 1e-9));
        FTransform Child = GChild;
        Child.SetToRelativeTransform(Parent);
        EXPECT_TRUE(Child.Equals(Relative, 1e-12));
    }
    EXPECT_TRUE(GParent.GetRelativeTransform(GParent).Equals(FTransform::Identity, 1e-9));
}

TEST(CoreMathTransform, MatrixFormsAgreeAndDecomposeBack)
{
    const FMatrix WithScale = GChild.ToMatrixWithScale();
    const FMatrix NoScale = GChild.ToMatrixNoScale();
    for (const FVector& P : GPoints)
    {
        EXPECT_TRUE(VectorsNear(WithScale.TransformPosition(P), GChild.TransformPosition(P), 1e-9));
        EXPECT_TRUE(VectorsNear(NoScale.TransformPosition(P), GChild.TransformPositionNoScale(P), 1e-9));
        // Built from a rotator instead of the quaternion, so this also checks that conversion.
        EXPECT_TRUE(VectorsNear(FScaleRotationTranslationMatrix(GChild.GetScale3D(), GChild.Rotator(),
                                                                GChild.GetTranslation())
                                    .TransformPosition(P),
                                GChild.TransformPosition(P), 1e-9));
    }
    // With positive scale the decomposition has one answer, so the components themselves can be
    // compared.
    EXPECT_TRUE(FTransform(WithScale).Equals(GChild, 1e-9));

    // A mirror ends up as a negative scale that maps points the same way.
    const FTransform Mirrored(FRotator(0, 30, 0), FVector(1, 2, 3), FVector(-2, 1, 1));
    const FTransform Decomposed(Mirrored.ToMatrixWithScale());
    // The determinant is -2, but the flip may be assigned to another axis with a different
    // rotation. Hence the sign and the mapped points are checked, not the components.
    EXPECT_LT(Decomposed.GetDeterminant(), 0.0);
    for (const FVector& P : GPoints)
    {
        EXPECT_TRUE(VectorsNear(Decomposed.TransformPosition(P), Mirrored.TransformPosition(P), 1e-9));
    }

    EXPECT_TRUE(VectorsNear(GChild.GetScaledAxis(EAxis::Z), GChild.GetUnitAxis(EAxis::Z) * 3.0, 1e-12));
    // The forward direction of a rotator is its rotated X axis.
    EXPECT_TRUE(VectorsNear(GChild.GetUnitAxis(EAxis::X), GChild.Rotator().Vector(), 1e-12));
}

TEST(CoreMathTransform, ComponentsAndRotationsRoundTrip)
{
    FTransform T;
    EXPECT_TRUE(T.Equals(FTransform::Identity, 0.0));
    T.SetComponents(FRotator(0, 90, 0).Quaternion(), FVector(1, 2, 3), FVector(2));
    EXPECT_EQ(T.GetLocation(), FVector(1, 2, 3));
    EXPECT_TRUE(RotatorsNear(T.Rotator(), FRotator(0, 90, 0), 1e-12));
    // Scale, then rotate, then translate: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (1, 4,
    // 3).
    EXPECT_TRUE(VectorsNear(T.TransformPosition(FVector(1, 0, 0)), FVector(1, 4, 3), 1e-12));
    EXPECT_TRUE(VectorsNear(T.TransformVectorNoScale(FVector(1, 0, 0)), FVector(0, 1, 0), 1e-12));

    const FQuat Local = FRotator(20, 0, 0).Quaternion();
    EXPECT_TRUE(QuatsNear(T.InverseTransformRotation(T.TransformRotation(Local)), Local, 1e-12));
    // The local pitch is applied before the yaw of T, which matches a rotator holding both.
    EXPECT_TRUE(QuatsNear(T.TransformRotation(Local), FRotator(20, 90, 0).Quaternion(), 1e-12));

    T.SetLocation(FVector(9, 9, 9));
    T.SetScale3D(FVector(1, 2, 3));
    T.SetRotation(FQuat::Identity);
    // The setters must replace their own part and leave the others: (1, 2, 3) scaled, plus 9 on
    // each axis.
    EXPECT_EQ(T.TransformPosition(FVector(1, 1, 1)), FVector(10, 11, 12));
    EXPECT_FALSE(T.ContainsNaN());
    EXPECT_TRUE(FTransform(FVector(1, 2, 3)).Equals(FTransform(FQuat::Identity, FVector(1, 2, 3))));
}
