// The animation cache.
#include "2d/AnimationCache.h"

#include "2d/Animation.h"

namespace cocos2d {

namespace {
// Keeps one process-wide map from names to animations, built by the first getInstance call. Every
// caller shares it until destroyInstance, which makes pointers obtained earlier invalid.
AnimationCache* g_instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_instance) g_instance = new AnimationCache();
    return g_instance;
}

void AnimationCache::destroyInstance() {
    delete g_instance;
    // Cleared so that the next getInstance builds an empty cache instead of returning the deleted
    // one.
    g_instance = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    CC_GUARD(animation, , "AnimationCache::addAnimation: the animation %s is null", name.c_str());
    _animations.insert(name, animation);
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    return _animations.at(name);
}

} // namespace cocos2d
