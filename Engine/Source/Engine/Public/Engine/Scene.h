/*
 * Plain data for post-processing: an exposure method and a set of tunable values. There is no
 * logic here to link a value to its flag, so code that fills the struct must set both.
 */
#pragma once

#include "CoreMinimal.h"

enum EAutoExposureMethod : uint8
{
    AEM_Histogram,
    AEM_Basic,
    AEM_Manual,
    AEM_MAX,
};

// The post-process settings the renderer honours; each value applies only with its override flag.
struct FPostProcessSettings
{
    // The flags all start false, so a default struct overrides nothing. Writing 2.0 to
    // BloomIntensity has no effect until this one is set too.
    uint8 bOverride_BloomIntensity : 1 = false;
    uint8 bOverride_BloomThreshold : 1 = false;
    uint8 bOverride_SceneFringeIntensity : 1 = false;
    uint8 bOverride_VignetteIntensity : 1 = false;
    uint8 bOverride_AutoExposureMethod : 1 = false;
    uint8 bOverride_AutoExposureBias : 1 = false;
    uint8 bOverride_AutoExposureApplyPhysicalCameraExposure : 1 = false;
    uint8 bOverride_MotionBlurAmount : 1 = false;
    uint8 bOverride_AutoExposureMinBrightness : 1 = false;
    uint8 bOverride_AutoExposureMaxBrightness : 1 = false;

    // Setting only the flag applies the default: with bOverride_BloomIntensity on and this
    // untouched, the override is 0.675.
    float BloomIntensity = 0.675f;
    float BloomThreshold = -1.0f;
    float SceneFringeIntensity = 0.0f;
    float VignetteIntensity = 0.4f;
    TEnumAsByte<EAutoExposureMethod> AutoExposureMethod = AEM_Histogram;
    float AutoExposureBias = 1.0f;
    uint32 AutoExposureApplyPhysicalCameraExposure : 1 = true;
    float AutoExposureMinBrightness = 0.03f;
    float AutoExposureMaxBrightness = 8.0f;
    float MotionBlurAmount = 0.5f;
};
