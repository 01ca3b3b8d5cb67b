// Animations by name, kept for the whole run (or until removed).
#pragma once

#include "base/Map.h"

#include <string>

namespace cocos2d {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    // Null when no animation has that name.
    Animation* getAnimation(const std::string& name) const;

private:
    AnimationCache() = default;

    Map<std::string, Animation*> _animations;
};

} // namespace cocos2d
