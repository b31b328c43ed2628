// An actor with a one-pixel rim in its toughness colour around its visible pixels,
// so tougher enemies stand out.
#version 120
uniform sampler2D uTexture;
uniform vec4 uOutlineColor;

void main()
{
    vec2 tUV = gl_TexCoord[0].st;
    // One screen pixel in texture units. Every sample is taken by every fragment, as
    // implicit derivatives need all neighbouring fragments to run them.
    vec2 tStep = fwidth(tUV);
    vec4 tColor = texture2D(uTexture, tUV) * gl_Color;
    float tNear = max(max(texture2D(uTexture, tUV + vec2(tStep.x, 0.0)).a, texture2D(uTexture, tUV - vec2(tStep.x, 0.0)).a),
                      max(texture2D(uTexture, tUV + vec2(0.0, tStep.y)).a, texture2D(uTexture, tUV - vec2(0.0, tStep.y)).a));
    // A clear pixel beside a visible one becomes the rim.
    if (tColor.a < 0.5 && tNear >= 0.5) tColor = vec4(uOutlineColor.rgb, uOutlineColor.a * gl_Color.a);
    gl_FragColor = tColor;
}
