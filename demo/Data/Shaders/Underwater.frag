// The field seen through water: the frame's picture on unit 0, swayed by slow waves.
#version 120
uniform sampler2D uTexture;
uniform int uTimer;

void main()
{
    float tTime = float(uTimer) / 60.0;
    vec2 tCoord = gl_TexCoord[0].st;
    tCoord.x += sin(tCoord.y * 24.0 + tTime * 2.0) * 0.002;
    tCoord.y += cos(tCoord.x * 18.0 + tTime * 1.5) * 0.002;
    vec4 tColor = texture2D(uTexture, clamp(tCoord, 0.0, 1.0));
    gl_FragColor = vec4(tColor.rgb * vec3(0.85, 0.95, 1.1), 1.0);
}
