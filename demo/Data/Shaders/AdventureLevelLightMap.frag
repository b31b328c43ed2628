// The light map of the lit adventure field: for every pixel of the viewport, the ambient
// colour plus every light in use, summed in slot order with the lighting program's own
// arithmetic ("AdventureLevelLighting.frag"), so that a fragment reading its pixel gets
// the light it would have summed itself.
#version 120
#define LIGHT_SLOTS 128
// The lights in use, skipped slots left out: the rectangle (a radial light's point twice,
// which clamping turns into the point) and the colour with the intensity in w.
uniform int uLightCount;
uniform vec4 uLightRect[LIGHT_SLOTS];
uniform vec4 uLightShade[LIGHT_SLOTS];
uniform vec4 uCamera;
uniform vec4 uAmbient;
// The canvas size (xy) and the drawn viewport's lower left corner in window pixels (zw).
uniform vec4 uCanvas;
// The display's letterbox offset (xy) and viewport size (zw).
uniform vec4 uViewport;

void main()
{
    vec2 tWindow = gl_FragCoord.xy + uCanvas.zw;
    float tX = (tWindow.x - uViewport.x) * uCanvas.x / max(uViewport.z, 1.0);
    float tY = (uViewport.w - (tWindow.y - uViewport.y)) * uCanvas.y / max(uViewport.w, 1.0);
    vec2 tPoint = vec2(tX + uCamera.x, tY + uCamera.y);

    vec3 tLight = uAmbient.rgb;
    for (int i = 0; i < LIGHT_SLOTS; i++) {
        if (i >= uLightCount) break;
        vec2 tNearest = clamp(tPoint, uLightRect[i].xy, uLightRect[i].zw);
        float tDistance = length(tPoint - tNearest);
        float tStrength = clamp(uLightShade[i].w / (tDistance * tDistance + 1.0), 0.0, 1.0);
        tLight += uLightShade[i].rgb * tStrength;
    }
    gl_FragColor = vec4(tLight, 1.0);
}
