// Shaders: the renderer's two GLSL programs. Sources are written in what GLSL 330 core and GLSL ES
// 3.00 share, so a GLES or WebGL 2 build only swaps the version line. Neither reads a texture
// swizzle (WebGL 2 has none): one-channel textures are told apart by a uniform.
#pragma once

#include <string>

#include "engine/render/internal/GlObjects.h"

namespace engine::gl {

// Lit or unlit meshes, flat shaded per face. Attributes: 0 position, 1 normal, 2 uv; per instance
// 3-6 model matrix (columns), 7 colour, 8 uv tiling (xy) and offset (zw).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Coloured, textured triangles (lines, particles, the screen overlay). Attributes: 0 position,
// 1 uv, 2 colour.
extern const char* const kColorVertex;
extern const char* const kColorFragment;

// The version line every shader starts with on this platform.
const char* VersionLine();
// The GLSL ES 3.00 version line (with the default precisions), the browser's and phones' one.
extern const char* const kEsVersionLine;
// Compiles and links; an empty program with the compiler's message in `error` on failure. The
// version line is this platform's unless one is given (a desktop driver with ES 3 compatibility
// compiles the ES one too, which is how the tests hold the sources to the common subset).
Program BuildProgram(const char* vertexBody, const char* fragmentBody, std::string& error,
                     const char* version = nullptr);

}  // namespace engine::gl
