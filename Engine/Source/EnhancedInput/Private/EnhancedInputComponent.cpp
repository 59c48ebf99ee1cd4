/*
 * Numbers each newly constructed binding handle from one counter, starting at 1, so bindings can
 * be removed by number or all at once.
 */
#include "EnhancedInputComponent.h"

namespace
{
uint32 NextBindingHandle = 0;
}

FInputBindingHandle::FInputBindingHandle() : Handle(++NextBindingHandle)
{
}

bool UEnhancedInputComponent::RemoveBindingByHandle(uint32 Handle)
{
    return ActionEventBindings.RemoveAll([Handle](const TSharedPtr<FEnhancedInputActionEventBinding>& Binding) {
        return Binding->GetHandle() == Handle;
    }) > 0;
}

void UEnhancedInputComponent::ClearActionEventBindings()
{
    ActionEventBindings.Reset();
}
