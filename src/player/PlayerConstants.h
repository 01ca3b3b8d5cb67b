// Names and numbers the heroine's source files share: her sheets, action tags, sound ids and the
// items she reads.
#pragma once

#include "audio/SoundEngine.h"

#include <functional>

namespace PlayerConstants {

constexpr const char* kSheet = "playerSpriteSheet";
constexpr const char* kFxSheet = "fxsSpriteSheet";
constexpr int kGlowTag = 234;
// The delayed end of a dash swing.
constexpr int kDashEndTag = 5454;
constexpr float kFrame = 1.0f / 60.0f;

// Sound effect ids of the game's effect table.
constexpr int kSoundFallImpact = 7;
constexpr int kSoundJump = 8;
constexpr int kSoundDoubleJump = 9;
constexpr int kSoundRodeo = 25;

// Item (category, index) pairs she reads.
constexpr int kSkillDoubleJump = 1;
constexpr int kSkillWallJump = 3;

// Hears every sound the heroine asks for before it goes to the sound engine; tests listen here,
// the game leaves it empty.
inline std::function<void(int)> soundListener;

inline void playSound(int id) {
    if (soundListener) soundListener(id);
    SoundEngine::getInstance()->playEffect(id);
}

} // namespace PlayerConstants
