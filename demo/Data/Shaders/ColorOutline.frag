// An actor with a one-pixel rim in its toughness colour around its visible pixels,
// so tougher enemies stand out.
#version 120
uniform sampler2D uTexture;
uniform vec4 uOutlineColor;

void main()
{
    vec2 tUV = gl_TexCoord[0].st;
    vec4 tColor = texture2D(uTexture, tUV) * gl_Color;
    if (tColor.a < 0.5) {
        // A clear pixel beside a visible one becomes the rim.
        vec2 tStep = fwidth(tUV);
        float tNear = max(max(texture2D(uTexture, tUV + vec2(tStep.x, 0.0)).a, texture2D(uTexture, tUV - vec2(tStep.x, 0.0)).a),
                          max(texture2D(uTexture, tUV + vec2(0.0, tStep.y)).a, texture2D(uTexture, tUV - vec2(0.0, tStep.y)).a));
        if (tNear >= 0.5) tColor = vec4(uOutlineColor.rgb, uOutlineColor.a * gl_Color.a);
    }
    gl_FragColor = tColor;
}
