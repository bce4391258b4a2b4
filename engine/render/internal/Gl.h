// Gl: the one place the renderer takes its OpenGL declarations from. Desktop builds draw with
// OpenGL 3.3 core through GLEW; the browser (WebGL 2) and GLES builds use the GL ES 3.0 headers.
// The renderer only calls what both have, so the same code draws on each.
#pragma once

#if defined(__EMSCRIPTEN__) || defined(TIPTOE_GLES)
#define TIPTOE_GL_ES 1
#include <GLES3/gl3.h>
#else
#define TIPTOE_GL_ES 0
#include <GL/glew.h>
#endif
