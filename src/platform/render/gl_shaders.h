// GLSL ES 3.00 sources of the renderer's programs. Material properties are uniforms named
// exactly like the properties ("_Color", "_MeltThreshold", ...).
#pragma once

#include <string>
#include <string_view>

namespace burrow::gl_shaders {

// Features compiled in or out, so a material pays per pixel only for what it uses.
// kFade: level surfaces in the camera's way drop pixels (lit shader only; see view_fade.h).
// kVertexLit: the sun, ambient and tint worked out per vertex (the plain lit and transparent
// shaders with vertex normals and no weather): a pixel takes its texel, its shadow and two
// interpolated colours.
enum Feature : unsigned {
  kTextured = 1, kFlat = 2, kFog = 4, kShadow = 8, kWeather = 16, kFade = 32, kVertexLit = 64
};
// The mesh vertex shader; `skinned` adds the bone palette, kShadow the shadow map's coordinate.
std::string MeshVertex(bool skinned, unsigned features = 0);
// The fragment shader for a material shader name (lit, unlit, transparent, dissolve, heart).
std::string MeshFragment(std::string_view shader, unsigned features);

extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
// The textures a UI program samples; with neither, plain colour alone.
enum UiSamples : unsigned { kUiRgba = 1, kUiCoverage = 2 };
constexpr unsigned kUiVariants = 4;  // every combination of the two
std::string UiFragment(unsigned samples);

}  // namespace burrow::gl_shaders
