// Colour constants and conversions.
#include "base/Types.h"

namespace cocos2d {

namespace {
GLubyte toByte(float f) { return static_cast<GLubyte>(f <= 0.0f ? 0 : f >= 1.0f ? 255 : f * 255.0f + 0.5f); }
} // namespace

// Alpha is dropped, not multiplied into the channels.
Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

const Color3B Color3B::WHITE(255, 255, 255), Color3B::YELLOW(255, 255, 0), Color3B::BLUE(0, 0, 255),
    Color3B::GREEN(0, 255, 0), Color3B::RED(255, 0, 0), Color3B::MAGENTA(255, 0, 255), Color3B::BLACK(0, 0, 0),
    Color3B::ORANGE(255, 127, 0), Color3B::GRAY(166, 166, 166);
const Color4B Color4B::WHITE(255, 255, 255, 255), Color4B::YELLOW(255, 255, 0, 255), Color4B::BLUE(0, 0, 255, 255),
    Color4B::GREEN(0, 255, 0, 255), Color4B::RED(255, 0, 0, 255), Color4B::MAGENTA(255, 0, 255, 255),
    Color4B::BLACK(0, 0, 0, 255), Color4B::ORANGE(255, 127, 0, 255), Color4B::GRAY(166, 166, 166, 255);
// Converted to bytes, 0.65 gives 166, the same as the byte GRAY, while 0.5 gives 128, one above
// the 127 of the byte ORANGE.
const Color4F Color4F::WHITE(1, 1, 1, 1), Color4F::YELLOW(1, 1, 0, 1), Color4F::BLUE(0, 0, 1, 1),
    Color4F::GREEN(0, 1, 0, 1), Color4F::RED(1, 0, 0, 1), Color4F::MAGENTA(1, 0, 1, 1), Color4F::BLACK(0, 0, 0, 1),
    Color4F::ORANGE(1, 0.5f, 0, 1), Color4F::GRAY(0.65f, 0.65f, 0.65f, 1);

// The source replaces what is already drawn, whatever its alpha.
const BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
// For colours not yet multiplied by their alpha; the blend does that multiplication.
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
// Keeps the destination whole and adds to it, so overlapping draws only get brighter.
const BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};

} // namespace cocos2d
