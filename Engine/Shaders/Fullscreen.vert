#version 330 core
// One triangle covering the target; vUV spans 0..1 over it.
out vec2 vUV;

void main()
{
    vec2 P = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = P;
    gl_Position = vec4(P * 2.0 - 1.0, 0.0, 1.0);
}
