// The visual-novel background during a glitch: every colour turned to its
// opposite, the picture's alpha and the cross-fade's kept.
#version 120
uniform sampler2D uTexture;

void main()
{
    vec4 tColor = texture2D(uTexture, gl_TexCoord[0].st) * gl_Color;
    gl_FragColor = vec4(vec3(1.0) - tColor.rgb, tColor.a);
}
