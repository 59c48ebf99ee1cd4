#version 330 core
in vec2 vUV;
in vec4 vColor;
flat in int vMode;
out vec4 oColor;
uniform sampler2D uTexture;

void main()
{
    vec4 C = vColor;
    if (vMode == 1)
    {
        C.a *= texture(uTexture, vUV).r;
    }
    else if (vMode == 2)
    {
        C *= texture(uTexture, vUV);
    }
    oColor = C;
}
