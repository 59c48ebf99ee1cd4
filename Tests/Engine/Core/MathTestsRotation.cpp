/*
 * Pins down the rotation conventions by reaching the same result along separate routes: rotator,
 * quaternion, matrix and transform are compared with each other and with hand-worked axes. A fixed
 * table covers quarter and half turns, and SomeRotators supplies 200 repeatable rotations away
 * from the places where the angles of a rotation are not unique; those places get cases of their
 * own. Later tests carry the same conventions into interpolation, inverses, frames from given
 * axes, and view and projection matrices. The tests share no changing state and can run in any
 * order.
 */
#include "MathTestsCommon.h"

#include <random>

namespace
{
// A rotation with the places where it must send +X, +Y and +Z, in that order; the three are unit
// vectors.
struct FAxesCase
{
    FRotator Rotation;
    FVector Forward;
    FVector Right;
    FVector Up;
};

// Left-handed, Z up: yaw turns +X to +Y, pitch lifts +X to +Z, roll banks right (+Y dips to -Z).
const FAxesCase GAxesCases[] = {
    {FRotator(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)},
    {FRotator(0, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0), FVector(0, 0, 1)},
    {FRotator(90, 0, 0), FVector(0, 0, 1), FVector(0, 1, 0), FVector(-1, 0, 0)},
    {FRotator(0, 0, 90), FVector(1, 0, 0), FVector(0, 0, -1), FVector(0, 1, 0)},
    {FRotator(0, -90, 0), FVector(0, -1, 0), FVector(1, 0, 0), FVector(0, 0, 1)},
    {FRotator(0, 180, 0), FVector(-1, 0, 0), FVector(0, -1, 0), FVector(0, 0, 1)},
    {FRotator(-90, 0, 0), FVector(0, 0, -1), FVector(0, 1, 0), FVector(1, 0, 0)},
};

std::vector<FRotator> SomeRotators()
{
    std::mt19937 Generator(1234);
    // Short of 90, because straight up or down yaw and roll are no longer unique, and the other
    // angles stop short of 180 so that none sits on the wrap.
    std::uniform_real_distribution<double> Pitch(-89.0, 89.0);
    std::uniform_real_distribution<double> Angle(-179.0, 179.0);
    std::vector<FRotator> Result;
    for (int Index = 0; Index < 200; ++Index)
    {
        // Drawn one by one to fix the order; as arguments of a single call they could be evaluated
        // in any order.
        const double P = Pitch(Generator);
        const double Y = Angle(Generator);
        const double R = Angle(Generator);
        Result.emplace_back(P, Y, R);
    }
    return Result;
}
}

TEST(CoreMathRotation, RotatorQuatAndMatrixAgreeOnTheEngineAxes)
{
    for (const FAxesCase& Case : GAxesCases)
    {
        SCOPED_TRACE(::testing::PrintToString(Case.Rotation));
        const FQuat Q = Case.Rotation.Quaternion();
        const FMatrix M = FRotationMatrix(Case.Rotation);

        EXPECT_TRUE(VectorsNear(Case.Rotation.Vector(), Case.Forward, 1e-12));
        EXPECT_TRUE(VectorsNear(Case.Rotation.GetForwardVector(), Case.Forward, 1e-12));
        EXPECT_TRUE(VectorsNear(Case.Rotation.GetRightVector(), Case.Right, 1e-12));
        EXPECT_TRUE(VectorsNear(Case.Rotation.GetUpVector(), Case.Up, 1e-12));
        EXPECT_TRUE(VectorsNear(Case.Rotation.RotateVector(FVector(0, 1, 0)), Case.Right, 1e-12));

        EXPECT_TRUE(VectorsNear(Q.GetForwardVector(), Case.Forward, 1e-12));
        EXPECT_TRUE(VectorsNear(Q.GetRightVector(), Case.Right, 1e-12));
        EXPECT_TRUE(VectorsNear(Q.GetUpVector(), Case.Up, 1e-12));

        EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::X), Case.Forward, 1e-12));
        EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::Y), Case.Right, 1e-12));
        EXPECT_TRUE(VectorsNear(M.GetScaledAxis(EAxis::Z), Case.Up, 1e-12));
        EXPECT_TRUE(VectorsNear(M.TransformVector(FVector(2, 3, 4)), Q.RotateVector(FVector(2, 3, 4)), 1e-12));

        EXPECT_TRUE(VectorsNear(FTransform(Case.Rotation).GetUnitAxis(EAxis::Y), Case.Right, 1e-12));
    }
}

TEST(CoreMathRotation, QuatProductAppliesTheRightOperandFirst)
{
    const FQuat Yaw90 = FRotator(0, 90, 0).Quaternion();
    const FQuat Pitch90 = FRotator(90, 0, 0).Quaternion();
    const FVector X(1, 0, 0);

    // Pitch first lifts X to Z, which yaw leaves alone; yaw first turns X to Y, which pitch leaves.
    EXPECT_TRUE(VectorsNear((Yaw90 * Pitch90).RotateVector(X), FVector(0, 0, 1), 1e-12));
    EXPECT_TRUE(VectorsNear((Pitch90 * Yaw90).RotateVector(X), FVector(0, 1, 0), 1e-12));

    for (const FRotator& RA : SomeRotators())
    {
        const FQuat A = RA.Quaternion();
        // Reusing the angles in other places gives a second rotation about a different axis, so
        // the order of A and B matters in the product.
        const FQuat B = FRotator(RA.Roll, RA.Pitch, RA.Yaw).Quaternion();
        const FVector V(3, -1, 2);
        ASSERT_TRUE(VectorsNear((A * B).RotateVector(V), A.RotateVector(B.RotateVector(V)), 1e-9));
        ASSERT_TRUE(VectorsNear(A.UnrotateVector(A.RotateVector(V)), V, 1e-9));
        ASSERT_TRUE(VectorsNear(A.Inverse().RotateVector(V), A.UnrotateVector(V), 1e-9));
    }

    // The rotator made from yaw, pitch and roll turns roll first, then pitch, then yaw.
    const FRotator R(30, 40, 50);
    const FQuat Composed = FRotator(0, 40, 0).Quaternion() * FRotator(30, 0, 0).Quaternion() *
                           FRotator(0, 0, 50).Quaternion();
    EXPECT_TRUE(QuatsNear(R.Quaternion(), Composed, 1e-12));
}

TEST(CoreMathRotation, RotatorSurvivesQuatAndMatrixRoundTrips)
{
    for (const FRotator& R : SomeRotators())
    {
        SCOPED_TRACE(::testing::PrintToString(R));
        ASSERT_TRUE(RotatorsNear(R.Quaternion().Rotator(), R, 1e-8));
        ASSERT_TRUE(RotatorsNear(FRotator(FQuat(R)), R, 1e-8));
        ASSERT_TRUE(RotatorsNear(FRotationMatrix(R).Rotator(), R, 1e-8));
        ASSERT_TRUE(QuatsNear(FRotationMatrix(R).ToQuat(), R.Quaternion(), 1e-9));
        // The scale is uneven but positive, so it can be divided out of the axes without turning
        // one round; neither it nor the translation may leak into the angles.
        const FMatrix Scaled = FScaleRotationTranslationMatrix(FVector(2, 0.5, 3), R, FVector(10, 20, 30));
        ASSERT_TRUE(RotatorsNear(Scaled.Rotator(), R, 1e-8));
        ASSERT_TRUE(QuatsNear(Scaled.ToQuat(), R.Quaternion(), 1e-9));
        ASSERT_TRUE(VectorsNear(R.UnrotateVector(R.RotateVector(FVector(1, 2, 3))), FVector(1, 2, 3), 1e-9));
        ASSERT_TRUE(QuatsNear(R.GetInverse().Quaternion(), R.Quaternion().Inverse(), 1e-9));
    }

    // Straight up or down, yaw and roll trade off: the rotation itself must survive.
    const FRotator Gimbal[] = {FRotator(90, 30, 20), FRotator(-90, -60, 45), FRotator(90, 0, 0)};
    // At pitch 90 only yaw minus roll counts: (90, 30, 20) is the same rotation as (90, 10, 0).
    // Comparing angles would fail on a correct answer, so the result is turned back into a
    // quaternion.
    for (const FRotator& R : Gimbal)
    {
        SCOPED_TRACE(::testing::PrintToString(R));
        EXPECT_TRUE(QuatsNear(R.Quaternion().Rotator().Quaternion(), R.Quaternion(), 1e-6));
        EXPECT_TRUE(QuatsNear(FRotationMatrix(R).Rotator().Quaternion(), R.Quaternion(), 1e-6));
    }
}

TEST(CoreMathRotation, VectorRotationIsTheRotatorOfItsDirection)
{
    struct FCase
    {
        FVector Direction;
        FRotator Expected;
    };
    // Lengths other than 1 must not matter, and a direction says nothing about roll, so that stays
    // 0. For (1, 0, -1) the pitch is Atan2(-1, 1) = -45 degrees. For (0, 0, 2) no yaw is given by
    // the direction, and it comes out as 0.
    const FCase Cases[] = {
        {FVector(1, 0, 0), FRotator(0, 0, 0)},     {FVector(0, 5, 0), FRotator(0, 90, 0)},
        {FVector(-1, 0, 0), FRotator(0, 180, 0)},  {FVector(1, 1, 0), FRotator(0, 45, 0)},
        {FVector(0, 0, 2), FRotator(90, 0, 0)},    {FVector(1, 0, -1), FRotator(-45, 0, 0)},
        {FVector(-1, -1, 0), FRotator(0, -135, 0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::PrintToString(Case.Direction));
        EXPECT_TRUE(RotatorsNear(Case.Direction.Rotation(), Case.Expected, 1e-12));
        EXPECT_TRUE(QuatsNear(Case.Direction.ToOrientationQuat(), Case.Expected.Quaternion(), 1e-12));
    }
    for (const FRotator& R : SomeRotators())
    {
        // Roll is dropped first, since it turns around the forward axis and cannot be recovered
        // from it.
        const FRotator NoRoll(R.Pitch, R.Yaw, 0);
        ASSERT_TRUE(RotatorsNear(NoRoll.Vector().Rotation(), NoRoll, 1e-9));
        ASSERT_TRUE(VectorsNear(NoRoll.Vector(), NoRoll.Quaternion().GetForwardVector(), 1e-12));
        ASSERT_TRUE(VectorsNear((NoRoll.Vector() * 7.0).ToOrientationQuat().GetForwardVector(), NoRoll.Vector(), 1e-12));
    }
    EXPECT_TRUE(RotatorsNear(FVector3f(0, 1, 0).Rotation(), FRotator(0, 90, 0), 1e-5));
}

TEST(CoreMathRotation, RotatorArithmeticWrapsAxes)
{
    EXPECT_TRUE(FRotator(0, 359.99999, 0).Equals(FRotator::ZeroRotator));
    EXPECT_TRUE(FRotator(360, -720, 180).Equals(FRotator(0, 0, -180)));
    EXPECT_FALSE(FRotator(0, 1, 0).Equals(FRotator::ZeroRotator));
    EXPECT_TRUE(FRotator(0, 360, -360).IsNearlyZero());
    EXPECT_TRUE(FRotator(360, 720, 0).IsZero());

    // Normalising brings each axis within half a turn: 270 - 360 = -90, -190 + 360 = 170 and 540 -
    // 360 = 180, which stays positive. Clamp maps to the range from 0 up to 360 instead, so -90
    // becomes 270.
    const FRotator Normalized = FRotator(270, -190, 540).GetNormalized();
    EXPECT_EQ(Normalized, FRotator(-90, 170, 180));
    EXPECT_EQ(FRotator(-90, 190, -180).Clamp(), FRotator(270, 190, 180));
    EXPECT_EQ(FRotator(1, 2, 3) + FRotator(1, 1, 1) * 2.0f, FRotator(3, 4, 5));
    // Euler orders the angles as roll, pitch, yaw, so (10, 20, 30) gives (30, 10, 20), and
    // MakeFromEuler has to undo that order.
    EXPECT_EQ(FRotator::MakeFromEuler(FRotator(10, 20, 30).Euler()), FRotator(10, 20, 30));
    EXPECT_EQ(FRotator(10, 20, 30).Euler(), FVector(30, 10, 20));

    // Lerp takes the short way across the wrap.
    EXPECT_TRUE(RotatorsNear(FMath::Lerp(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.5f), FRotator(0, 180, 0)));
    EXPECT_TRUE(RotatorsNear(FMath::Lerp(FRotator(0, 10, 0), FRotator(0, 50, 0), 0.25), FRotator(0, 20, 0)));
}

TEST(CoreMathRotation, RInterpToTurnsTheShortWayAcrossTheWrap)
{
    // From yaw 170 to -170 the short way is 20 degrees through 180, never through 0.
    FRotator Current(0, 170, 0);
    const FRotator Target(0, -170, 0);
    // The fraction covered is time times speed, 0.05 * 5 = 0.25, and a quarter of 20 degrees takes
    // 170 to 175.
    const FRotator First = FMath::RInterpTo(Current, Target, 0.05f, 5.0f);
    EXPECT_TRUE(RotatorsNear(First, FRotator(0, 175, 0), 1e-5));
    for (int Step = 0; Step < 200; ++Step)
    {
        Current = FMath::RInterpTo(Current, Target, 1.0f / 60.0f, 6.0f);
        // The sign of the yaw flips on passing 180, so its size is tested: the long way round
        // would drop below 170.
        ASSERT_GE(FMath::Abs(Current.Yaw), 170.0 - 1e-9) << "step " << Step;
    }
    EXPECT_TRUE(RotatorsNear(Current, Target, 1e-3));

    // The same across the pitch and roll wraps, together.
    const FRotator Mixed = FMath::RInterpTo(FRotator(-175, 0, 178), FRotator(175, 0, -178), 0.1f, 5.0f);
    EXPECT_TRUE(RotatorsNear(Mixed, FRotator(180, 0, 180), 1e-5));

    // A speed of 0 jumps to the target, 100 * 2 is cut to a fraction of 1 so there is no
    // overshoot, and a time of 0 leaves the rotation where it was.
    EXPECT_EQ(FMath::RInterpTo(FRotator(0, 10, 0), FRotator(0, 80, 0), 0.1f, 0.0f), FRotator(0, 80, 0));
    EXPECT_EQ(FMath::RInterpTo(FRotator(0, 10, 0), FRotator(0, 80, 0), 100.0f, 2.0f), FRotator(0, 80, 0));
    EXPECT_EQ(FMath::RInterpTo(FRotator(0, 10, 0), FRotator(0, 80, 0), 0.0f, 2.0f), FRotator(0, 10, 0));
    // The result is normalised: 350 + 10 comes back as 0.
    EXPECT_EQ(FMath::RInterpTo(FRotator(0, 350, 0), FRotator(0, 370, 0), 0.25f, 2.0f), FRotator(0, 0, 0));

    // Here the speed is in degrees per second: 0.5 * 10 = 5 degrees, not a share of the remaining
    // distance.
    const FRotator Constant = FMath::RInterpConstantTo(FRotator(0, 170, 0), Target, 0.5f, 10.0f);
    EXPECT_TRUE(RotatorsNear(Constant, FRotator(0, 175, 0), 1e-9));
}

TEST(CoreMathRotation, QuatHelpersFindSlerpAndMeasure)
{
    const FVector Pairs[][2] = {
        {FVector(1, 0, 0), FVector(0, 1, 0)},  {FVector(0, 0, 3), FVector(2, 0, 0)},
        {FVector(1, 2, 3), FVector(-3, 1, 2)}, {FVector(1, 0, 0), FVector(-4, 0, 0)},
        {FVector(0, 1, 0), FVector(0, -1, 0)}, {FVector(0, 0, 1), FVector(0, 0, -1)},
    };
    // Half of the pairs point opposite ways. Their cross product is zero and any perpendicular
    // axis would do, so Q is judged by where it sends the vector.
    for (const auto& Pair : Pairs)
    {
        const FQuat Q = FQuat::FindBetween(Pair[0], Pair[1]);
        EXPECT_NEAR(Q.Size(), 1.0, 1e-12);
        EXPECT_TRUE(VectorsNear(Q.RotateVector(Pair[0].GetSafeNormal()), Pair[1].GetSafeNormal(), 1e-9));
        EXPECT_TRUE(QuatsNear(FQuat::FindBetweenNormals(Pair[0].GetSafeNormal(), Pair[1].GetSafeNormal()), Q, 1e-9));
    }

    const FQuat A = FRotator(0, 0, 0).Quaternion();
    const FQuat B = FRotator(0, 90, 0).Quaternion();
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B, 0.0), A));
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B, 1.0), B));
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B, 0.5), FRotator(0, 45, 0).Quaternion(), 1e-12));
    // -B is the same rotation; slerp still takes the short way.
    EXPECT_TRUE(QuatsNear(FQuat::Slerp(A, B * -1.0, 0.5), FRotator(0, 45, 0).Quaternion(), 1e-12));

    const FQuat AxisAngle(FVector(0, 0, 1), UE_DOUBLE_HALF_PI);
    EXPECT_TRUE(QuatsNear(AxisAngle, B, 1e-12));
    FVector Axis;
    double Angle = 0;
    AxisAngle.ToAxisAndAngle(Axis, Angle);
    EXPECT_TRUE(VectorsNear(Axis, FVector(0, 0, 1), 1e-12));
    EXPECT_NEAR(Angle, UE_DOUBLE_HALF_PI, 1e-12);
    EXPECT_NEAR(A.AngularDistance(B), UE_DOUBLE_HALF_PI, 1e-7);
    EXPECT_TRUE(QuatsNear(FQuat::MakeFromEuler(FVector(10, 20, 30)), FRotator(20, 30, 10).Quaternion(), 1e-12));

    // Too short for a meaningful direction, so Normalize gives the identity; the quaternion of
    // length 2.83 below is scaled to (0, 0, 0.707, 0.707), which is yaw 90.
    FQuat Tiny(1e-6, 0, 0, 0);
    Tiny.Normalize();
    EXPECT_EQ(Tiny, FQuat::Identity);
    EXPECT_TRUE(QuatsNear(FQuat(0, 0, 2, 2).GetNormalized(), B, 1e-12));
}

TEST(CoreMathRotation, MatrixInverseUndoesScaleRotationTranslation)
{
    const FMatrix M = FScaleRotationTranslationMatrix(FVector(2, -0.5, 3), FRotator(20, 130, -40), FVector(5, -6, 7));
    const FMatrix Inv = M.Inverse();
    EXPECT_TRUE((M * Inv).Equals(FMatrix::Identity, 1e-12));
    EXPECT_TRUE((Inv * M).Equals(FMatrix::Identity, 1e-12));
    EXPECT_NEAR(M.Determinant() * Inv.Determinant(), 1.0, 1e-12);
    // 2 * -0.5 * 3 = -3: the rotation has determinant 1 and the translation adds nothing, and the
    // minus sign marks a mirrored matrix.
    EXPECT_NEAR(M.Determinant(), -3.0, 1e-12);
    EXPECT_NEAR(M.RotDeterminant(), -3.0, 1e-12);

    const FVector P(1, 2, 3);
    EXPECT_TRUE(VectorsNear(M.InverseTransformPosition(M.TransformPosition(P)), P, 1e-12));
    EXPECT_TRUE(VectorsNear(M.InverseTransformVector(M.TransformVector(P)), P, 1e-12));
    EXPECT_TRUE(VectorsNear(M.GetOrigin(), FVector(5, -6, 7)));
    // Scale comes back as the lengths of the axes, so the mirrored -0.5 is reported as 0.5.
    EXPECT_TRUE(VectorsNear(M.GetScaleVector(), FVector(2, 0.5, 3), 1e-12));

    // Row-vector convention: A * B applies A first.
    const FMatrix Scale = FScaleMatrix(FVector(2, 2, 2));
    const FMatrix Move = FTranslationMatrix(FVector(10, 0, 0));
    // With the scale first 1 * 2 + 10 = 12, with the move first (1 + 10) * 2 = 22.
    EXPECT_TRUE(VectorsNear((Scale * Move).TransformPosition(FVector(1, 0, 0)), FVector(12, 0, 0)));
    EXPECT_TRUE(VectorsNear((Move * Scale).TransformPosition(FVector(1, 0, 0)), FVector(22, 0, 0)));
    EXPECT_TRUE(VectorsNear(Move.TransformVector(FVector(1, 0, 0)), FVector(1, 0, 0)));

    // A singular matrix has no inverse; the identity stands in.
    EXPECT_EQ(FScaleMatrix(FVector(1, 0, 1)).Inverse(), FMatrix::Identity);

    const FMatrix Transposed = FRotationMatrix(FRotator(20, 130, -40)).GetTransposed();
    EXPECT_TRUE(Transposed.Equals(FRotationMatrix(FRotator(20, 130, -40)).Inverse(), 1e-12));
    EXPECT_TRUE(Transposed.Equals(FInverseRotationMatrix(FRotator(20, 130, -40)), 0.0));
}

TEST(CoreMathRotation, FramesFromAxesAreOrthonormalAndKeepTheirAxes)
{
    const FVector Dirs[] = {FVector(1, 0, 0), FVector(0, 0, 1), FVector(0, 0, -2), FVector(3, -4, 1), FVector(0, 1, 0)};
    const FVector Hint(0.3, 0.2, 1.0);
    for (const FVector& D : Dirs)
    {
        SCOPED_TRACE(::testing::PrintToString(D));
        const FVector N = D.GetSafeNormal();
        // The first letter after MakeFrom names the axis that must keep the direction of D; Hint
        // only settles the turn around it.
        const struct
        {
            FMatrix M;
            EAxis::Type Kept;
        } Frames[] = {
            {FRotationMatrix::MakeFromX(D), EAxis::X},        {FRotationMatrix::MakeFromY(D), EAxis::Y},
            {FRotationMatrix::MakeFromZ(D), EAxis::Z},        {FRotationMatrix::MakeFromXY(D, Hint), EAxis::X},
            {FRotationMatrix::MakeFromXZ(D, Hint), EAxis::X}, {FRotationMatrix::MakeFromYX(D, Hint), EAxis::Y},
            {FRotationMatrix::MakeFromYZ(D, Hint), EAxis::Y}, {FRotationMatrix::MakeFromZX(D, Hint), EAxis::Z},
            {FRotationMatrix::MakeFromZY(D, Hint), EAxis::Z},
        };
        for (const auto& Frame : Frames)
        {
            const FVector X = Frame.M.GetScaledAxis(EAxis::X);
            const FVector Y = Frame.M.GetScaledAxis(EAxis::Y);
            const FVector Z = Frame.M.GetScaledAxis(EAxis::Z);
            ASSERT_TRUE(VectorsNear(Frame.M.GetScaledAxis(Frame.Kept), N, 1e-12));
            ASSERT_NEAR(X.Size(), 1.0, 1e-12);
            ASSERT_NEAR(Y.Size(), 1.0, 1e-12);
            // With X ^ Y equal to Z, the determinant is the squared length of Z. Its value of 1
            // then means that the unit vectors X and Y are at right angles, and also that the
            // frame is not mirrored.
            ASSERT_TRUE(VectorsNear(X ^ Y, Z, 1e-12));
            ASSERT_NEAR(Frame.M.Determinant(), 1.0, 1e-12);
        }
        // The second given axis stays on its side of the frame.
        if (!FVector::Parallel(N, Hint.GetSafeNormal()))
        {
            // The kept axis takes priority, so Hint is bent until it is at right angles to it. For
            // D = (1, 0, 0) what is left of Hint is (0, 0.2, 1), whose product with Hint is 1.04
            // before normalising, still positive.
            EXPECT_GT(FRotationMatrix::MakeFromXZ(D, Hint).GetScaledAxis(EAxis::Z) | Hint, 0.0);
            EXPECT_GT(FRotationMatrix::MakeFromXY(D, Hint).GetScaledAxis(EAxis::Y) | Hint, 0.0);
            EXPECT_GT(FRotationMatrix::MakeFromZX(D, Hint).GetScaledAxis(EAxis::X) | Hint, 0.0);
        }
    }
    EXPECT_TRUE(FRotationMatrix::MakeFromX(FVector(1, 0, 0)).Equals(FMatrix::Identity, 0.0));
    EXPECT_TRUE(FRotationMatrix::MakeFromZ(FVector(0, 0, 1)).Equals(FMatrix::Identity, 0.0));
    EXPECT_TRUE(RotatorsNear(FRotationMatrix::MakeFromX(FVector(0, 1, 1)).Rotator(), FRotator(45, 90, 0), 1e-12));
}

TEST(CoreMathRotation, ProjectionsMapDepthAsDocumented)
{
    // 45 degrees, with a tangent of 1, so the visible half width equals the depth.
    const double HalfFOV = UE_DOUBLE_PI / 4.0;
    const double Near = 10.0;
    const double Far = 1000.0;
    const FMatrix Forward = FPerspectiveMatrix(HalfFOV, 1600.0, 900.0, Near, Far);
    const FMatrix Reversed = FReversedZPerspectiveMatrix(HalfFOV, 1600.0, 900.0, Near, Far);
    const FMatrix Infinite = FReversedZPerspectiveMatrix(HalfFOV, 1600.0, 900.0, Near);

    const auto Depth = [](const FMatrix& M, double ViewZ) {
        const FVector4 Clip = M.TransformFVector4(FVector4(0, 0, ViewZ, 1));
        EXPECT_DOUBLE_EQ(Clip.W, ViewZ);
        return Clip.Z / Clip.W;
    };
    EXPECT_NEAR(Depth(Forward, Near), 0.0, 1e-12);
    EXPECT_NEAR(Depth(Forward, Far), 1.0, 1e-12);
    EXPECT_NEAR(Depth(Reversed, Near), 1.0, 1e-12);
    EXPECT_NEAR(Depth(Reversed, Far), 0.0, 1e-12);
    EXPECT_NEAR(Depth(Infinite, Near), 1.0, 1e-12);
    // Without a far plane the depth is Near / ViewZ = 10 / 1e9 = 1e-8, so it nears 0 as the
    // distance grows.
    EXPECT_NEAR(Depth(Infinite, 1e9), 1e-8, 1e-12);

    // A point on the right edge of the horizontal field of view lands on x = w.
    const FVector4 Edge = Forward.TransformFVector4(FVector4(100, 0, 100, 1));
    EXPECT_NEAR(Edge.X / Edge.W, 1.0, 1e-12);
    // The half height is the half width times 900 / 1600, 56.25 at depth 100, and must land on y =
    // w.
    const FVector4 Top = Forward.TransformFVector4(FVector4(0, 900.0 / 1600.0 * 100, 100, 1));
    EXPECT_NEAR(Top.Y / Top.W, 1.0, 1e-12);

    // The camera looking down +X from (0, 0, 100): world +Y is view right (+X), +Z is view up.
    const FMatrix View = FLookAtMatrix(FVector(0, 0, 100), FVector(10, 0, 100), FVector(0, 0, 1));
    // Relative to the camera the point is (50, 7, 3): 7 to the right, 3 up and 50 deep.
    EXPECT_TRUE(VectorsNear(View.TransformPosition(FVector(50, 7, 103)), FVector(7, 3, 50), 1e-12));
    // The rows are the images of the world axes: X goes to view Z, Y to view X and Z to view Y.
    const FMatrix Swap(FPlane(0, 0, 1, 0), FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 0, 1));
    const FMatrix ViewFromRotation =
        FTranslationMatrix(-FVector(0, 0, 100)) * FInverseRotationMatrix(FRotator::ZeroRotator) * Swap;
    EXPECT_TRUE(View.Equals(ViewFromRotation, 1e-12));

    FPlane NearPlane;
    ASSERT_TRUE((View * Forward).GetFrustumNearPlane(NearPlane));
    // The planes face out of the frustum, so a negative distance is inside. With Near at 10, depth
    // 50 is inside and depth 5 is outside.
    EXPECT_LT(NearPlane.PlaneDot(FVector(50, 0, 100)), 0.0);
    EXPECT_GT(NearPlane.PlaneDot(FVector(5, 0, 100)), 0.0);
    FPlane Left;
    ASSERT_TRUE((View * Forward).GetFrustumLeftPlane(Left));
    // At depth 50 the view reaches 50 to each side, so y = -80 is beyond the left edge.
    EXPECT_GT(Left.PlaneDot(FVector(50, -80, 100)), 0.0);
    EXPECT_LT(Left.PlaneDot(FVector(50, 0, 100)), 0.0);
}
