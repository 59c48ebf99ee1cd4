#version 330 core
// Scene to display: exposure, bloom, colour fringe toward the edges, vignette, a filmic tone
// curve and sRGB encoding, dithered against banding.
in vec2 vUV;
out vec4 oColor;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uExposure;
uniform float uBloomIntensity;
uniform float uFringe;
uniform float uVignette;
uniform float uAspect;      // width / height

// A fitted filmic curve (toe, shoulder, white at about 11).
vec3 Filmic(vec3 X)
{
    const float A = 2.51, B = 0.03, C = 2.43, D = 0.59, E = 0.14;
    return clamp((X * (A * X + B)) / (X * (C * X + D) + E), 0.0, 1.0);
}

vec3 EncodeSrgb(vec3 L)
{
    vec3 Low = L * 12.92;
    vec3 High = 1.055 * pow(L, vec3(1.0 / 2.4)) - 0.055;
    return mix(Low, High, step(vec3(0.0031308), L));
}

float Dither(vec2 P)
{
    return fract(52.9829189 * fract(dot(P, vec2(0.06711056, 0.00583715)))) - 0.5;
}

void main()
{
    vec2 FromCentre = vUV - 0.5;
    vec3 Scene;
    if (uFringe > 0.0)
    {
        // Red and blue separate radially, growing toward the corners.
        vec2 Shift = FromCentre * dot(FromCentre, FromCentre) * (0.012 * uFringe);
        Scene.r = texture(uScene, vUV - Shift).r;
        Scene.g = texture(uScene, vUV).g;
        Scene.b = texture(uScene, vUV + Shift).b;
    }
    else
    {
        Scene = texture(uScene, vUV).rgb;
    }
    vec3 Color = Scene * uExposure + texture(uBloom, vUV).rgb * uBloomIntensity;
    vec2 V = FromCentre * vec2(uAspect, 1.0) / sqrt(uAspect * uAspect + 1.0) * 2.0;
    float Falloff = dot(V, V);
    Color *= mix(1.0, max(1.0 - Falloff * 0.55, 0.0), clamp(uVignette, 0.0, 1.0));
    vec3 Display = EncodeSrgb(Filmic(Color));
    oColor = vec4(Display + Dither(gl_FragCoord.xy) / 255.0, 1.0);
}
