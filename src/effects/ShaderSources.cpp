// The game's GLSL 1.20 program texts.
#include "effects/ShaderSources.h"

#include "cocos2d.h"

USING_NS_CC;

namespace ShaderSources {

// The picture is treated as a patch of a sphere (radius 2) seen from a distance of 2 screen heights:
// a point is pushed outward by how far it lies from the centre, then the whole picture is shrunk
// back so that its corners meet the screen's corners. Each output row is lit by the two nearest
// scanlines of the "screenSize" grid, whose beams widen with brightness; a four-tap windowed-sinc
// filter smooths each line horizontally. Colours are mixed in linear light (tube gamma 2.4) and
// written for a monitor of gamma 2.2.
const char* const crtFragment = R"(#version 120
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec2 screenSize;

const float kTubeGamma = 2.4;
const float kMonitorGamma = 2.2;
const vec2 kAspect = vec2(1.0, 0.75);
const float kDistance = 2.0;
const float kRadius = 2.0;
const float kCornerSize = 0.03;
const float kCornerSmooth = 80.0;
const float kPi = 3.14159265;

// How much further out a point at squared distance r2 from the centre is shown.
float bulge(float r2) {
    return 1.0 + r2 * kDistance / (kRadius * kRadius * 4.0);
}

vec2 bend(vec2 uv) {
    vec2 centred = (uv - 0.5) * kAspect;
    vec2 corner = 0.5 * kAspect;
    vec2 pushed = centred * bulge(dot(centred, centred)) / bulge(dot(corner, corner));
    return pushed / kAspect + 0.5;
}

// Rounds the picture's corners, with a soft rim.
float cornerMask(vec2 uv) {
    vec2 fromEdge = min(uv, 1.0 - uv) * kAspect;
    float outside = length(max(vec2(kCornerSize) - fromEdge, 0.0));
    return clamp((kCornerSize - outside) * kCornerSmooth, 0.0, 1.0);
}

vec3 linearAt(vec2 uv) {
    return pow(max(texture2D(CC_Texture0, uv).rgb, vec3(0.0)), vec3(kTubeGamma));
}

float sinc(float x) {
    x = max(abs(x) * kPi, 1e-4);
    return sin(x) / x;
}

// One scanline (row index `row` of the grid) at horizontal grid position x.
vec3 scanline(float row, float x, vec2 texel) {
    float left = floor(x - 0.5) + 0.5;
    float f = x - left;
    vec4 taps = vec4(1.0 + f, f, 1.0 - f, 2.0 - f);
    vec4 w = vec4(sinc(taps.x) * sinc(taps.x * 0.5), sinc(taps.y) * sinc(taps.y * 0.5),
                  sinc(taps.z) * sinc(taps.z * 0.5), sinc(taps.w) * sinc(taps.w * 0.5));
    w /= dot(w, vec4(1.0));
    float v = (row + 0.5) * texel.y;
    return w.x * linearAt(vec2((left - 1.0) * texel.x, v)) + w.y * linearAt(vec2(left * texel.x, v)) +
           w.z * linearAt(vec2((left + 1.0) * texel.x, v)) + w.w * linearAt(vec2((left + 2.0) * texel.x, v));
}

// The share of a beam of colour c that reaches a point `d` lines from its centre.
vec3 beam(float d, vec3 c) {
    vec3 width = 2.0 + 2.0 * pow(c, vec3(4.0));
    vec3 spread = vec3(abs(d) / 0.3) * inversesqrt(0.5 * width);
    return 1.4 * exp(-pow(spread, width)) / (0.6 + 0.2 * width);
}

void main() {
    vec2 uv = bend(v_texCoord);
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    vec2 texel = 1.0 / screenSize;
    vec2 grid = uv * screenSize;
    float row = floor(grid.y - 0.5);
    float d = grid.y - 0.5 - row;
    vec3 near = scanline(row, grid.x, texel);
    vec3 next = scanline(row + 1.0, grid.x, texel);

    // Three samples across the output pixel's height, so thin lines do not shimmer.
    float sub = 1.0 / 3.0 * fwidth(grid.y);
    vec3 lit = (beam(d - sub, near) + beam(d, near) + beam(d + sub, near)) / 3.0 * near +
               (beam(1.0 - d + sub, next) + beam(1.0 - d, next) + beam(1.0 - d - sub, next)) / 3.0 * next;

    lit *= cornerMask(uv) * v_fragmentColor.rgb;
    gl_FragColor = vec4(pow(max(lit, vec3(0.0)), vec3(1.0 / kMonitorGamma)), 1.0);
}
)";

// p is the window position as a share of "screenSize". The outer tenth of the screen brightens
// linearly toward the edges; the bright band bends round the corners on circles of radius 0.1
// centred 0.2 in from both edges.
const char* const bordersFragment = R"(#version 120
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec2 screenSize;

float borderRatio(vec2 p) {
    const float band = 0.1;
    const float inner = 0.2;
    const float round = 0.1;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 0.1;
    bool wideX = p.x >= band && p.x <= 1.0 - band;
    bool wideY = p.y >= band && p.y <= 1.0 - band;
    bool narrowX = p.x >= inner && p.x <= 1.0 - inner;
    bool narrowY = p.y >= inner && p.y <= 1.0 - inner;
    if ((wideX && narrowY) || (narrowX && wideY)) return 0.0;
    vec2 centre = vec2(p.x < 0.5 ? inner : 1.0 - inner, p.y < 0.5 ? inner : 1.0 - inner);
    float fromCentre = distance(p, centre);
    if (fromCentre <= round) return 0.0;
    if (!narrowX && !narrowY) return (fromCentre - round) / round;
    float toEdge = min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
    return 1.0 - toEdge / band;
}

void main() {
    float ratio = borderRatio(gl_FragCoord.xy / screenSize);
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    // Pictures are premultiplied: the light is added in proportion to the texel's cover, so that
    // the clear parts of a picture stay clear instead of lighting up as a pale box.
    gl_FragColor = (texel + vec4(vec3(0.25 * ratio) * texel.a, 0.0)) * v_fragmentColor;
}
)";

const char* const grayscaleFragment = R"(#version 120
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

GLProgram* grayscaleProgram() {
    static const char* const kKey = "Grayscale";
    GLProgramCache* cache = GLProgramCache::getInstance();
    if (GLProgram* kept = cache->getGLProgram(kKey)) return kept;
    GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureColor_vert, grayscaleFragment);
    if (program) cache->addGLProgram(program, kKey);
    return program;
}

} // namespace ShaderSources
