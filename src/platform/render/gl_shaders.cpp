#include "platform/render/gl_shaders.h"

namespace burrow::gl_shaders {
namespace {

constexpr const char* kVertexDeclarations = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 5) in vec4 a_color;  // rgb an sRGB tint, a the baked occlusion
#ifdef SKINNED
layout(location = 3) in uvec4 a_bones;
layout(location = 4) in vec4 a_weights;
layout(std140) uniform Bones { mat4 u_bones[64]; };
#endif
uniform mat4 u_model;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_object;
out vec4 v_color;
#ifdef VERTEX_LIT
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_ambientGround;
out vec3 v_ambientLit;  // the tint in ambient light, occlusion applied
out vec3 v_sunLit;      // the tint in the sun's light, before its shadow
#endif
#ifdef SHADOW
uniform mat4 u_shadowMatrix;  // world to the map's [0, 1] cube
uniform vec3 u_shadowParams;  // texel size in the map, normal offset in metres (z spare)
out vec3 v_shadow;
#endif
)";

constexpr const char* kVertexMain = R"(
void main() {
#ifdef SKINNED
  mat4 skin = u_bones[min(a_bones.x, 63u)] * a_weights.x + u_bones[min(a_bones.y, 63u)] * a_weights.y +
              u_bones[min(a_bones.z, 63u)] * a_weights.z + u_bones[min(a_bones.w, 63u)] * a_weights.w;
  vec4 world = skin * vec4(a_position, 1.0);
  v_normal = mat3(skin) * a_normal;
#else
  vec4 world = u_model * vec4(a_position, 1.0);
  // The inverse transpose up to a positive factor (the normal is normalised per fragment):
  // the cofactors, turned round with the determinant's sign. No inverse on the CPU per draw.
  mat3 m = mat3(u_model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  v_normal = cofactors * a_normal * sign(dot(m[0], cofactors[0]));
#endif
  v_world = world.xyz;
  v_uv = a_uv;
  v_object = a_position;
  // Decoded per vertex, so the tint interpolates in linear light like everything it meets.
  v_color = vec4(pow(a_color.rgb, vec3(2.2)), a_color.a);
#if defined(VERTEX_LIT) || defined(SHADOW)
  vec3 n = v_normal;
  float length2 = dot(n, n);
  n = length2 > 0.0 ? n * inversesqrt(length2) : vec3(0.0);
#endif
#ifdef VERTEX_LIT
  // As Lit() does per pixel; the level's faces are flat and the characters dense, so the sun
  // and the sky interpolate across a triangle as they would be worked out at each pixel.
  float open = a_color.a;
  float diffuse = max(dot(n, -u_lightDirection), 0.0);
  v_ambientLit = v_color.rgb * Ambient(n) * open;
  v_sunLit = v_color.rgb * u_lightColor * (diffuse * (0.5 + 0.5 * open));
#endif
#ifdef SHADOW
  // Where the shadow map sees this vertex, pushed out along the normal by about a texel: no
  // acne on faces the light grazes, and no gap under a caster as a depth bias alone leaves.
  // Per vertex: the map is linear across a triangle.
  v_shadow = (u_shadowMatrix * vec4(world.xyz + n * u_shadowParams.y, 1.0)).xyz;
#endif
  gl_Position = u_viewProjection * world;
}
)";

// The light that does not come straight from the sun, on a face turned to `n`: sky above,
// ground below; and a face turned from the sun catches what it throws back off the lawn and
// the walls it strikes, a dim fill from the opposite side, so a far wall is not flat grey.
constexpr const char* kAmbient = R"(
vec3 Ambient(vec3 n) {
  return mix(u_ambientGround, u_ambient, n.y * 0.5 + 0.5) + u_lightColor * (max(dot(n, u_lightDirection), 0.0) * 0.35);
}
)";

// Shared by every lit shader: the light, ambient, fog and the material's base colour. Colours
// arrive linear (material colours are decoded on the CPU, vertex tints in the vertex shader,
// texels in Albedo()); Display() tone-maps and encodes for the screen, once, at the end.
constexpr const char* kFragmentCommon = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_object;
in vec4 v_color;
out vec4 o_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Flat;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambient;        // from the sky, on faces that look up
uniform vec3 u_ambientGround;  // bounced from the ground, on faces that look down
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;  // as shown on screen, like the sky it fades into
uniform vec3 u_fog;  // start, end
uniform vec4 u_weather;  // wetness, snow cover
uniform vec3 u_shelterMin;  // the box rain and snow stop at: no wet or white inside
uniform vec3 u_shelterMax;
#ifdef VERTEX_LIT
in vec3 v_ambientLit;
in vec3 v_sunLit;
#endif
#ifdef SHADOW
uniform highp sampler2DShadow u_shadowMap;
uniform vec3 u_shadowParams;
in vec3 v_shadow;
#endif
)";

constexpr const char* kFragmentFunctions = R"(
vec3 SurfaceNormal() {
#ifdef FLAT
  return normalize(cross(dFdy(v_world), dFdx(v_world)));
#else
  // Culling keeps back faces out (mirrored draws swap the winding), so no facing test.
  return normalize(v_normal);
#endif
}
// The material's colour and texel, without the vertex tint.
vec4 Surface() {
#ifdef TEXTURED
  // The texels are sRGB bytes read as they are: decoded here, once, after filtering, by a fit
  // of the curve in three multiply-adds (a sRGB format decodes each texel the filter reads).
  vec4 texel = texture(_MainTex, v_uv);
  texel.rgb *= texel.rgb * (texel.rgb * 0.305306011 + 0.682171111) + 0.012522878;
  return _Color * texel;
#else
  return _Color;
#endif
}
vec4 Albedo() {
  vec4 albedo = Surface();
  return vec4(albedo.rgb * v_color.rgb, albedo.a);
}
float Shadow() {
#ifdef SHADOW
  // One comparison per pixel, from a spot half a texel and more off that turns with the
  // pixel's place in a 2x2 block: neighbouring pixels ask four texels, so an edge dithers over
  // two texels, which reads as soft at the screen's size, for the price of one look-up. Past
  // the map's edge the look-up clamps to its border, which no caster touches: lit.
  vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
  return texture(u_shadowMap, vec3(v_shadow.xy + (cell - 0.5) * u_shadowParams.x * 1.5, v_shadow.z));
#else
  return 1.0;
#endif
}
float Outdoors() {
  vec3 inside = step(u_shelterMin, v_world) * step(v_world, u_shelterMax);
  return 1.0 - inside.x * inside.y * inside.z;
}
vec3 Lit(vec3 albedo, vec3 n) {
  float open = v_color.a;
#ifdef WEATHER
  // Rain darkens what faces the sky outdoors; snow lies white on it.
  float up = clamp(n.y * 2.0 - 0.6, 0.0, 1.0) * Outdoors();
  albedo = mix(albedo, albedo * 0.55, u_weather.x * up);
  albedo = mix(albedo, vec3(0.85, 0.88, 0.92), u_weather.y * up);
#endif
  float diffuse = max(dot(n, -u_lightDirection), 0.0);
  // Faces turned from the sun take no map look-up.
  if (diffuse > 0.0) diffuse *= Shadow();
  vec3 direct = u_lightColor * diffuse;
  return albedo * (Ambient(n) * open + direct * (0.5 + 0.5 * open));
}
vec3 Display(vec3 linear) {
  // Exposure, then a shoulder on the brightest channel that scales all three alike, so a
  // saturated colour keeps its hue as it brightens (per-channel curves turn orange yellow);
  // then the screen's gamma, 2 here: a square root rather than three powers per pixel.
  vec3 c = max(linear * 1.3, 0.0);
  float peak = max(max(c.r, c.g), c.b);
  float over = max(peak - 0.7, 0.0);
  c *= over > 0.0 ? (0.7 + over / (1.0 + over / 0.3)) / peak : 1.0;
  return sqrt(c);
}
vec3 Fogged(vec3 color) {
#ifdef FOG
  float f = clamp((distance(v_world, u_cameraPosition) - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
  return mix(color, u_fogColor, f);
#else
  return color;
#endif
}
// What the screen shows of a lit colour.
vec3 Shown(vec3 linear) { return Fogged(Display(linear)); }
#ifdef VERTEX_LIT
// Lit() with the light worked out per vertex: the shadow is the one thing left per pixel.
vec3 VertexLit(vec3 surface) { return surface * (v_ambientLit + v_sunLit * Shadow()); }
#endif
)";

// Level surfaces in the camera's way to what it shows (platform/render/view_fade.h, whose
// ViewFade::Amount this mirrors): dropped in a 4x4 screen-door pattern, so they read as
// translucent while the depth buffer stays as simple as for any opaque draw.
constexpr const char* kFadeInTheWay = R"(
uniform vec4 u_fadeTarget;  // xyz the point shown, w the strength
uniform vec4 u_fadeShape;   // cone radius at the eye and at the target, metres short, floor
float FadeInTheWay() {
  const float rim = 0.35;
  vec3 line = u_fadeTarget.xyz - u_cameraPosition;
  float length2 = max(dot(line, line), 1e-4);
  float len = sqrt(length2);
  float t = dot(v_world - u_cameraPosition, line) / length2;
  float radius = mix(u_fadeShape.x, u_fadeShape.y, clamp(t, 0.0, 1.0));
  float off = distance(v_world, u_cameraPosition + line * t);
  float across = 1.0 - smoothstep(radius * (1.0 - rim), radius, off);
  float stop = 1.0 - u_fadeShape.z / len;
  float along = 1.0 - smoothstep(stop - rim / len, stop, t);
  return t > 0.0 && v_world.y >= u_fadeShape.w ? across * along * u_fadeTarget.w : 0.0;
}
void DropInTheWay() {
  const float pattern[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
  ivec2 cell = ivec2(mod(gl_FragCoord.xy, 4.0));
  if ((pattern[cell.y * 4 + cell.x] + 0.5) / 16.0 < FadeInTheWay() * 0.75) discard;
}
)";

constexpr const char* kLitMain = R"(
void main() {
#ifdef FADE
  DropInTheWay();
#endif
#ifdef VERTEX_LIT
  o_color = vec4(Shown(VertexLit(Surface().rgb)), 1.0);
#else
  vec4 albedo = Albedo();
  o_color = vec4(Shown(Lit(albedo.rgb, SurfaceNormal())), 1.0);
#endif
}
)";

constexpr const char* kUnlitMain = R"(
void main() {
  vec4 albedo = Albedo();
  o_color = vec4(sqrt(albedo.rgb), 1.0);  // no light: only the screen's gamma
}
)";

constexpr const char* kTransparentMain = R"(
void main() {
#ifdef VERTEX_LIT
  vec4 surface = Surface();
  o_color = vec4(Shown(VertexLit(surface.rgb)), surface.a);
#else
  vec4 albedo = Albedo();
  o_color = vec4(Shown(Lit(albedo.rgb, SurfaceNormal())), albedo.a);
#endif
}
)";

// Melts away where object-space noise falls below the threshold; a band just above it glows.
constexpr const char* kDissolveMain = R"(
uniform float _MeltThreshold;
uniform float _EdgeWidth;
uniform vec4 _EdgeColor;
uniform float _NoiseScale;
float Hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}
void main() {
  // Two octaves, kept strictly below 1 so a threshold of 1 removes everything.
  float n = (Noise(v_object * _NoiseScale) * 0.65 + Noise(v_object * _NoiseScale * 2.3 + 7.0) * 0.35) * 0.999;
  if (n < _MeltThreshold) discard;
  vec4 albedo = Albedo();
  vec3 color = Lit(albedo.rgb, SurfaceNormal());
  float edge = _MeltThreshold > 0.0 ? 1.0 - smoothstep(0.0, max(_EdgeWidth, 1e-4), n - _MeltThreshold) : 0.0;
  color = mix(color, _EdgeColor.rgb * 1.5, edge);
  o_color = vec4(Shown(color), 1.0);
}
)";

// Rim light (_RimStrength, _RimColor) over a partly self-lit colour, and a glow that fades over
// _GlowRange toward the silhouette, blended by _Alpha.
constexpr const char* kHeartMain = R"(
uniform float _GlowRange;
uniform float _Alpha;
uniform float _RimStrength;
uniform vec4 _RimColor;
void main() {
  vec4 albedo = Albedo();
  vec3 n = SurfaceNormal();
  vec3 toEye = normalize(u_cameraPosition - v_world);
  float rim = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
  // A light of its own: part of its colour shines whichever way the sun comes from.
  vec3 color = Lit(albedo.rgb, n) + albedo.rgb * 0.5 + _RimColor.rgb * pow(rim, 2.0) * _RimStrength;
  float glow = _GlowRange > 0.0 ? 1.0 - smoothstep(1.0 - min(_GlowRange, 1.0), 1.0, rim) : 1.0;
  o_color = vec4(Display(color), clamp(albedo.a * _Alpha * glow, 0.0, 1.0));
}
)";

}  // namespace

std::string MeshVertex(bool skinned, unsigned features) {
  std::string source = "#version 300 es\n";
  if (skinned) source += "#define SKINNED\n";
  if (features & kShadow) source += "#define SHADOW\n";
  if (features & kVertexLit) source += "#define VERTEX_LIT\n";
  source += kVertexDeclarations;
  if (features & kVertexLit) source += kAmbient;
  return source + kVertexMain;
}

std::string MeshFragment(std::string_view shader, unsigned features) {
  std::string source = "#version 300 es\n";
  if (features & kTextured) source += "#define TEXTURED\n";
  if (features & kFlat) source += "#define FLAT\n";
  if (features & kFog) source += "#define FOG\n";
  if (features & kShadow) source += "#define SHADOW\n";
  if (features & kWeather) source += "#define WEATHER\n";
  if (features & kFade) source += "#define FADE\n";
  if (features & kVertexLit) source += "#define VERTEX_LIT\n";
  source += kFragmentCommon;
  source += kAmbient;
  source += kFragmentFunctions;
  if (features & kFade) source += kFadeInTheWay;
  if (shader == "unlit") return source + kUnlitMain;
  if (shader == "transparent") return source + kTransparentMain;
  if (shader == "dissolve") return source + kDissolveMain;
  if (shader == "heart") return source + kHeartMain;
  return source + kLitMain;
}

// Depth only: the shadow map keeps what lies nearest the sun.
const char* const kShadowFragment = R"(#version 300 es
void main() {}
)";

// There is no model matrix: the vertices must arrive in world space.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Draws a soft disc without a texture. The distance d is 0 at the quad's centre, 1 at the middle
// of an edge and about 1.41 at a corner. Alpha is full up to 0.5 and fades to nothing at 1, so at
// d = 0.75 half of it is left; the corners are discarded.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float d = length(v_uv * 2.0 - 1.0);
  float a = v_color.a * (1.0 - smoothstep(0.5, 1.0, d));
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb, a);
}
)";

// One triangle over the screen; the colour follows the view ray's height. The ray runs from
// the near plane to the far one, both of which the screen maps onto linearly: worked out at the
// three corners and interpolated, not unprojected at every pixel.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 u_inverseViewProjection;
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 near = u_inverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
  v_ray = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 v_ray;
out vec4 o_color;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
void main() {
  vec3 ray = normalize(v_ray);
  float up = clamp(ray.y, 0.0, 1.0);
  vec3 color = ray.y >= 0.0 ? mix(u_skyHorizon, u_skyTop, sqrt(up)) : u_skyHorizon * (1.0 + 0.4 * ray.y);
  o_color = vec4(color, 1.0);
}
)";

// The UI: screen pixels to clip space. A quad's colour may be multiplied by one RGBA texture
// (sprites) or one coverage texture (a font atlas page), chosen per vertex, so a canvas of
// images and texts draws in one call.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_texture;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out int v_texture;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_texture = int(a_texture + 0.5);
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

std::string UiFragment(unsigned samples) {
  // A software rasteriser runs both sides of a branch for every pixel: a program samples only
  // the kinds its draw holds, so plain colour costs no texture fetch at all.
  std::string source = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
flat in int v_texture;
out vec4 o_color;
)";
  if (samples & kUiRgba) source += "uniform sampler2D u_rgba;\n";
  if (samples & kUiCoverage) source += "uniform sampler2D u_coverage;\n";
  source += "void main() {\n  vec4 color = v_color;\n";
  if (samples & kUiRgba) source += "  if (v_texture == 1) color *= texture(u_rgba, v_uv);\n";
  if (samples & kUiCoverage) source += "  if (v_texture == 2) color.a *= texture(u_coverage, v_uv).r;\n";
  source += "  o_color = color;\n}\n";
  return source;
}

}  // namespace burrow::gl_shaders
