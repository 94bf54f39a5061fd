/*
 * Builds shader programs, handing back the driver's log on failure, and keeps buffer storage that
 * doubles on demand. Program::Build sends both stages through Compile, which returns 0 with error
 * already filled. A buffer needs Create before its first Upload.
 */
#include "host/render/detail/gl.h"

#include <vector>

namespace host::detail {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating null in the length; returning through c_str() drops it, and an empty
  // log still gets one byte.
  std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.c_str();
}

GLuint Compile(GLenum kind, const char* source, const char* name, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Still attached, the shaders are only marked here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(id_, length, nullptr, log.data());
  error = std::string(name) + " program: " + log.c_str();
  // The failed program stays in id_, and the destructor deletes it.
  return false;
}

GrowingBuffer::~GrowingBuffer() {
  if (id_) glDeleteBuffers(1, &id_);
}

void GrowingBuffer::Create() { glGenBuffers(1, &id_); }

void GrowingBuffer::Upload(const void* data, std::size_t bytes) {
  glBindBuffer(target_, id_);
  if (bytes > capacity_) {
    // Starts at 4096 and doubles: 10000 bytes get 16384. Reallocating discards the old contents,
    // which is fine because an upload starts at offset 0.
    std::size_t grown = capacity_ ? capacity_ : 4096;
    while (grown < bytes) grown *= 2;
    glBufferData(target_, static_cast<GLsizeiptr>(grown), nullptr, GL_DYNAMIC_DRAW);
    capacity_ = grown;
  }
  if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace host::detail
