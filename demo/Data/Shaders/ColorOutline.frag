// An actor tinted towards its toughness colour, so tougher enemies stand out.
#version 120
uniform sampler2D uTexture;
uniform vec4 uOutlineColor;

void main()
{
    vec4 tColor = texture2D(uTexture, gl_TexCoord[0].st) * gl_Color;
    gl_FragColor = vec4(mix(tColor.rgb, uOutlineColor.rgb, 0.35), tColor.a);
}
