// The lit adventure field: the ambient colour plus up to 128 radial or square lights,
// measured in canvas pixels of the zoomed world. Skipped slots add nothing.
// The light sum depends only on where a fragment is lit, so the engine draws it for
// every window pixel into a light map ("AdventureLevelLightMap.frag", the same
// arithmetic) that fragments read while uUseLightMap is 1, and for the rows it expects
// to be lit at instead ("uOverrideY") into a row table below. Fragments lit at a row
// the table lacks or at an overridden column, and every fragment without the map, sum
// the lights themselves.
#version 120
#define LIGHT_SLOTS 128
uniform sampler2D uTexture;
uniform int uTotalLights;
uniform int uSkipLight[LIGHT_SLOTS];
uniform int uLightType[LIGHT_SLOTS];
uniform vec4 uLightPosition[LIGHT_SLOTS];
uniform vec4 uLightColor[LIGHT_SLOTS];
uniform float uLightIntensity[LIGHT_SLOTS];
uniform float uCameraX;
uniform float uCameraY;
uniform float uAmbientR;
uniform float uAmbientG;
uniform float uAmbientB;
uniform float uVirtualCanvasX;
uniform float uVirtualCanvasY;
uniform float uViewportOffsetX;
uniform float uViewportOffsetY;
uniform float uViewportSizeX;
uniform float uViewportSizeY;
uniform int uShowColorOutline;
uniform vec4 uOutlineColor;
uniform int uFullbrightEntity;
uniform int uIsViewcone;
uniform int uIsFlashwhite;
uniform int uUseMixer;
uniform vec4 uMixer;
uniform int uUseOverrideX;
uniform float uOverrideX;
uniform int uUseOverrideY;
uniform float uOverrideY;
// The light map: one texel per pixel of the viewport it was drawn for, then the row
// table. uLightMapRect holds that viewport's lower left corner in window pixels (xy)
// and the map's size (zw); uLightMapRows where the row table starts (x) and its length
// (y); uLightRowY the table's canvas y values in rising order, four to a vector.
uniform int uUseLightMap;
uniform sampler2D uLightMap;
uniform vec4 uLightMapRect;
uniform vec4 uLightMapRows;
uniform vec4 uLightRowY[64];

float LightRowY(int pRow)
{
    return uLightRowY[pRow / 4][pRow - (pRow / 4) * 4];
}

void main()
{
    // One screen pixel in texture units, taken outside every branch that differs between
    // neighbouring fragments, as derivatives need them all to run it.
    vec2 tStep = fwidth(gl_TexCoord[0].st);
    vec4 tBase = uIsViewcone == 1 ? gl_Color : texture2D(uTexture, gl_TexCoord[0].st) * gl_Color;
    // The mixer stands in for the vertex colour.
    if (uUseMixer == 1) tBase = (uIsViewcone == 1 ? vec4(1.0) : texture2D(uTexture, gl_TexCoord[0].st)) * uMixer;
    if (uShowColorOutline == 1 && uIsViewcone != 1) {
        // A clear pixel beside a visible one becomes the toughness rim. The neighbours
        // are sampled by every fragment: only the uniform switches may skip them.
        vec2 tUV = gl_TexCoord[0].st;
        float tNear = max(max(texture2D(uTexture, tUV + vec2(tStep.x, 0.0)).a, texture2D(uTexture, tUV - vec2(tStep.x, 0.0)).a),
                          max(texture2D(uTexture, tUV + vec2(0.0, tStep.y)).a, texture2D(uTexture, tUV - vec2(0.0, tStep.y)).a));
        if (tBase.a < 0.5 && tNear >= 0.5) tBase = vec4(uOutlineColor.rgb, uOutlineColor.a * gl_Color.a);
    }
    // A clear fragment blends to nothing (the field's alpha test drops it too), so it
    // never pays for the light sum.
    if (tBase.a <= 0.0) discard;
    if (uIsFlashwhite > 0) tBase.rgb = mix(tBase.rgb, vec3(1.0), float(uIsFlashwhite) / 100.0);
    if (uFullbrightEntity == 1 || uIsViewcone == 1) {
        gl_FragColor = tBase;
        return;
    }

    if (uUseLightMap == 1 && uUseOverrideX == 0) {
        vec2 tMapAt = (gl_FragCoord.xy - uLightMapRect.xy) / uLightMapRect.zw;
        bool tMapped = uUseOverrideY == 0;
        if (!tMapped) {
            // The first row of the table not below the override, found by halves.
            int tLow = 0;
            int tHigh = int(uLightMapRows.y);
            for (int tHalving = 0; tHalving < 9; tHalving++) {
                if (tLow >= tHigh) break;
                int tMiddle = (tLow + tHigh) / 2;
                if (LightRowY(tMiddle) < uOverrideY) tLow = tMiddle + 1;
                else tHigh = tMiddle;
            }
            tMapped = tLow < int(uLightMapRows.y) && LightRowY(tLow) == uOverrideY;
            tMapAt.y = (uLightMapRows.x + float(tLow) + 0.5) / uLightMapRect.w;
        }
        if (tMapped) {
            gl_FragColor = vec4(tBase.rgb * texture2D(uLightMap, tMapAt).rgb, tBase.a);
            return;
        }
    }

    // This fragment in canvas pixels of the zoomed world; an overridden row or column
    // lights the fragment as if it stood there.
    float tX = (gl_FragCoord.x - uViewportOffsetX) * uVirtualCanvasX / max(uViewportSizeX, 1.0);
    float tY = (uViewportSizeY - (gl_FragCoord.y - uViewportOffsetY)) * uVirtualCanvasY / max(uViewportSizeY, 1.0);
    if (uUseOverrideX != 0) tX = uOverrideX;
    if (uUseOverrideY != 0) tY = uOverrideY;
    vec2 tPoint = vec2(tX + uCameraX, tY + uCameraY);

    vec3 tLight = vec3(uAmbientR, uAmbientG, uAmbientB);
    for (int i = 0; i < LIGHT_SLOTS; i++) {
        if (i >= uTotalLights) break;
        if (uSkipLight[i] == 1) continue;
        float tDistance;
        if (uLightType[i] == 1) {
            vec2 tNearest = clamp(tPoint, uLightPosition[i].xy, uLightPosition[i].zw);
            tDistance = length(tPoint - tNearest);
        } else {
            tDistance = length(tPoint - uLightPosition[i].xy);
        }
        float tStrength = clamp(uLightIntensity[i] / (tDistance * tDistance + 1.0), 0.0, 1.0);
        tLight += uLightColor[i].rgb * tStrength;
    }
    // Light shows the art as painted at most: lights that overlap (the leader's lamp by a
    // lit campfire) would otherwise wash the ground past its own colours to white.
    gl_FragColor = vec4(tBase.rgb * min(tLight, vec3(1.0)), tBase.a);
}
