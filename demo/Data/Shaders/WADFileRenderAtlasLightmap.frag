// The first-person world's surfaces through the texture atlas.
// Each texture repeats inside its own rectangle of the atlas ("uClamps" of its slot).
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
    // A slot outside the table falls back to the nearest one that exists.
    int tSlot = int(clamp(floor(gl_TexCoord[0].z), 0.0, float(clamp(uTotalTextures, 1, MAX_TEXTURES) - 1)));
    vec4 tRect = uClamps[tSlot];
    vec2 tSize = vec2(tRect.y - tRect.x, tRect.w - tRect.z);
    if (tSize.x <= 0.0 || tSize.y <= 0.0) return texture2D(xTexSampler, gl_TexCoord[0].xy);
    vec2 tLocal = mod(gl_TexCoord[0].xy - tRect.xz, tSize);
    return texture2D(xTexSampler, tRect.xz + tLocal);
}

void main()
{
    vec4 tColor = AtlasTexel();
    if (tColor.a < 0.5) discard;
    vec3 tLight = texture2D(xLghSampler, gl_TexCoord[1].xy).rgb;
    gl_FragColor = vec4(tColor.rgb * tLight * gl_Color.rgb, 1.0);
}
