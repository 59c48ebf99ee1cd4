/*
 * Tests wrap these predicates in EXPECT_TRUE or ASSERT_TRUE. Closeness is left to the Equals of
 * the type, and only a failed comparison builds a message, in which PrintToString picks up the
 * PrintTo overloads and shows readable components. No state is kept between calls.
 */
#pragma once

// Comparisons with tolerances for the maths suites, printing both values on failure.
#include "Math/UnrealMath.h"

#include <gtest/gtest.h>

#include <ostream>

namespace UE::Math
{
// Argument-dependent lookup searches the namespace of TVector, so the printer has to sit in
// UE::Math; as a template it serves float and double vectors alike.
template <typename T>
void PrintTo(const TVector<T>& V, std::ostream* Os)
{
    *Os << "(" << V.X << ", " << V.Y << ", " << V.Z << ")";
}
}

inline void PrintTo(const FRotator& R, std::ostream* Os)
{
    *Os << "(P=" << R.Pitch << ", Y=" << R.Yaw << ", R=" << R.Roll << ")";
}

inline void PrintTo(const FQuat& Q, std::ostream* Os)
{
    *Os << "(" << Q.X << ", " << Q.Y << ", " << Q.Z << ", " << Q.W << ")";
}

// The channels are bytes, which a stream would write as characters; the casts make 65 print as 65
// and not as A.
inline void PrintTo(const FColor& C, std::ostream* Os)
{
    *Os << "(R=" << int(C.R) << ", G=" << int(C.G) << ", B=" << int(C.B) << ", A=" << int(C.A) << ")";
}

inline ::testing::AssertionResult VectorsNear(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-9)
{
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(Actual) << ", expected "
                                         << ::testing::PrintToString(Expected) << " (tolerance " << Tolerance << ")";
}

// Tolerance is in degrees, and angles a whole turn apart count as equal, so yaw 180 matches yaw
// -180.
inline ::testing::AssertionResult RotatorsNear(const FRotator& Actual, const FRotator& Expected,
                                               double Tolerance = 1e-9)
{
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(Actual) << ", expected "
                                         << ::testing::PrintToString(Expected) << " (tolerance " << Tolerance << ")";
}

// The same rotation (Q and -Q are equal).
inline ::testing::AssertionResult QuatsNear(const FQuat& Actual, const FQuat& Expected, double Tolerance = 1e-9)
{
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(Actual) << ", expected "
                                         << ::testing::PrintToString(Expected) << " (tolerance " << Tolerance << ")";
}
