/*
 * Moves by Delta, which SetOrigin writes into a default-constructed FMatrix.
 */
#pragma once

#include "Math/Matrix.h"

struct FTranslationMatrix : FMatrix
{
    explicit FTranslationMatrix(const FVector& Delta) { SetOrigin(Delta); }

    static FMatrix Make(const FVector& Delta) { return FTranslationMatrix(Delta); }
};
