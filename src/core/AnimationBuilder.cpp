// buildAnimation: the cached animation of a name, or one made from a sheet's numbered frames.
#include "core/AnimationBuilder.h"

#include "core/ResourceArchives.h"

#include "cocos2d.h"

#include <map>

USING_NS_CC;

std::string animationFrameStem(const std::string& name, int index) {
    return name + (index < 10 ? "_000" : "_00") + std::to_string(index);
}

std::vector<std::string> animationFrameKeys(const std::string& name, const std::vector<std::string>& keys) {
    // Index the keys by their stem once instead of scanning the whole list for every frame.
    std::map<std::string, std::string> byStem;
    for (const std::string& key : keys) {
        if (key.size() < 4) continue;
        const std::string stem = key.substr(0, key.size() - 4);
        auto found = byStem.find(stem);
        if (found == byStem.end())
            byStem.emplace(stem, key);
        else if (key < found->second)
            found->second = key;
    }
    std::vector<std::string> frames;
    for (int index = 0;; ++index) {
        auto found = byStem.find(animationFrameStem(name, index));
        if (found == byStem.end()) break;
        frames.push_back(found->second);
    }
    return frames;
}

Animation* buildAnimation(std::string name, std::string sheet) {
    AnimationCache* animations = AnimationCache::getInstance();
    if (Animation* cached = animations->getAnimation(name)) return cached;

    Animation* animation = Animation::create();
    const ValueMap list = FileUtils::getInstance()->getValueMapFromFile(resolveFrameListFile(sheet));
    const auto framesEntry = list.find("frames");
    if (framesEntry == list.end()) return animation;

    std::vector<std::string> keys;
    for (const auto& frame : framesEntry->second.asValueMap())
        keys.push_back(frame.first);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const std::string& key : animationFrameKeys(name, keys)) {
        SpriteFrame* frame = frames->getSpriteFrameByName(key);
        if (!frame) {
            // The sheet was not loaded: stop here, as at a gap, rather than keep a hole.
            CCLOG("animation %s: frame %s of %s is not loaded", name.c_str(), key.c_str(), sheet.c_str());
            break;
        }
        animation->addSpriteFrame(frame);
    }
    if (!animation->getFrames().empty()) animations->addAnimation(animation, name);
    return animation;
}
