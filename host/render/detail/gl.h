// Small OpenGL helpers shared by the passes: shader programs built from source with their
// compile and link logs kept, and a buffer that grows but never shrinks. GL 3.3 core through
// libepoxy on the desktop, WebGL2 (OpenGL ES 3.0) in the browser: the passes keep to what both
// have, and their shaders start with kGlslHeader. A GL context must be current.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

#include "host/math/types.h"

namespace host::detail {

// The line every shader starts with: the GLSL version of the context, and for GLSL ES the
// precision it leaves unset (the desktop's is what these give anyway).
#ifdef __EMSCRIPTEN__
#define ORBIT_GLSL_HEADER \
  "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
#else
#define ORBIT_GLSL_HEADER "#version 330 core\n"
#endif

class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  /// Compiles and links; on failure returns false with the driver's log in error.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

/// A GL buffer whose storage is reallocated only to grow (doubling), then updated in place.
class GrowingBuffer {
 public:
  explicit GrowingBuffer(GLenum target = GL_ARRAY_BUFFER) : target_(target) {}
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;
  ~GrowingBuffer();

  void Create();
  /// Binds the buffer and uploads bytes at offset 0.
  void Upload(const void* data, std::size_t bytes);
  GLuint id() const { return id_; }

 private:
  GLenum target_;
  GLuint id_ = 0;
  std::size_t capacity_ = 0;
};

inline void SetUniform(GLint at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }
inline void SetUniform(GLint at, const Vec3& v) { glUniform3f(at, v.x, v.y, v.z); }
inline void SetUniform(GLint at, const Vec4& v) { glUniform4f(at, v.x, v.y, v.z, v.w); }
inline void SetUniform(GLint at, const Vec2& v) { glUniform2f(at, v.x, v.y); }
inline void SetUniform(GLint at, float f) { glUniform1f(at, f); }
inline void SetUniform(GLint at, int i) { glUniform1i(at, i); }

}  // namespace host::detail
