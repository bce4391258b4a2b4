// Shaders: GLSL sources and their compilation.
#include "engine/render/internal/Shaders.h"

#include <vector>

namespace engine::gl {

// GLSL ES 3.00 wants default precisions in the fragment stage; highp is what both builds compute in.
const char* const kEsVersionLine = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// GLSL wants the #version line ahead of everything else, so the shader bodies carry none and
// Compile puts this text in front of them.
const char* VersionLine() {
#if TIPTOE_GL_ES
  return kEsVersionLine;
#else
  return "#version 330 core\n";
#endif
}

// Drawn instanced: every object of a batch (the same mesh, texture and surface settings) brings its
// own model matrix, colour and texture placement as per-instance attributes.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;       // locations 3-6
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;  // xy: tiling, zw: offset
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = aUv * aUvTransform.xy + aUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// The face normal comes from the screen-space derivatives of the world position, so every
// triangle is shaded flat whatever normals the mesh carries; it is turned to face the camera.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaTexture;  // 1: a one-channel texture, its red channel is the alpha of white
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uUnlit;
uniform vec4 uPattern;       // x: 0 none, 1 stripes, 2 grid; y: spacing; z: line width (fraction)
uniform vec4 uPatternColor;  // alpha: how much the lines cover
out vec4 fragColor;
// World-space patterns, smoothed over about a pixel so thin lines do not shimmer.
float PatternCover() {
  float spacing = max(uPattern.y, 1e-4);
  if (uPattern.x < 1.5) {
    float k = (vWorld.x + vWorld.z) / spacing;
    float d = abs(fract(k) - 0.5) * 2.0;  // 0 mid-stripe, 1 between stripes
    float fw = fwidth(k) * 2.0;
    return 1.0 - smoothstep(uPattern.z - fw, uPattern.z + fw, d);
  }
  vec2 cell = vWorld.xz / spacing + 0.5;
  vec2 edge = abs(fract(cell) - 0.5);  // 0.5 on a cell edge
  vec2 fw = fwidth(cell);
  vec2 line = smoothstep(vec2(0.5) - uPattern.z * 0.5 - fw, vec2(0.5) - uPattern.z * 0.5 + fw, edge);
  return max(line.x, line.y);
}
void main() {
  vec4 t = texture(uTexture, vUv);
  vec4 base = vColor * (uAlphaTexture > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
  if (uPattern.x > 0.5) {
    float on = PatternCover();
    base = vec4(mix(base.rgb, uPatternColor.rgb, uPatternColor.a * on), mix(base.a, max(base.a, uPatternColor.a), on));
  }
  if (uUnlit == 1) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // Ambient lifts the shadowed sides; the light fills the rest, so a fully lit face shows its own
  // colour instead of washing out.
  vec3 ambient = uAmbient * (0.9 + 0.1 * n.y);
  fragColor = vec4(base.rgb * (ambient + (vec3(1.0) - uAmbient) * uLightColor * diffuse), base.a);
}
)";

// For vertices that need no model matrix: uMatrix alone takes them to clip space. The three
// locations must match the attribute setup of the vertex array drawn with. Unlike the mesh
// shader's flat colour, vColor is interpolated, so corners of different colours blend across a
// triangle.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Unlit: the result is just texture times vertex colour. For a one-channel texture, red is read as
// coverage: t.r = 0.5 with vertex colour (1, 0, 0, 0.8) gives (1, 0, 0, 0.4), so the colour stays
// and only the alpha is scaled.
const char* const kColorFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaTexture;  // 1: a one-channel texture, its red channel is the alpha of white
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = vColor * (uAlphaTexture > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
}
)";

namespace {
// Returns a shader the caller must delete, or 0 with the reason in error. On success error is left
// untouched.
GLuint Compile(GLenum type, const char* version, const char* body, std::string& error) {
  GLuint shader = glCreateShader(type);
  // GL joins the two strings into one source. The nullptr lengths passed below mean that both are
  // null-terminated.
  const char* parts[2] = {version, body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminator and is 0 when there is no log. Keeping at least
    // one zeroed byte makes log.data() a valid, possibly empty, string either way.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

// Compiles both stages, links them and hands the program's ownership to the caller. On failure the
// returned Program is empty (tests false) and error names the stage that failed. Needs a current
// GL context.
Program BuildProgram(const char* vertexBody, const char* fragmentBody, std::string& error,
                     const char* version) {
  // A null version picks this build's own line; a caller's version must include any precision
  // lines its fragment body relies on.
  if (!version) version = VersionLine();
  GLuint vs = Compile(GL_VERTEX_SHADER, version, vertexBody, error);
  if (!vs) return {};
  GLuint fs = Compile(GL_FRAGMENT_SHADER, version, fragmentBody, error);
  if (!fs) {
    // The vertex shader is a bare GL name with no owner object, so this early return has to
    // release it by hand.
    glDeleteShader(vs);
    return {};
  }
  Program program = Program::Make();
  glAttachShader(program.Id(), vs);
  glAttachShader(program.Id(), fs);
  glLinkProgram(program.Id());
  // Deleting an attached shader only flags it: GL keeps it until the program goes. Doing so right
  // after linking covers both the success and the failure path below.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to 1023 characters plus the terminator.
    char log[1024] = {0};
    glGetProgramInfoLog(program.Id(), sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    // The local program's destructor deletes the unlinked GL program here.
    return {};
  }
  return program;
}

}  // namespace engine::gl
