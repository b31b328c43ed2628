// The first-person world's vertices: position, the texture atlas coordinate with the
// texture's slot in its third component, and the lightmap coordinate.
#version 120
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
