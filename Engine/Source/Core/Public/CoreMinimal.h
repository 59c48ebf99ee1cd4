#pragma once

// The common engine types: fixed-size integers, strings, containers, maths, templates,
// delegates and the few process-wide services every module uses.
#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "Containers/EnumAsByte.h"


#if __has_include("Containers/Array.h")
#include "Containers/Array.h"
#endif
#if __has_include("Containers/UnrealString.h")
#include "Containers/UnrealString.h"
#endif
#if __has_include("Containers/Map.h")
#include "Containers/Map.h"
#endif
#if __has_include("Containers/Set.h")
#include "Containers/Set.h"
#endif
#include "Containers/ArrayView.h"
#include "Templates/Tuple.h"
#include "Misc/Char.h"
#include "Misc/Timespan.h"
#if __has_include("UObject/NameTypes.h")
#include "UObject/NameTypes.h"
#endif
#if __has_include("Internationalization/Text.h")
#include "Internationalization/Text.h"
#endif
#if __has_include("Templates/SharedPointer.h")
#include "Templates/SharedPointer.h"
#endif
#if __has_include("Templates/Function.h")
#include "Templates/Function.h"
#endif
#if __has_include("Templates/UniquePtr.h")
#include "Templates/UniquePtr.h"
#endif
#if __has_include("Misc/Optional.h")
#include "Misc/Optional.h"
#endif
#if __has_include("Delegates/Delegate.h")
#include "Delegates/Delegate.h"
#endif
#if __has_include("Misc/Attribute.h")
#include "Misc/Attribute.h"
#endif
#if __has_include("Math/UnrealMath.h")
#include "Math/UnrealMath.h"
#endif
#if __has_include("Misc/DateTime.h")
#include "Misc/DateTime.h"
#endif
#if __has_include("Misc/CString.h")
#include "Misc/CString.h"
#endif
