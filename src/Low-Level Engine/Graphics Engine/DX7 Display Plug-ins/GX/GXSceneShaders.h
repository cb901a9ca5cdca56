// The WGSL texts of the scene's passes. The full-target passes share one vertex stage, put in
// front of each module; the darkening, occlusion and lightening modules read the scene's depth
// and normal targets through "SCENE" (texture_2d<f32> or texture_multisampled_2d<f32>) with
// "SAMPLE_COUNT" samples, replaced before they are compiled.
#pragma once

#include <string>

extern const char* const kGXSceneVertexShader;
extern const char* const kGXDarkenShader;
extern const char* const kGXLightenShader;
extern const char* const kGXSmoothShader;
extern const char* const kGXCasterShader;
extern const char* const kGXCopyShader;
extern const char* const kGXResolveShader;

// The module's text for 1 or 4 samples: the vertex stage, then the module with its markers
// replaced.
std::string GXSceneShaderText(const char* module, unsigned long samples);
