#pragma once
// GLSL sources of the renderer. Written once for both targets: ShaderSource() prefixes
// "#version 330 core" (desktop) or "#version 300 es" with precisions (phones), then the defines.

#include <string>
#include <string_view>

namespace tl::shaders {

std::string Preamble(bool es, std::string_view defines);

extern const char* const kFrameBlock;      // per-camera uniform block and the fog function
extern const char* const kStandardVS;
extern const char* const kStandardFS;
extern const char* const kBillboardVS;
extern const char* const kBillboardFS;
extern const char* const kWaterVS;
extern const char* const kWaterFS;
extern const char* const kSkyVS;
extern const char* const kSkyFS;
extern const char* const kSunVS;
extern const char* const kSunFS;
extern const char* const kUiVS;
extern const char* const kUiFS;
extern const char* const kMaskVS;
extern const char* const kMaskFS;
extern const char* const kFullscreenVS;
extern const char* const kBlurFS;
extern const char* const kGlowFS;

}  // namespace tl::shaders
