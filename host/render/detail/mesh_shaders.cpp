/*
 * Puts together the GLSL text of the mesh pass's programs; nothing is compiled here. Source sets a
 * common header and the SHADOWS and FLAT switches ahead of a body, and the public functions pair a
 * vertex with a fragment text. Both stages of a pair must be built with the same switches, since
 * these decide which varyings one writes and the other reads. The vertex bodies agree on attribute
 * locations, with the model matrix's columns at 2 to 5, so one vertex layout can feed them all.
 */
#include "host/render/detail/mesh_shaders.h"

#include "host/render/detail/gl.h"

namespace host::detail {
namespace {

// The shadow's texture coordinate and depth come from the vertex (the light's projection is
// orthographic, so they interpolate exactly). Outside the map the sampler reads its rim, which
// no caster is drawn into; a depth past its far side is clamped to it: both are lit.
// The fog's distance is taken from the camera's offset, also interpolated.

// Flat faces (boxes, planes) are lit per vertex: a face's normal is the same at each of its
// vertices, so its light is one colour in shadow and one in the sun, passed on flat.
const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
out vec3 vFromCamera;
#if FLAT
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientMiddle;
uniform vec3 uAmbientTilt;
flat out vec3 vShade;
flat out vec3 vSun;
#else
out vec3 vNormal;
flat out vec4 vColor;
#endif
#if SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Scale and rotation only (no shear): the inverse transpose is the model over scale squared.
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vec3 normal = mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
  vFromCamera = world.xyz - uCamera;
#if FLAT
  vec3 n = normalize(normal);
  float ndl = max(dot(n, uToLight), 0.0);
  vShade = iColor.rgb * (uAmbientMiddle + uAmbientTilt * n.y);
  vSun = iColor.rgb * uLightColor * ndl;
#else
  vNormal = normal;
  vColor = iColor;
#endif
#if SHADOWS
  vShadow = (uShadowMatrix * world).xyz;
#if FLAT
  vShadow.z -= mix(0.004, 0.001, ndl);
#endif
#endif
  gl_Position = uViewProjection * world;
}
)";

// Round shapes are lit here per pixel; flat ones only blend the two colours the vertex stage made,
// whose shadow depth already carries its bias. That bias grows as the light grazes the surface:
// 0.001 facing it, 0.0025 at ndl 0.5, 0.004 edge on. Fog from 10 to 50 units means uFog = (0.025,
// -0.25): at 30 units fog is 0.5, eased to 0.75.
const char* kLitFragment = R"(in vec3 vFromCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;  // the fog's scale and offset over the distance
#if FLAT
flat in vec3 vShade;
flat in vec3 vSun;
#else
in vec3 vNormal;
flat in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientMiddle;  // the ambient light of a side face
uniform vec3 uAmbientTilt;    // what facing up adds to it, and facing down takes away
#endif
#if SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadow;
#endif
out vec4 outColor;
void main() {
#if FLAT
#if SHADOWS
  vec3 color = vShade + vSun * texture(uShadow, vShadow);
#else
  vec3 color = vShade + vSun;
#endif
  float alpha = 1.0;
#else
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, uToLight), 0.0);
#if SHADOWS
  // One linear-filtered compare: the sampler blends the four nearest depth tests.
  ndl *= texture(uShadow, vec3(vShadow.xy, vShadow.z - mix(0.004, 0.001, ndl)));
#endif
  vec3 color = vColor.rgb * (uAmbientMiddle + uAmbientTilt * n.y + uLightColor * ndl);
  float alpha = vColor.a;
#endif
  float fog = clamp(length(vFromCamera) * uFog.x + uFog.y, 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor, fog * (2.0 - fog)), alpha);
}
)";

// The lookup divides by no w, so uShadowMatrix must already lead to the 0 to 1 range of texture
// coordinates and depth.
const char* kGroundVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
out vec3 vFromCamera;
#if SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vFromCamera = world.xyz - uCamera;
#if SHADOWS
  vShadow = (uShadowMatrix * world).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

// uShade and uSun come with the ground's colour multiplied in. One normal serves the whole plane,
// so one uBias does too. The fog formula must stay the same as in kLitFragment, or shapes and
// ground at one distance would fade differently.
const char* kGroundFragment = R"(in vec3 vFromCamera;
uniform vec3 uShade;  // the ground in shadow: its colour under the ambient light
uniform vec3 uSun;    // what the sun adds where it reaches
uniform vec3 uFogColor;
uniform vec2 uFog;
#if SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadow;
uniform float uBias;
#endif
out vec4 outColor;
void main() {
#if SHADOWS
  vec3 color = uShade + uSun * texture(uShadow, vec3(vShadow.xy, vShadow.z - uBias));
#else
  vec3 color = uShade + uSun;
#endif
  float fog = clamp(length(vFromCamera) * uFog.x + uFog.y, 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor, fog * (2.0 - fog)), 1.0);
}
)";

const char* kDepthVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Empty because depth is written from gl_Position without any colour output.
const char* kDepthFragment = R"(void main() {}
)";

std::string Source(bool shadows, bool flat, const char* body) {
  std::string source = ORBIT_GLSL_HEADER;
  // Both switches are defined even when off: the bodies test them with #if, where GLSL does not
  // take an undefined name as 0.
  source.append(shadows ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n");
  source.append(flat ? "#define FLAT 1\n" : "#define FLAT 0\n").append(body);
  return source;
}

}  // namespace

// With flatFaces the instance's alpha is dropped and 1.0 written, so instances that are to blend
// need the other variant.
ShaderSource LitShader(bool shadows, bool flatFaces) {
  return {Source(shadows, flatFaces, kLitVertex), Source(shadows, flatFaces, kLitFragment)};
}

// The ground's texts never test FLAT, so its value here makes no difference.
ShaderSource GroundShader(bool shadows) {
  return {Source(shadows, false, kGroundVertex), Source(shadows, false, kGroundFragment)};
}

ShaderSource DepthShader() { return {Source(false, false, kDepthVertex), Source(false, false, kDepthFragment)}; }

}  // namespace host::detail
