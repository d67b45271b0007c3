// GLSL 330 core sources of the window's programs. Lighting is one directional sun, an ambient
// term, up to kMaxPointLights point lights and distance fog toward the sky colour.
#pragma once

namespace sw::gfx::shaders {

constexpr int kMaxPointLights = 8;

#define SW_LIGHTING_GLSL                                                             \
    "uniform vec3 uSunDir;\n"                                                        \
    "uniform vec3 uSunColor;\n"                                                      \
    "uniform vec3 uAmbient;\n"                                                       \
    "uniform int uPointCount;\n"                                                     \
    "uniform vec3 uPointPos[8];\n"                                                   \
    "uniform vec3 uPointColor[8];\n"                                                 \
    "uniform float uPointRange[8];\n"                                                \
    "uniform vec3 uEye;\n"                                                           \
    "uniform vec3 uFogColor;\n"                                                      \
    "uniform float uFogDensity;\n"                                                   \
    "vec3 lightAt(vec3 n, vec3 p) {\n"                                               \
    "  vec3 l = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);\n"                \
    "  for (int i = 0; i < uPointCount; ++i) {\n"                                    \
    "    vec3 d = uPointPos[i] - p; float dist = length(d);\n"                       \
    "    float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);\n"                \
    "    l += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.2);\n" \
    "  }\n"                                                                          \
    "  return l;\n"                                                                  \
    "}\n"                                                                            \
    "float fogAt(vec3 p) { return 1.0 - exp(-uFogDensity * length(p - uEye)); }\n"

// Mesh programs come in variants (the renderer prepends the version line and the defines):
// TEXTURED samples the item's texture, else it is a plain colour; FLAT is for the box and the
// plane, whose faces each have one normal, so ambient and sun light are the same over a face and
// are worked out per vertex, for either side.
inline const char* kMeshVsBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormal; // inverse transpose of the model's 3x3, from the CPU once per object
uniform mat4 uViewProj;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vFog;
#if FLAT
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vSunFront;
out vec3 vSunBack;
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vFog = 1.0 - exp(-uFogDensity * length(w.xyz - uEye)); // per vertex: it changes slowly
  vNormal = uNormal * aNormal;
#if FLAT
  vec3 n = normalize(vNormal);
  vSunFront = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
  vSunBack = uAmbient + uSunColor * max(dot(-n, -uSunDir), 0.0);
#endif
  vUv = aUv * uTexScale + uTexOffset;
  gl_Position = uViewProj * w;
}
)";

// The point lights of a mesh are only those that reach it (the renderer picks them per object),
// with their ranges inverted once.
inline const char* kMeshFsBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vFog;
#if FLAT
in vec3 vSunFront;
in vec3 vSunBack;
#endif
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUnlit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uMeshPointPos[8];
uniform vec3 uMeshPointColor[8];
uniform float uMeshPointInvRange[8];
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#if TEXTURED
  vec4 base = uColor * texture(uTex, vUv);
#else
  vec4 base = uColor;
#endif
  vec3 c = base.rgb;
  if (uUnlit == 0) {
#if FLAT
    vec3 l = gl_FrontFacing ? vSunFront : vSunBack;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
#endif
    for (int i = 0; i < uPointCount; ++i) {
#if FLAT
      vec3 n = normalize(vNormal); // in the loop: most flat items have no point light
      if (!gl_FrontFacing) n = -n;
#endif
      vec3 d = uMeshPointPos[i] - vWorld;
      float d2 = max(dot(d, d), 1e-8), inv = inversesqrt(d2);
      float att = clamp(1.0 - d2 * inv * uMeshPointInvRange[i], 0.0, 1.0);
      l += uMeshPointColor[i] * att * att * max(dot(n, d) * inv, 0.2);
    }
    c *= l;
  }
  fragColor = vec4(mix(c, uFogColor, vFog), base.a);
}
)";

// The ground covers most of the screen: it is lit, fogged and its splat weights read and
// normalised per vertex (all change slowly across a cell), and a pixel samples only the layers
// present there, which keeps software rasterisers fast. Heights and weights are plain float
// buffers (a changed rectangle is a copy into mapped memory), so the weights' linear filter is
// done here: four texels, clamped at the edge. Without the version line, as the fragment body.
inline const char* kTerrainVsBody =
    "layout(location = 0) in vec3 aCell;\n"
    "uniform samplerBuffer uHeights;\nlayout(location = 1) in ivec2 aChunk; // the chunk's corner cell, per instance\nuniform int uRes;\n"
    "uniform vec3 uOrigin;\nuniform vec3 uSize;\nuniform mat4 uViewProj;\n"
    "uniform samplerBuffer uSplat;\nuniform int uSplatRes;\n"
    "uniform float uTile;\n"
    "out vec2 vUv;\nout vec4 vLightFog;\nout vec4 vWeights;\n" SW_LIGHTING_GLSL
    "float h(ivec2 c) {\n"
    "  c = clamp(c, ivec2(0), ivec2(uRes - 1));\n"
    "  return texelFetch(uHeights, c.y * uRes + c.x).r * uSize.y;\n"
    "}\n"
    // The first LAYERS weights of a texel, one fetch where a buffer format holds them all.
    "vec4 weightsAt(ivec2 t) {\n"
    "  int i = t.y * uSplatRes + t.x;\n"
    "#if LAYERS == 1\n"
    "  return vec4(texelFetch(uSplat, i).r, 0.0, 0.0, 0.0);\n"
    "#elif LAYERS == 2\n"
    "  return vec4(texelFetch(uSplat, i).rg, 0.0, 0.0);\n"
    "#elif LAYERS == 3\n"
    "  i *= 3;\n"
    "  return vec4(texelFetch(uSplat, i).r, texelFetch(uSplat, i + 1).r, texelFetch(uSplat, i + 2).r, 0.0);\n"
    "#else\n"
    "  return texelFetch(uSplat, i);\n"
    "#endif\n"
    "}\n"
    "vec4 splat(vec2 uv) {\n"
    "  vec2 t = uv * float(uSplatRes) - 0.5;\n"
    "  ivec2 i = ivec2(floor(t));\n"
    "  vec2 f = t - floor(t);\n"
    "  ivec2 lo = clamp(i, ivec2(0), ivec2(uSplatRes - 1)), hi = clamp(i + 1, ivec2(0), ivec2(uSplatRes - 1));\n"
    "  vec4 a = mix(weightsAt(lo), weightsAt(ivec2(hi.x, lo.y)), f.x);\n"
    "  vec4 b = mix(weightsAt(ivec2(lo.x, hi.y)), weightsAt(hi), f.x);\n"
    "  return mix(a, b, f.y);\n"
    "}\n"
    "void main() {\n"
    "  ivec2 c = min(aChunk + ivec2(aCell.xy), ivec2(uRes - 1));\n"
    "  float cx = uSize.x / float(uRes - 1), cz = uSize.z / float(uRes - 1);\n"
    "  vec3 p = uOrigin + vec3(float(c.x) * cx, h(c) - aCell.z * 2.0 * (cx + cz), float(c.y) * cz);\n"
    "  float dx = h(c + ivec2(1, 0)) - h(c - ivec2(1, 0));\n"
    "  float dz = h(c + ivec2(0, 1)) - h(c - ivec2(0, 1));\n"
    "  vec3 n = normalize(vec3(-dx / (2.0 * cx), 1.0, -dz / (2.0 * cz)));\n"
    // A hollow lies lower than the ground two cells round it: it gets less light (a dug crater
    // reads as a hole from the chase view, not only as a disc of earth). Flat ground: no change.
    "  float around = 0.25 * (h(c + ivec2(2, 0)) + h(c - ivec2(2, 0)) + h(c + ivec2(0, 2)) + h(c - ivec2(0, 2)));\n"
    "  float hollow = clamp((around - h(c)) * 4.0, 0.0, 0.7);\n"
    "  float fog = fogAt(p);\n"
    "  vLightFog = vec4(lightAt(n, p) * (1.0 - hollow) * (1.0 - fog), fog);\n"
    "  vec4 w = clamp(splat(vec2(c) / float(uRes - 1)), 0.0, 1.0);\n"
    "  vWeights = w / max(w.r + w.g + w.b + w.a, 1e-4);\n"
    "  vUv = p.xz / uTile;\n"
    "  gl_Position = uViewProj * vec4(p, 1.0);\n"
    "}\n";

// Without the version line: the renderer builds one program per layer count (LAYERS 1..4, how
// the weights are stored) and per layers shaded (SHADE 1..LAYERS: a chunk where the later layers
// have no weight anywhere samples only the first ones), so a pixel never samples a layer that
// cannot show there.
inline const char* kTerrainFsBody = "in vec2 vUv;\nin vec4 vLightFog;\nin vec4 vWeights;\n"
                                    "uniform sampler2D uLayer0;\nuniform sampler2D uLayer1;\n"
                                    "uniform sampler2D uLayer2;\nuniform sampler2D uLayer3;\n"
                                    "uniform vec3 uTint[4];\nuniform vec3 uFogColor;\n"
                                    "out vec4 fragColor;\n"
                                    "void main() {\n"
                                    "  vec4 w = vWeights;\n"
                                    "  vec3 c = vec3(0.0);\n"
                                    "  if (w.r > 0.004) c += w.r * uTint[0] * texture(uLayer0, vUv).rgb;\n"
                                    "#if SHADE > 1\n"
                                    "  if (w.g > 0.004) c += w.g * uTint[1] * texture(uLayer1, vUv).rgb;\n"
                                    "#endif\n"
                                    "#if SHADE > 2\n"
                                    "  if (w.b > 0.004) c += w.b * uTint[2] * texture(uLayer2, vUv).rgb;\n"
                                    "#endif\n"
                                    "#if SHADE > 3\n"
                                    "  if (w.a > 0.004) c += w.a * uTint[3] * texture(uLayer3, vUv).rgb;\n"
                                    "#endif\n"
                                    "  fragColor = vec4(c * vLightFog.rgb + uFogColor * vLightFog.a, 1.0);\n"
                                    "}\n";

inline const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform mat4 uViewProj;
uniform float uPixelsPerUnit;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  gl_PointSize = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.01), 1.0, 256.0);
  vColor = aColor;
}
)";

inline const char* kParticleFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 d = gl_PointCoord * 2.0 - 1.0;
  float r = dot(d, d);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r));
}
)";

inline const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

inline const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex; // the glyph atlas reads as white with its coverage as alpha
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTex, vUv);
}
)";

} // namespace sw::gfx::shaders
