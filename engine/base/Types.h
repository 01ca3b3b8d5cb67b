// Colours and blend functions.
#pragma once

#include <cstdint>

namespace cocos2d {

// Defines colours as three bytes, four bytes or four floats, and the factor pair used for
// blending. Conversions between the colour types are explicit, because they may lose alpha or
// precision. Byte channels map to floats by dividing by 255, and going back clamps and rounds.
typedef unsigned char GLubyte;
typedef unsigned int GLenum;

// Declared early because Color3B's constructors refer to both types before they are defined.
struct Color4B;
struct Color4F;

struct Color3B {
    GLubyte r = 0, g = 0, b = 0;
    constexpr Color3B() = default;
    constexpr Color3B(GLubyte rr, GLubyte gg, GLubyte bb) : r(rr), g(gg), b(bb) {}
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4B {
    // The default is fully transparent black, unlike the BLACK constant, whose alpha is 255.
    GLubyte r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(GLubyte rr, GLubyte gg, GLubyte bb, GLubyte aa) : r(rr), g(gg), b(bb), a(aa) {}
    // A colour without alpha becomes opaque unless told otherwise.
    explicit Color4B(const Color3B& c, GLubyte aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // 255 maps to exactly 1.0. The alpha argument is already a float in the 0 to 1 scale and is
    // not divided.
    explicit Color4F(const Color3B& c, float aa = 1.0f) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Compares floats exactly: a byte channel of 128 becomes about 0.50196, which does not equal
    // 0.5.
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
    static const Color4F WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// OpenGL blend factors, spelled out so game code need not include GL headers.
namespace blend {
// A blend adds source times the src factor to destination times the dst factor; ZERO drops a side
// and ONE takes it unchanged.
constexpr GLenum ZERO = 0;
constexpr GLenum ONE = 1;
constexpr GLenum SRC_COLOR = 0x0300;
constexpr GLenum ONE_MINUS_SRC_COLOR = 0x0301;
constexpr GLenum SRC_ALPHA = 0x0302;
constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GLenum DST_ALPHA = 0x0304;
constexpr GLenum ONE_MINUS_DST_ALPHA = 0x0305;
constexpr GLenum DST_COLOR = 0x0306;
constexpr GLenum ONE_MINUS_DST_COLOR = 0x0307;
} // namespace blend

// The default pair equals ALPHA_PREMULTIPLIED, so it expects colour channels already multiplied by
// alpha. With alpha 0.25, three quarters of the destination shows through.
struct BlendFunc {
    GLenum src = blend::ONE;
    GLenum dst = blend::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

} // namespace cocos2d
