// The light map of the lit adventure field: for every pixel of the viewport, the ambient
// colour plus every light in use, summed with the lighting program's own falloff
// ("AdventureLevelLighting.frag"), so that a fragment reading its pixel gets the light
// it would have summed itself but for the last bits: the points are summed before the
// squares and without a rectangle to clamp to. Above the viewport's rows lies the row
// table: each row summed at a given canvas y (an actor's or a midground tile row's
// "uOverrideY") along the viewport's columns.
#version 120
#define LIGHT_SLOTS 128
// The lights in use, skipped slots left out, the uPointCount radial ones first: the
// position (a square's rectangle) and the colour with the intensity in w.
uniform int uLightCount;
uniform int uPointCount;
uniform vec4 uLightRect[LIGHT_SLOTS];
uniform vec4 uLightShade[LIGHT_SLOTS];
uniform vec4 uCamera;
uniform vec4 uAmbient;
// The canvas size (xy) and the drawn viewport's lower left corner in window pixels (zw).
uniform vec4 uCanvas;
// The display's letterbox offset (xy) and viewport size (zw).
uniform vec4 uViewport;
// The row table: its canvas y values four to a vector, and where it starts in the map (x).
uniform vec4 uLightRowY[64];
uniform vec4 uLightMapRows;

void main()
{
    vec2 tWindow = gl_FragCoord.xy + uCanvas.zw;
    float tX = (tWindow.x - uViewport.x) * uCanvas.x / max(uViewport.z, 1.0);
    float tY = (uViewport.w - (tWindow.y - uViewport.y)) * uCanvas.y / max(uViewport.w, 1.0);
    if (gl_FragCoord.y >= uLightMapRows.x) {
        int tRow = int(gl_FragCoord.y - uLightMapRows.x);
        tY = uLightRowY[tRow / 4][tRow - (tRow / 4) * 4];
    }
    vec2 tPoint = vec2(tX + uCamera.x, tY + uCamera.y);

    vec3 tLight = uAmbient.rgb;
    for (int i = 0; i < LIGHT_SLOTS; i++) {
        if (i >= uPointCount) break;
        vec2 tOffset = tPoint - uLightRect[i].xy;
        tLight += uLightShade[i].rgb * clamp(uLightShade[i].w / (dot(tOffset, tOffset) + 1.0), 0.0, 1.0);
    }
    for (int i = 0; i < LIGHT_SLOTS; i++) {
        int tSlot = uPointCount + i;
        if (tSlot >= uLightCount) break;
        vec2 tOffset = tPoint - clamp(tPoint, uLightRect[tSlot].xy, uLightRect[tSlot].zw);
        tLight += uLightShade[tSlot].rgb * clamp(uLightShade[tSlot].w / (dot(tOffset, tOffset) + 1.0), 0.0, 1.0);
    }
    // At most the art as painted, as the lighting program's own sum.
    gl_FragColor = vec4(min(tLight, vec3(1.0)), 1.0);
}
