// Passes the fixed-function position, colour and texture coordinate through for
// the visual-novel colour inversions.
#version 120
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
