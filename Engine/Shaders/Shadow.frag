#version 330 core
// Shadow maps store the distance from the light over its radius.
in vec3 vPos;
uniform float uInvRadius;

void main()
{
    gl_FragDepth = clamp(length(vPos) * uInvRadius, 0.0, 1.0);
}
