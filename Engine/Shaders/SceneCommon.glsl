// Shared by the scene programs. Positions are camera-relative world units (the camera, or the
// light for shadow maps, sits at the origin); the frame is the engine's: X forward, Y right, Z up.

uniform mat4 uViewProj;
// Material parameters; the loader defines each parameter's name as a slot of this block.
uniform vec4 uParams[8];
// Custom floats a draw does not carry come from the material's defaults.
uniform vec4 uCustomDefault;
uniform vec4 uCustomMask;
