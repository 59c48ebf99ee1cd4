#pragma once

// The toolkit: core types, the standard widgets and the application.
#include "Framework/Application/SlateApplication.h"
#include "Framework/SlateDelegates.h"
#include "SlateCore.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"
