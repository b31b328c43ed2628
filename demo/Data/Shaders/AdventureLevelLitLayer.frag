// A tile layer of the lit adventure field that takes its light from the light map: its
// texel times the map's pixel under it. "AdventureLevelLighting.frag" lights such a
// fragment the same way while none of its per-draw switches is on; this program does
// nothing else, so the field's largest draws pay for nothing else.
#version 120
uniform sampler2D uTexture;
uniform sampler2D uLightMap;
// The viewport the map was drawn for: lower left corner (xy) and size (zw) in window pixels.
uniform vec4 uLightMapRect;

void main()
{
    vec4 tBase = texture2D(uTexture, gl_TexCoord[0].st) * gl_Color;
    // A clear fragment blends to nothing (the field's alpha test drops it too).
    if (tBase.a <= 0.0) discard;
    vec3 tMapped = texture2D(uLightMap, (gl_FragCoord.xy - uLightMapRect.xy) / uLightMapRect.zw).rgb;
    gl_FragColor = vec4(tBase.rgb * tMapped, tBase.a);
}
