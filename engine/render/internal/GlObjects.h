// GlObjects: move-only owners of OpenGL names (buffers, vertex arrays, textures, shader programs).
// Internal to the renderer: only code that runs with a current GL context includes this.
#pragma once

#include <utility>

#include "engine/render/internal/Gl.h"

namespace engine::gl {

enum class Kind { Buffer, VertexArray, Texture, Program };

// Deletes its GL name when it goes; the renderer releases every one before the context dies.
template <Kind K>
class Name {
 public:
  Name() = default;
  explicit Name(GLuint id) : id_(id) {}
  ~Name() { Reset(); }
  Name(const Name&) = delete;
  Name& operator=(const Name&) = delete;
  Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Name& operator=(Name&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GLuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (!id_) return;
    if constexpr (K == Kind::Buffer)
      glDeleteBuffers(1, &id_);
    else if constexpr (K == Kind::VertexArray)
      glDeleteVertexArrays(1, &id_);
    else if constexpr (K == Kind::Texture)
      glDeleteTextures(1, &id_);
    else
      glDeleteProgram(id_);
    id_ = 0;
  }
  static Name Make() {
    GLuint id = 0;
    if constexpr (K == Kind::Buffer)
      glGenBuffers(1, &id);
    else if constexpr (K == Kind::VertexArray)
      glGenVertexArrays(1, &id);
    else if constexpr (K == Kind::Texture)
      glGenTextures(1, &id);
    else
      id = glCreateProgram();
    return Name(id);
  }

 private:
  GLuint id_ = 0;
};

using Buffer = Name<Kind::Buffer>;
using VertexArray = Name<Kind::VertexArray>;
using TextureName = Name<Kind::Texture>;
using Program = Name<Kind::Program>;

}  // namespace engine::gl
