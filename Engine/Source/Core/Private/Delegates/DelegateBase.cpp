#include "Delegates/DelegateUObjectHooks.h"
#include "Delegates/IDelegateInstance.h"

uint64 (*FDelegateUObjectHooks::MakeWeakHandle)(const UObject* Object) = nullptr;
bool (*FDelegateUObjectHooks::IsHandleAlive)(uint64 Handle) = nullptr;

uint64 FDelegateHandle::GenerateNewID()
{
    // Game thread only; 0 stays the invalid handle.
    static uint64 NextID = 0;
    return ++NextID;
}
