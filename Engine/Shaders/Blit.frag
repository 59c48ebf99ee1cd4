#version 330 core
in vec2 vUV;
out vec4 oColor;
uniform sampler2D uSource;

void main()
{
    oColor = texture(uSource, vUV);
}
