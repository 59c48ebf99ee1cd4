#version 330 core
// First bloom level: the scene at half size (a 13-tap filter against flicker), keeping only what
// is brighter than the threshold, with a soft knee.
in vec2 vUV;
out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uTexel;       // source texel size
uniform float uThreshold;
uniform float uExposure;

vec3 Tap(vec2 Offset) { return texture(uSource, vUV + Offset * uTexel).rgb; }

void main()
{
    vec3 C = Tap(vec2(0.0)) * 0.125;
    C += (Tap(vec2(-1.0, -1.0)) + Tap(vec2(1.0, -1.0)) + Tap(vec2(-1.0, 1.0)) + Tap(vec2(1.0, 1.0))) * 0.125;
    C += (Tap(vec2(-2.0, 0.0)) + Tap(vec2(2.0, 0.0)) + Tap(vec2(0.0, -2.0)) + Tap(vec2(0.0, 2.0))) * 0.0625;
    C += (Tap(vec2(-2.0, -2.0)) + Tap(vec2(2.0, -2.0)) + Tap(vec2(-2.0, 2.0)) + Tap(vec2(2.0, 2.0))) * 0.03125;
    C *= uExposure;
    float Bright = max(C.r, max(C.g, C.b));
    float Knee = max(uThreshold * 0.5, 1e-4);
    float Soft = clamp(Bright - uThreshold + Knee, 0.0, 2.0 * Knee);
    Soft = Soft * Soft / (4.0 * Knee);
    float Contribution = max(Soft, Bright - uThreshold) / max(Bright, 1e-4);
    // Keep single blazing pixels from turning into flickering blobs.
    vec3 Result = C * Contribution;
    Result = Result / (1.0 + max(Result.r, max(Result.g, Result.b)) * 0.02);
    oColor = vec4(Result, 1.0);
}
