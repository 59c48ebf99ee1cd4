#pragma once

// Delegates: TDelegate (one binding), TMulticastDelegate (many) and the DECLARE_* macros.
// Bindings to a shared object (CreateSP) hold it weakly and pin it for each call; bindings to
// a UObject (CreateUObject, CreateWeakLambda) check it through DelegateUObjectHooks.h. Either
// is skipped by ExecuteIfBound and Broadcast once its owner is gone.
#include "CoreTypes.h"
#include "Delegates/DelegateCombinations.h"
#include "Delegates/DelegateSignatureImpl.h"
#include "Delegates/IDelegateInstance.h"
#include "Delegates/MulticastDelegate.h"

DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
