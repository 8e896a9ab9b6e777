/*
 * Holds the GLSL text for scene surfaces, billboards, water, sky, interface and outline glow, plus
 * the header they share. A stage is assembled as preamble, then frame block, then body, so the
 * bodies carry no version line and freely use the block's camera, light and fog values and its two
 * fog functions. Variants are cut out with #ifdef, and both stages of a program need the same
 * defines, or their in and out variables stop matching.
 */
#include "engine/render/Shaders.h"

namespace tl::shaders {

// The version line has to come first in the source. GLES gives fragment shaders no default float
// precision, so it is declared here for both stages. The defines are copied in as they are and
// need line breaks between them; the newline that opens kFrameBlock ends the last one.
std::string Preamble(bool es, std::string_view defines) {
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                       : "#version 330 core\n";
    s += defines;
    return s;
}

// The block is one mat4 and nine vec4s, so std140 adds no padding and it matches FrameUniforms
// byte for byte (208 bytes). Reordering either side alone shifts the values without any compile
// error. For linear fog from 10 to 50, a depth of 30 gives (50 - 30) / 40 = 0.5; the 0.001 floor
// guards against start and end being equal. The mode is a float, so it is tested at half steps.
const char* const kFrameBlock = R"(
layout(std140) uniform FrameData {
    mat4 u_viewProj;
    vec4 u_cameraPos;    // xyz; w: seconds of game time
    vec4 u_cameraRight;  // xyz
    vec4 u_cameraUp;     // xyz
    vec4 u_cameraFwd;    // xyz
    vec4 u_lightDir;     // xyz: the way the light travels; w: intensity
    vec4 u_lightColor;
    vec4 u_ambient;
    vec4 u_fogColor;
    vec4 u_fogParams;    // x: 0 off, 1 linear, 2 exponential, 3 exponential squared; y: density; z: start; w: end
};
// Fog goes by depth along the view direction: it is linear across a triangle, so it can be
// interpolated exactly however big the triangle is.
float ViewDepth(vec3 world) { return dot(world - u_cameraPos.xyz, u_cameraFwd.xyz); }
// 1 where there is no fog, 0 where the fog colour covers everything.
float FogFactor(float dist) {
    if (u_fogParams.x < 0.5) return 1.0;
    if (u_fogParams.x < 1.5) return clamp((u_fogParams.w - dist) / max(u_fogParams.w - u_fogParams.z, 0.001), 0.0, 1.0);
    float d = u_fogParams.y * dist;
    if (u_fogParams.x < 2.5) return clamp(exp(-d), 0.0, 1.0);
    return clamp(exp(-d * d), 0.0, 1.0);
}
)";

// Lighting is per vertex (ambient plus sun, folded into the colour) unless PIXEL_LIT asks for it per
// fragment (specular highlights, double-sided surfaces): the software rasteriser pays for every varying
// and every fragment instruction.
const char* const kStandardVS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef INSTANCED
layout(location = 4) in vec4 i_posScale;  // base position; w: height scale
layout(location = 5) in vec4 i_color;     // tints vertices whose colour alpha is 1 (tree crowns)
layout(location = 6) in vec4 i_extra;     // x: width scale
#endif
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;  // xy scale, zw offset
uniform vec4 u_color;
uniform vec4 u_surface;      // x: specular strength, y: shininess, z: alpha cut-off, w: basemap distance
out vec4 v_color;
out float v_depth;           // for the fog, worked out per fragment
#ifdef TEXTURE
out vec2 v_uv;
#endif
#ifdef DETAIL
out vec3 v_detail;  // xy: ground position for the grain, z: how much grain (fades with distance)
#endif
#ifdef PIXEL_LIT
out vec3 v_normal;
out vec3 v_toCamera;
#endif
void main() {
#ifdef INSTANCED
    vec3 world = i_posScale.xyz + vec3(a_position.x * i_extra.x, a_position.y * i_posScale.w, a_position.z * i_extra.x);
    vec3 normal = a_normal;
    vec4 albedo = u_color * vec4(mix(a_color.rgb, a_color.rgb * i_color.rgb, a_color.a), 1.0);
#else
    vec3 world = (u_model * vec4(a_position, 1.0)).xyz;
    vec3 normal = normalize(u_normalMatrix * a_normal);
    vec4 albedo = u_color;
#ifdef VERTEX_COLOR
    albedo *= a_color;
#endif
#endif
    float dist = length(world - u_cameraPos.xyz);
#if defined(LIT) && !defined(PIXEL_LIT)
    albedo.rgb *= u_ambient.rgb + u_lightColor.rgb * (u_lightDir.w * max(dot(normal, -u_lightDir.xyz), 0.0));
#endif
#ifdef PIXEL_LIT
    v_normal = normal;
#endif
    v_color = albedo;
#ifdef TEXTURE
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
#endif
#ifdef DETAIL
    v_detail = vec3(world.xz * 0.05, 1.0 - smoothstep(u_surface.w * 0.7, u_surface.w, dist));
#endif
    v_depth = ViewDepth(world);
#ifdef PIXEL_LIT
    v_toCamera = u_cameraPos.xyz - world;
#endif
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Cut-out is tested after the texture has changed the alpha and before the costlier work. Grain
// scales the colour by 0.75 to 1.25 at full strength, and a noise value of 0.5 changes nothing.
// Without PIXEL_LIT the light is already in v_color; with it, back faces flip their normal so both
// sides are lit. Emission is added after lighting, so it shows in the dark. Additive surfaces fade
// to black in fog, because mixing in the fog colour would add it again with each layer.
const char* const kStandardFS = R"(
uniform vec4 u_emission;
uniform vec4 u_surface;  // x: specular strength, y: shininess, z: alpha cut-off, w: basemap distance
uniform sampler2D u_mainTex;
uniform sampler2D u_noiseTex;
in vec4 v_color;
in float v_depth;
#ifdef TEXTURE
in vec2 v_uv;
#endif
#ifdef DETAIL
in vec3 v_detail;
#endif
#ifdef PIXEL_LIT
in vec3 v_normal;
in vec3 v_toCamera;
#endif
layout(location = 0) out vec4 o_color;
void main() {
    vec4 albedo = v_color;
#ifdef TEXTURE
    vec4 t = texture(u_mainTex, v_uv);
#ifdef ALPHA_TEXTURE
    albedo.a *= t.r;
#else
    albedo *= t;
#endif
#endif
#ifdef CUTOUT
    if (albedo.a < u_surface.z) discard;
#endif
#ifdef DETAIL
    float grain = texture(u_noiseTex, v_detail.xy).r;
    albedo.rgb *= 1.0 + (grain - 0.5) * 0.5 * v_detail.z;
#endif
    vec3 color = albedo.rgb;
#ifdef PIXEL_LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -u_lightDir.xyz), 0.0);
    color *= u_ambient.rgb + u_lightColor.rgb * (u_lightDir.w * ndl);
    if (u_surface.x > 0.0) {
        vec3 h = normalize(normalize(v_toCamera) - u_lightDir.xyz);
        color += u_lightColor.rgb * (u_lightDir.w * u_surface.x * pow(max(dot(n, h), 0.0), u_surface.y));
    }
#endif
    color += u_emission.rgb;
    float fog = FogFactor(v_depth);
#ifdef ADDITIVE
    o_color = vec4(color * fog, albedo.a);
#else
    o_color = vec4(mix(u_fogColor.rgb, color, fog), albedo.a);
#endif
}
)";

const char* const kBillboardVS = R"(
layout(location = 0) in vec2 a_corner;    // x -0.5..0.5, y -0.5..0.5
layout(location = 4) in vec4 i_posSize;   // centre (or base) position; w: size
layout(location = 5) in vec4 i_color;
layout(location = 6) in vec4 i_velocity;  // stretched: xyz direction of travel, w: streak length
uniform vec4 u_shape;  // x: width factor, y: height factor, z: vertical anchor offset (0.5 stands on the base)
out vec2 v_uv;
out vec4 v_color;
out float v_fog;
void main() {
    vec3 right = u_cameraRight.xyz;
    vec3 up = u_cameraUp.xyz;
    float len = i_posSize.w * u_shape.y;
#ifdef UPRIGHT
    up = vec3(0.0, 1.0, 0.0);
    right = normalize(vec3(u_cameraRight.x, 0.0, u_cameraRight.z) + vec3(1e-5, 0.0, 0.0));
#endif
#ifdef STRETCHED
    vec3 along = i_velocity.xyz;
    if (dot(along, along) > 1e-8) {
        up = normalize(along);
        vec3 side = cross(up, i_posSize.xyz - u_cameraPos.xyz);
        if (dot(side, side) > 1e-8) right = normalize(side);
        len = i_posSize.w + i_velocity.w;
    }
#endif
    vec3 world = i_posSize.xyz + right * (a_corner.x * i_posSize.w * u_shape.x) + up * ((a_corner.y + u_shape.z) * len);
    v_uv = a_corner + 0.5;
    v_color = i_color;
    v_fog = FogFactor(ViewDepth(world));
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// The cut-off sees the alpha after instance colour and tint: 0.8 in the texture times 0.5 is 0.4,
// which a cut-off of 0.5 discards. Billboards have no normal, so LIT treats them as level ground
// at 80 per cent; a light that is horizontal or points upwards leaves only the ambient part.
const char* const kBillboardFS = R"(
uniform sampler2D u_mainTex;
uniform vec4 u_tint;
uniform float u_alphaCutoff;
in vec2 v_uv;
in vec4 v_color;
in float v_fog;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_mainTex, v_uv) * v_color * u_tint;
#ifdef CUTOUT
    if (c.a < u_alphaCutoff) discard;
#endif
#ifdef LIT
    c.rgb *= u_ambient.rgb + u_lightColor.rgb * (u_lightDir.w * max(-u_lightDir.y, 0.0) * 0.8);
#endif
#ifdef ADDITIVE
    o_color = vec4(c.rgb * v_fog, c.a);
#else
    o_color = vec4(mix(u_fogColor.rgb, c.rgb, v_fog), c.a);
#endif
}
)";

// Water: the swell, the view direction and the fresnel term are worked out per vertex; per fragment
// only the ripples (one texture fetch, faded out with distance where they would shimmer) and the sun's
// glint are added.
const char* const kWaterVS = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform vec4 u_wave;    // x: height, y: wave number (2 pi / length), z: speed
uniform vec4 u_ripple;  // x: scale, y: strength, z: specular
uniform vec4 u_deep;
uniform vec4 u_shallow;
uniform vec4 u_reflection;
out vec4 v_color;       // lit body colour mixed with the reflection; alpha with the fresnel term
out vec3 v_normal;      // of the swell
out vec3 v_view;        // from the surface to the camera
out vec4 v_ripple;      // xy: ripple texture position; z: ripple strength; w: view depth (fog)
const vec2 D1 = vec2(0.857, 0.514);
const vec2 D2 = vec2(-0.371, 0.928);
void main() {
    vec3 world = (u_model * vec4(a_position, 1.0)).xyz;
    float k = u_wave.y;
    float phase = u_cameraPos.w * u_wave.z * k;
    float a1 = dot(world.xz, D1) * k + phase;
    float a2 = dot(world.xz, D2) * k * 1.37 + phase * 1.21;
    world.y += u_wave.x * (sin(a1) + 0.5 * sin(a2));
    vec2 slope = u_wave.x * k * (cos(a1) * D1 + 0.5 * 1.37 * cos(a2) * D2);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toCamera = u_cameraPos.xyz - world;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);
    float facing = max(dot(n, v), 0.0);
    float f = 1.0 - facing;
    float f2 = f * f;
    float fresnel = 0.04 + 0.96 * f2 * f2 * f;
    vec4 body = mix(u_deep, u_shallow, facing * facing);
    float light = clamp(dot(u_ambient.rgb, vec3(0.33)) + u_lightDir.w * max(-u_lightDir.y, 0.0) * 0.6, 0.2, 1.2);
    v_color = vec4(mix(body.rgb * light, u_reflection.rgb, fresnel), mix(body.a, 1.0, fresnel));
    v_normal = n;
    v_view = toCamera;
    float t = u_cameraPos.w;
    float ripple = u_ripple.y * (1.0 - smoothstep(25.0, 90.0, dist));
    v_ripple = vec4(world.xz * u_ripple.x * 0.08 + vec2(t * 0.017, t * 0.011), ripple, ViewDepth(world));
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// The noise texture's green and blue channels, centred on zero, tilt the normal for the glint.
// Only a positive blue value moves the colour towards the reflection: 0.25 at strength 1 mixes in
// a quarter. The repeated squaring makes the power 64 + 64 + 32 + 16 + 4 = 180. Fog raises the
// alpha as well, so what lies beneath cannot show through fully fogged water: alpha 0.6 at fog
// factor 0.5 becomes 0.8.
const char* const kWaterFS = R"(
uniform vec4 u_ripple;  // x: scale, y: strength, z: specular
uniform vec4 u_reflection;
uniform sampler2D u_noiseTex;
in vec4 v_color;
in vec3 v_normal;
in vec3 v_view;
in vec4 v_ripple;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 n = v_normal;
    vec3 color = v_color.rgb;
#ifdef RIPPLES
    vec2 g = texture(u_noiseTex, v_ripple.xy).gb - 0.5;
    n += vec3(g.x, 0.0, g.y) * (2.0 * v_ripple.z);
    // Ripples tilt the surface towards the sky or away from it.
    color = mix(color, u_reflection.rgb, clamp(g.y * v_ripple.z, 0.0, 0.6));
#endif
    vec3 h = normalize(normalize(v_view) - u_lightDir.xyz);
    float s = max(dot(normalize(n), h), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float glint = s64 * s64 * s32 * s16 * s4;  // s^180
    color += u_lightColor.rgb * (u_lightDir.w * u_ripple.z * glint);
    float fog = FogFactor(v_ripple.w);
    o_color = vec4(mix(u_fogColor.rgb, color, fog), mix(1.0, v_color.a, fog));
}
)";

// The sky is a dome around the camera drawn at the far plane: the gradient, the sun's halo and the cloud
// coordinates are worked out per vertex; per fragment only the cloud texture is read.
const char* const kSkyVS = R"(
layout(location = 0) in vec3 a_position;  // unit dome direction
uniform vec4 u_zenith;
uniform vec4 u_horizon;
uniform vec4 u_ground;
uniform vec4 u_sun;
uniform vec4 u_cloud;  // x: cover, y: drift speed, z: lightning flash
out vec4 v_sky;        // rgb: sky colour; a: how much fog covers it
out vec3 v_cloud;      // xy: cloud texture position; z: cloud strength (fades at the horizon)
out float v_sun;       // towards the sun, for cloud shading
void main() {
    vec3 dir = normalize(a_position);
    float y = dir.y;
    vec3 sky = y > 0.0 ? mix(u_horizon.rgb, u_zenith.rgb, sqrt(y)) : mix(u_horizon.rgb, u_ground.rgb, smoothstep(0.0, 0.08, -y));
    float s = max(dot(dir, -u_lightDir.xyz), 0.0);
    float s4 = s * s;
    s4 *= s4;
    sky += u_sun.rgb * (u_sun.a * s4 * s4 * s4 * 0.3);
    sky += vec3(0.55, 0.57, 0.65) * u_cloud.z;
    float fog = u_fogParams.x > 0.5 ? 1.0 - smoothstep(-0.02, 0.22, y) : 0.0;
    v_sky = vec4(sky, fog);
    float yc = max(y, 0.0);
    v_cloud = vec3(dir.xz / (yc + 0.15) * 0.3 + u_cloud.y * u_cameraPos.w * vec2(1.0, 0.35),
                   smoothstep(0.0, 0.18, y) * min(u_cloud.x * 4.0, 1.0));
    v_sun = s;
    vec4 clip = u_viewProj * vec4(u_cameraPos.xyz + dir * 10.0, 1.0);
    gl_Position = clip.xyww;
}
)";

// More cover lowers the noise level at which clouds begin: at 0.5 they start at 0.38 and are solid
// at 0.8. With no cover, v_cloud.z is zero and the sky stays clear. Higher noise and nearness to
// the sun both lighten the shade. Fog is mixed in last so that it hides clouds and sky alike.
const char* const kSkyFS = R"(
uniform vec4 u_cloudLight;
uniform vec4 u_cloudDark;
uniform vec4 u_cloud;  // x: cover, y: drift speed, z: lightning flash
uniform sampler2D u_cloudTex;
in vec4 v_sky;
in vec3 v_cloud;
in float v_sun;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 sky = v_sky.rgb;
    float n = texture(u_cloudTex, v_cloud.xy).r;
    float cover = u_cloud.x;
    float density = smoothstep(1.0 - cover - 0.12, 1.0 - cover + 0.3, n) * v_cloud.z;
    vec3 shade = mix(u_cloudDark.rgb, u_cloudLight.rgb, clamp((n - 0.3) * 1.6 + v_sun * 0.3, 0.0, 1.0));
    sky = mix(sky, shade + vec3(0.55, 0.57, 0.65) * u_cloud.z, density);
    o_color = vec4(mix(sky, u_fogColor.rgb, v_sky.a), 1.0);
}
)";

// The sun's disc: a small billboard in the sky pass.
const char* const kSunVS = R"(
layout(location = 0) in vec2 a_corner;
uniform float u_size;  // angular radius as a fraction of the distance
out vec2 v_uv;
void main() {
    vec3 toSun = -u_lightDir.xyz;
    vec3 side = normalize(cross(abs(toSun.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), toSun));
    vec3 up = cross(toSun, side);
    vec3 p = u_cameraPos.xyz + (toSun + (side * a_corner.x + up * a_corner.y) * (2.0 * u_size)) * 10.0;
    v_uv = a_corner + 0.5;
    vec4 clip = u_viewProj * vec4(p, 1.0);
    gl_Position = clip.xyww;
}
)";

// Only the texture's alpha is used. Multiplying by 2.5 makes everything from 0.4 up solid and
// leaves a narrow soft rim; u_sun.a comes after the clamp, so it fades the whole disc evenly.
const char* const kSunFS = R"(
uniform sampler2D u_mainTex;
uniform vec4 u_sun;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main() {
    float a = texture(u_mainTex, v_uv).a;
    o_color = vec4(u_sun.rgb * 1.6, clamp(a * 2.5, 0.0, 1.0) * u_sun.a);
}
)";

// Positions are pixels from the bottom left with y upwards. On an 800 by 600 screen, (0, 0) maps
// to (-1, -1) and (400, 300) to the centre.
const char* const kUiVS = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program serves both kinds of picture: coverage-only textures give just their red channel as
// alpha, and the others multiply all four channels.
const char* const kUiFS = R"(
uniform sampler2D u_mainTex;
uniform float u_alphaTexture;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 t = texture(u_mainTex, v_uv);
    o_color = u_alphaTexture > 0.5 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

// The matrix already includes the model transform, so u_viewProj must not be applied again.
const char* const kMaskVS = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }
)";

// The glow shader reads the mask's alpha as "inside", so an alpha below 1 lets glow spill over the
// object.
const char* const kMaskFS = R"(
uniform vec4 u_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = u_color; }
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (0, 0), (2, 0) and (0, 2), which become clip corners
// (-1, -1), (3, -1) and (-1, 3). That one triangle covers the screen, with v_uv running from 0 to
// 1 across the visible part.
const char* const kFullscreenVS = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Blurs along one direction, so a full blur takes a horizontal and a vertical pass. The fractional
// offsets fall between two texels and rely on linear filtering to weigh both in one fetch. The
// weights, 0.227027 + 2 * 0.316216 + 2 * 0.070270, add up to 1, so brightness is kept.
const char* const kBlurFS = R"(
uniform sampler2D u_source;
uniform vec2 u_step;  // texel offset between taps, along the blur direction
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main() {
    // Nine-tap Gaussian as five bilinear taps.
    vec4 c = texture(u_source, v_uv) * 0.227027;
    c += (texture(u_source, v_uv + u_step * 1.384615) + texture(u_source, v_uv - u_step * 1.384615)) * 0.316216;
    c += (texture(u_source, v_uv + u_step * 3.230769) + texture(u_source, v_uv - u_step * 3.230769)) * 0.070270;
    o_color = c;
}
)";

// Blurring against an empty background dims colour and alpha together, so dividing by alpha
// restores the outline colour: red 0.25 over alpha 0.25 is full red again, drawn at alpha 0.5 with
// strength 2. The 0.001 floor avoids dividing by zero where nothing glows. The mask removes the
// glow from the object itself, leaving only the rim.
const char* const kGlowFS = R"(
uniform sampler2D u_mask;
uniform sampler2D u_blurred;
uniform float u_strength;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 g = texture(u_blurred, v_uv);
    float inside = texture(u_mask, v_uv).a;
    float a = clamp(g.a * u_strength, 0.0, 1.0) * (1.0 - inside);
    o_color = vec4(g.rgb / max(g.a, 0.001), a);
}
)";

}  // namespace tl::shaders
