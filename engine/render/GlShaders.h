#pragma once

// GLSL 3.30 core sources of the GL backend.
namespace engine::glsl {

// Mesh vertex attributes 0-3, instance attributes 4-8 (the model matrix's top three rows, colour, additive
// colour).
// Flat meshes are lit once per face in the vertex stage: every triangle's last (provoking) vertex carries
// its face normal and colour, and the lit colour reaches the fragments as a flat varying, so a fragment
// only fetches its texel (software GL rasterises on the CPU, where per-pixel lighting is the costly part).
// Smooth meshes interpolate their vertex normals and are lit per pixel.
inline constexpr const char* kVersion = "#version 330 core\n";
inline constexpr const char* kSmoothDefine = "#define SMOOTH\n";
inline constexpr const char* kTexturedDefine = "#define TEXTURED\n";
inline constexpr const char* kLitDefine = "#define LIT\n";
// Compiled in eight variants: SMOOTH for meshes with vertex normals (else flat, lit per face), TEXTURED
// for base maps bigger than one texel (a one-texel map is a plain colour, uSolid, and needs no texture
// coordinates), LIT for lit materials. Lighting is a variant rather than a uniform test: software GL
// runs both sides of a branch in its vertex stage, and the unlit variants drop the normal altogether.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModelRow0;
layout(location = 5) in vec4 iModelRow1;
layout(location = 6) in vec4 iModelRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColorAdd;
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#ifdef TEXTURED
out vec2 vUv;
#else
uniform vec4 uSolid;
#endif
#ifdef SMOOTH
out vec3 vNormal;
flat out vec4 vTint;
#elif defined(TEXTURED)
flat out vec4 vTint; // colour x light
#else
flat out vec4 vColor; // the face's final colour
#endif
#if defined(SMOOTH) || defined(TEXTURED)
flat out vec3 vAdd; // added after the texel or the per-pixel light
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(dot(iModelRow0, p), dot(iModelRow1, p), dot(iModelRow2, p), 1.0);
    vec4 tint = iColor * aColor;
#if defined(SMOOTH) || defined(TEXTURED)
    vAdd = iColorAdd.rgb;
#endif
#if defined(LIT) || defined(SMOOTH)
    // The cofactor matrix is the inverse transpose up to scale: normals stay perpendicular under
    // non-uniform scale; the determinant's sign keeps mirrored parts facing out.
    mat3 m = transpose(mat3(iModelRow0.xyz, iModelRow1.xyz, iModelRow2.xyz));
    vec3 c0 = cross(m[1], m[2]);
    vec3 normal = (c0 * aNormal.x + cross(m[2], m[0]) * aNormal.y + cross(m[0], m[1]) * aNormal.z) *
                  sign(dot(m[0], c0));
#endif
#ifdef SMOOTH
    vNormal = normal;
    vTint = tint;
#else
#ifdef LIT
    vec3 n = normalize(normal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 light = ambient + uSunColor * max(dot(n, uToSun), 0.0);
#else
    vec3 light = vec3(1.0);
#endif
#ifdef TEXTURED
    vTint = vec4(tint.rgb * light, tint.a);
#else
    vec4 c = uSolid * tint;
    vColor = vec4(c.rgb * light + iColorAdd.rgb, c.a);
#endif
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
}
)";

inline constexpr const char* kMeshFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uBaseMap;
#elif defined(SMOOTH)
uniform vec4 uSolid;
#endif
#ifdef SMOOTH
in vec3 vNormal;
flat in vec4 vTint;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#elif defined(TEXTURED)
flat in vec4 vTint;
#else
flat in vec4 vColor;
#endif
#if defined(SMOOTH) || defined(TEXTURED)
flat in vec3 vAdd;
#endif
uniform float uOpaque;
out vec4 fragColor;
void main() {
#if defined(SMOOTH)
#ifdef TEXTURED
    vec4 c = texture(uBaseMap, vUv) * vTint;
#else
    vec4 c = uSolid * vTint;
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    c.rgb *= ambient + uSunColor * max(dot(n, uToSun), 0.0);
#endif
    c.rgb += vAdd;
#elif defined(TEXTURED)
    vec4 c = texture(uBaseMap, vUv) * vTint;
    c.rgb += vAdd;
#else
    vec4 c = vColor;
#endif
    c.a = max(c.a, uOpaque);
    fragColor = c;
}
)";

// Flattens each instance onto the ground plane along the sun's direction: the flattening is affine, so
// it is folded into the view-projection once a frame and a vertex costs one matrix more than its
// model matrix. Shadow meshes hold positions only, welded, so a corner is shaded once.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModelRow0;
layout(location = 5) in vec4 iModelRow1;
layout(location = 6) in vec4 iModelRow2;
uniform mat4 uShadowViewProjection;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position =
        uShadowViewProjection * vec4(dot(iModelRow0, p), dot(iModelRow1, p), dot(iModelRow2, p), 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
uniform float uStrength;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, uStrength); }
)";

// One triangle over the screen at the far plane; the view ray is interpolated for the gradient.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec4 fragColor;
void main() {
    float t = normalize(vDirection).y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : mix(uHorizon, uBelow, min(-t * 4.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kLayerVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGreyscale;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vGreyscale;
void main() {
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vGreyscale = aGreyscale;
}
)";

inline constexpr const char* kLayerFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vGreyscale;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(luminance), vGreyscale);
    fragColor = c;
}
)";

} // namespace engine::glsl
