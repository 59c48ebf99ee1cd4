#version 330 core
// Doubles a bloom level onto the level below it with a tent filter; blended additively.
in vec2 vUV;
out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uWeight;

void main()
{
    vec3 C = texture(uSource, vUV + vec2(-2.0, 0.0) * uTexel).rgb;
    C += texture(uSource, vUV + vec2(2.0, 0.0) * uTexel).rgb;
    C += texture(uSource, vUV + vec2(0.0, -2.0) * uTexel).rgb;
    C += texture(uSource, vUV + vec2(0.0, 2.0) * uTexel).rgb;
    C += (texture(uSource, vUV + vec2(-1.0, -1.0) * uTexel).rgb + texture(uSource, vUV + vec2(1.0, -1.0) * uTexel).rgb +
          texture(uSource, vUV + vec2(-1.0, 1.0) * uTexel).rgb + texture(uSource, vUV + vec2(1.0, 1.0) * uTexel).rgb) * 2.0;
    oColor = vec4(C / 12.0 * uWeight, 1.0);
}
