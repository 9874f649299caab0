// GLSL ES 3.00 sources of the renderer's programs.
#pragma once
#include <string>

namespace pel::shaders {

extern const char* const kSceneWorldVertex;  // world-space vertices
extern const char* const kSceneVertex;       // vertices placed by their part's matrix
extern const char* const kSceneFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFxVertex;
extern const char* const kFxFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

// `source` with `#define name` after its first line (the #version line).
std::string WithDefine(const char* source, const char* name);

}  // namespace pel::shaders
