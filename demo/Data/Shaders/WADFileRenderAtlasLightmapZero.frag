// The first-person world's surfaces through the texture atlas.
// Zero variant: the atlas coordinates as they are, without the repeat inside the
// texture's rectangle, to inspect the atlas layout.
// Lit by the lightmap atlas on the second unit.
#version 120
#define MAX_TEXTURES 256
uniform sampler2D xTexSampler;
uniform sampler2D xLghSampler;
uniform int uTotalTextures;
// Left, right, top and bottom of each slot's texture in the atlas, as fractions.
uniform vec4 uClamps[MAX_TEXTURES];

vec4 AtlasTexel()
{
    return texture2D(xTexSampler, gl_TexCoord[0].xy);
}

void main()
{
    vec4 tColor = AtlasTexel();
    if (tColor.a < 0.5) discard;
    vec3 tLight = texture2D(xLghSampler, gl_TexCoord[1].xy).rgb;
    gl_FragColor = vec4(tColor.rgb * tLight * gl_Color.rgb, 1.0);
}
