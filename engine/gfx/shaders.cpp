/*
 * Holds the GLSL ES 3.00 sources for the lit scene, the sky, the effects and the 2D overlay as
 * string constants, plus a helper that makes a variant of a source by inserting a #define. The two
 * scene vertex shaders feed the same fragment shader, so their outputs have to stay alike. GENTLE
 * must be defined in both stages or in neither: a fragment stage that reads vNormal does not link
 * with a vertex stage that never declares it. Attribute locations and uniform names are a contract
 * with the code that fills buffers and sets uniforms.
 */
#include "engine/gfx/shaders.h"

#include <cstring>

namespace pel::shaders {

// GLSL ES accepts #version 300 es only on the very first line, so the define goes in right after
// that line instead of in front of the source. With kSceneFragment and "GENTLE" the result starts
// "#version 300 es", "#define GENTLE", "precision highp float;". From there on, line numbers in a
// compile log are one higher than in the literal. The name is pasted as given, and source must not
// be null.
std::string WithDefine(const char* source, const char* name) {
  const char* lineEnd = std::strchr(source, '\n');
  // With no line break there is no place after the first line, so the source comes back without
  // the define.
  if (!lineEnd) return source;
  std::string out(source, lineEnd + 1);
  out += "#define ";
  out += name;
  out += "\n";
  // If the line break was the last character, this points at the terminating zero and appends
  // nothing.
  out += lineEnd + 1;
  return out;
}

// --- lit scene geometry --------------------------------------------------------
// A face's colour, emission and shading are flat: GL ES 3 and WebGL 2 take them
// from its last corner, and the batcher ends every face on a corner of its own
// look (its other corners are shared by place). The normal is interpolated for
// gentle shading only; a flat face finds its own from the surface. Built twice:
// with GENTLE defined for draws that hold gentle faces, and without it (one
// interpolated vector less, no gentle branch) for the rest, which a CPU
// renderer sets up and shades noticeably faster.
//
// Vertices already in world space: the static batch and the glass.
const char* const kSceneWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
#ifdef GENTLE
out vec3 vNormal;
#endif
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
  vWorld = aPosition;
#ifdef GENTLE
  vNormal = aNormal.xyz;
#endif
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Each vertex is placed by its part's world matrix, three rows of a float
// texture (kPartsPerRow parts to a texture row); part 0 is the identity.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmission;
layout(location = 4) in uint aPart;
uniform mat4 uViewProj;
uniform highp sampler2D uParts;
out vec3 vWorld;
#ifdef GENTLE
out vec3 vNormal;
#endif
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
  int part = int(aPart);
  ivec2 at = ivec2((part % 256) * 3, part / 256);
  vec4 r0 = texelFetch(uParts, at, 0);
  vec4 r1 = texelFetch(uParts, at + ivec2(1, 0), 0);
  vec4 r2 = texelFetch(uParts, at + ivec2(2, 0), 0);
  vec4 p = vec4(aPosition, 1.0);
  vWorld = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
#ifdef GENTLE
  // Normals go through the cofactors of the 3x3 (the inverse transpose up to
  // the determinant, whose sign keeps a mirrored part's normals outwards).
  vec3 c0 = vec3(r0.x, r1.x, r2.x), c1 = vec3(r0.y, r1.y, r2.y), c2 = vec3(r0.z, r1.z, r2.z);
  vec3 k0 = cross(c1, c2), k1 = cross(c2, c0), k2 = cross(c0, c1);
  vec3 n = mat3(k0, k1, k2) * aNormal.xyz;
  vNormal = dot(c0, k0) < 0.0 ? -n : n;
#endif
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// The shading code travels as a normalised byte in the emission's alpha; scaling by 255 and
// rounding recovers it. Code 2 skips lighting, 1 is gentle, 3 is turned over, and others are flat;
// without GENTLE, code 1 is lit as flat too. Gentle light wraps round: at a right angle to the sun
// it gives 0.5 squared, 0.25, where flat gives 0. Emission is added after lighting but before fog,
// so glowing faces fade as well. With a fog range of 20 to 60, distance 30 gives f = 0.25 and a
// fog share of about 0.16. The 0.001 floor avoids dividing by zero when both ends are equal.
const char* const kSceneFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
#ifdef GENTLE
in vec3 vNormal;
#endif
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  int shade = int(vEmission.a * 255.0 + 0.5);
  vec3 lit = vColor.rgb;
  if (shade != 2) {
    vec3 n;
    float diffuse;
#ifdef GENTLE
    if (shade != 1) {
#else
    {
#endif
      // The face's own normal, on the side it is seen from (a face's front is
      // its outside), or on the other one for a face turned over (shade 3).
      n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
      if (gl_FrontFacing == (shade == 3)) n = -n;
      diffuse = max(dot(n, uToSun), 0.0);
    }
#ifdef GENTLE
    else {
      n = normalize(vNormal);
      float w = dot(n, uToSun) * 0.5 + 0.5;
      diffuse = w * w;
    }
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    lit = vColor.rgb * (ambient + uSunColor * diffuse);
  }
  lit += vEmission.rgb;
  float f = clamp((distance(vWorld, uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, f * f * (3.0 - 2.0 * f)), vColor.a);
}
)";

// --- sky: one triangle over the screen, coloured by the view ray's elevation ------
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The ray is normalised per pixel because interpolation does not keep its length, and e is then
// the sine of the elevation. At e = 0.125 the mix is sqrt(0.25), already half zenith; below the
// horizon uBelow is reached at e = -1/6, about ten degrees down. Both branches give uHorizon at e
// = 0, so no seam shows.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec4 fragColor;
void main() {
  float e = normalize(vRay).y;
  // A narrow haze at the horizon, the zenith colour from about thirty degrees up.
  vec3 c = e >= 0.0 ? mix(uHorizon, uZenith, sqrt(clamp(e * 2.0, 0.0, 1.0)))
                    : mix(uHorizon, uBelow, clamp(-e * 6.0, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

// --- effects: sprites, ribbons, particles, contact shadows ------------------------
const char* const kFxVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams * 255.0;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kFxFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uTexture;
uniform bool uTextureIsAlpha;
uniform sampler2D uDepth;
uniform bool uSoft;
uniform vec2 uViewport;
uniform vec2 uClip;
out vec4 fragColor;
float ViewDepth(float d) {
  float z = d * 2.0 - 1.0;
  return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}
void main() {
  int shape = int(vParams.x + 0.5);
  float param = vParams.y / 255.0;
  vec4 c = vColor;
  float r = length(vUv * 2.0 - 1.0);
  if (shape == 1) {
    vec4 t = texture(uTexture, vUv);
    c *= uTextureIsAlpha ? vec4(1.0, 1.0, 1.0, t.r) : t;
  } else if (shape == 2) {
    c.a *= clamp(1.0 - r * r, 0.0, 1.0);
  } else if (shape == 3) {
    float aa = fwidth(r) * 1.5;
    float inner = 1.0 - max(param, 0.02);
    c.a *= smoothstep(inner - aa, inner, r) * (1.0 - smoothstep(1.0 - aa, 1.0, r));
  } else if (shape == 5) {
    vec2 q = vUv * 2.0 - 1.0;
    float d = min(abs(q.x - q.y), abs(q.x + q.y)) * 0.7071;
    float aa = fwidth(d) * 1.5;
    float halfWidth = max(param, 0.02) * 0.5;
    float edge = max(abs(q.x), abs(q.y));
    c.a *= (1.0 - smoothstep(halfWidth - aa, halfWidth, d)) * (1.0 - smoothstep(1.0 - aa, 1.0, edge));
  } else if (shape == 4) {
    // Dark close to the object, fading out towards the rim.
    float k = param * (1.0 - smoothstep(0.35, 1.0, r));
    fragColor = vec4(mix(vec3(1.0), c.rgb, k), 1.0);
    return;
  }
  if (uSoft && vParams.z > 0.5) {
    float scene = ViewDepth(texture(uDepth, gl_FragCoord.xy / uViewport).r);
    float self = ViewDepth(gl_FragCoord.z);
    c.a *= clamp((scene - self) * 2.0, 0.0, 1.0);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// --- the 2D overlay ------------------------------------------------------------
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aLocalHalf;
layout(location = 3) in vec2 aRadiusMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
out vec2 vRadiusMode;
void main() {
  vUv = aPosUv.zw;
  vColor = aColor;
  vLocalHalf = aLocalHalf;
  vRadiusMode = aRadiusMode;
  gl_Position = vec4(aPosUv.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 1 samples a texture, mode 2 reads a distance field whose outline lies at 0.5, and others
// keep the plain colour. The floor on w keeps the two smoothstep edges apart where the field is
// constant, as equal edges are undefined. A positive radius then cuts a rounded box from the
// offset to its centre (xy) and its half size (zw). With half size 50 by 20 and radius 8, the
// point (50, 0) has dist 0 and half coverage, while the corner (50, 20) has about 3.3 and
// vanishes.
const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocalHalf;
in vec2 vRadiusMode;
uniform sampler2D uTexture;
uniform bool uTextureIsAlpha;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  int mode = int(vRadiusMode.y + 0.5);
  if (mode == 1) {
    vec4 t = texture(uTexture, vUv);
    c *= uTextureIsAlpha ? vec4(1.0, 1.0, 1.0, t.r) : t;
  } else if (mode == 2) {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.001);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  }
  float radius = vRadiusMode.x;
  if (radius > 0.0) {
    vec2 q = abs(vLocalHalf.xy) - vLocalHalf.zw + radius;
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace pel::shaders
