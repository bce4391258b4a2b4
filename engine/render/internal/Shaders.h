// Shaders: the renderer's two GLSL programs. Sources are written for GLSL 330 core and kept within
// GLSL ES 3.00, so a GLES build only swaps the version line.
#pragma once

#include <string>

#include "engine/render/internal/GlObjects.h"

namespace engine::gl {

// Lit or unlit meshes, flat shaded per face. Attributes: 0 position, 1 normal, 2 uv.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Coloured, textured triangles (lines, particles, the screen overlay). Attributes: 0 position,
// 1 uv, 2 colour.
extern const char* const kColorVertex;
extern const char* const kColorFragment;

// The version line every shader starts with on this platform.
const char* VersionLine();
// Compiles and links; an empty program with the compiler's message in `error` on failure.
Program BuildProgram(const char* vertexBody, const char* fragmentBody, std::string& error);

}  // namespace engine::gl
