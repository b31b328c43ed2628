// The first-person world's surfaces through the texture atlas.
// White variant: the surfaces are plain white, so only the light shows; cut-outs
// such as leaves keep their shape from the texture's alpha.
#version 120
#define MAX_TEXTURES 256
uniform sampler2D xTexSampler;
uniform sampler2D xLghSampler;
uniform int uTotalTextures;
// Left, right, top and bottom of each slot's texture in the atlas, as fractions.
uniform vec4 uClamps[MAX_TEXTURES];

vec4 AtlasTexel()
{
    int tSlot = int(clamp(floor(gl_TexCoord[0].z), 0.0, float(clamp(uTotalTextures, 1, MAX_TEXTURES) - 1)));
    vec4 tRect = uClamps[tSlot];
    vec2 tSize = vec2(tRect.y - tRect.x, tRect.w - tRect.z);
    vec2 tAt = gl_TexCoord[0].xy;
    if (tSize.x > 0.0 && tSize.y > 0.0) tAt = tRect.xz + mod(tAt - tRect.xz, tSize);
    return vec4(1.0, 1.0, 1.0, texture2D(xTexSampler, tAt).a);
}

void main()
{
    vec4 tColor = AtlasTexel();
    if (tColor.a < 0.5) discard;
    gl_FragColor = vec4(tColor.rgb * gl_Color.rgb, 1.0);
}
