#version 330 core
// Halves the bloom level above (dual filter: centre plus four diagonal taps).
in vec2 vUV;
out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uTexel;

void main()
{
    vec3 C = texture(uSource, vUV).rgb * 4.0;
    C += texture(uSource, vUV + vec2(-1.0, -1.0) * uTexel).rgb;
    C += texture(uSource, vUV + vec2(1.0, -1.0) * uTexel).rgb;
    C += texture(uSource, vUV + vec2(-1.0, 1.0) * uTexel).rgb;
    C += texture(uSource, vUV + vec2(1.0, 1.0) * uTexel).rgb;
    oColor = vec4(C / 8.0, 1.0);
}
