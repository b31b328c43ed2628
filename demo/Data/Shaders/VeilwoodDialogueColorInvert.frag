// The visual-novel characters during a glitch: their colours inverted where they
// are drawn, their clear pixels left clear so the stage behind them shows.
#version 120
uniform sampler2D uTexture;

void main()
{
    vec4 tColor = texture2D(uTexture, gl_TexCoord[0].st) * gl_Color;
    gl_FragColor = vec4((vec3(1.0) - tColor.rgb) * step(0.004, tColor.a), tColor.a);
}
