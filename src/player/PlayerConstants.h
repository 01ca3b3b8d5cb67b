// Names and numbers the heroine's source files share: her sheets, action tags and the items she
// reads. (She plays her sounds through playSound, audio/SoundEngine.h.)
#pragma once

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"

namespace PlayerConstants {

constexpr const char* kSheet = "playerSpriteSheet";
constexpr const char* kFxSheet = "fxsSpriteSheet";
constexpr int kGlowTag = 234;
// The delayed end of a dash swing.
constexpr int kDashEndTag = 5454;
constexpr float kFrame = 1.0f / 60.0f;

// Item (category, index) pairs she reads.

} // namespace PlayerConstants
