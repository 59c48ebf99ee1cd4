#version 330 core
// 2D canvas vertices in pixels, origin at the top left; colours arrive linear and are
// encoded for display, where blending happens.
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;   // 0 untextured, 1 alpha texture, 2 colour texture

uniform vec2 uInvTarget;   // 1 / target size

out vec2 vUV;
out vec4 vColor;
flat out int vMode;

vec3 EncodeSrgb(vec3 L)
{
    L = clamp(L, 0.0, 1.0);
    vec3 Low = L * 12.92;
    vec3 High = 1.055 * pow(L, vec3(1.0 / 2.4)) - 0.055;
    return mix(Low, High, step(vec3(0.0031308), L));
}

void main()
{
    vUV = aUV;
    vColor = vec4(EncodeSrgb(aColor.rgb), clamp(aColor.a, 0.0, 1.0));
    vMode = int(aMode + 0.5);
    vec2 Ndc = aPos * uInvTarget * 2.0 - 1.0;
    gl_Position = vec4(Ndc.x, -Ndc.y, 0.0, 1.0);
}
