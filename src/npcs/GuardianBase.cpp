// The guardians' shared sheet loader, look-ups and speech helpers.
#include "npcs/GuardianBase.h"

#include "audio/SoundEngine.h"
#include "core/ResourceArchives.h"
#include "core/SteamManager.h"
#include "npcs/TalkingCharacter.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"
#include "world/ObjectRegistry.h"

#include <cmath>
#include <cstdio>

// Supplies the plumbing a guardian's own class builds on: turning a sheet description into
// animations and back, finding the heroine and the talk point, and wrapping speech, sound and save
// access. Set-up runs from readCommon into the derived class's init, which is expected to call
// initCommon. From then on the derived class drives everything, polling findTalkPoint and
// playerNearTalkPoint. A null player or a missing sound or Steam service turns the matching helper
// into a no-op.
USING_NS_CC;

const Vec2 GuardianBase::kNoTalkPoint(-99999, -99999);

std::string GuardianBase::frameFile(const std::string& animation, int index) {
    char digits[16];
    // Index 3 gives "_0003.png"; 16 bytes hold even the largest positive int with its terminator.
    std::snprintf(digits, sizeof digits, "_%04d.png", index);
    return animation + digits;
}

void GuardianBase::loadSheet() {
    Sprite* body = Sprite::create();
    for (const SheetAnimation& a : sheet.animations) {
        Vector<SpriteFrame*> frames;
        for (int i = 0; i < a.frames; ++i) {
            Sprite* picture = createSpriteFromArchive(sheet.archive, frameFile(a.name, i));
            if (!picture || !picture->getSpriteFrame()) {
                CCLOG("%s: no picture %s in %s", getName().c_str(), frameFile(a.name, i).c_str(), sheet.archive);
                // A missing picture only shortens its animation; one left with no frames at all is
                // not registered.
                continue;
            }
            if (picture->getTexture()) picture->getTexture()->setAliasTexParameters();
            frames.pushBack(picture->getSpriteFrame());
        }
        if (frames.empty()) continue;
        // The delay per unit is left at 0 here; the pace is given when the animation is played.
        Animation* animation = Animation::createWithSpriteFrames(frames, 0, 1);
        addAnimation(animation, a.name);
    }
    // Its size is the stand's from the start: the heights and coasts are measured on it.
    if (!sheet.animations.empty()) {
        auto stand = animations.find(sheet.animations[0].name);
        if (stand != animations.end() && stand->second && !stand->second->getFrames().empty())
            body->setSpriteFrame(stand->second->getFrames().front()->getSpriteFrame());
    }
    setSprite(body);
    if (!sheet.animations.empty()) playAnimation(sheet.animations[0].name, 1.0f / sheet.standFrameTime, true, false);
}

void GuardianBase::unloadSheet() {
    stopAnimation();
    // Running actions are stopped before the animations they may be using are released.
    if (sprite) sprite->cleanup();
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    removeSprite();
    for (const SheetAnimation& a : sheet.animations)
        for (int i = 0; i < a.frames; ++i)
            Director::getInstance()->getTextureCache()->removeTextureForKey(frameFile(a.name, i));
}

bool GuardianBase::readCommon(ValueMap& data) {
    GameObject::initWithData(data);
    // A virtual call: the derived init runs here and may reset fields, so sentences, and anything
    // the derived class reads itself, must be filled in afterwards.
    init();
    sentences = TalkingCharacter::readStrings(data, "Sentences");
    return true;
}

void GuardianBase::initCommon() {
    inBatch = false;
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    // Stays null when no object named "Player" is registered; the helpers here check for that.
    player = found ? found->toPlayerObject() : nullptr;
    addType("Guardian");
    setName("Guardian");
    loadSheet();
    onEnter();
}

bool GuardianBase::findTalkPoint() {
    if (GameObject* point = ObjectRegistry::findObjectById(talkPointId)) {
        talkPoint = point->getPosition();
        return true;
    }
    logSilentOnce("no talk point object " + std::to_string(talkPointId));
    return false;
}

// One flag covers all reasons: after the first message, a different cause is not logged either.
void GuardianBase::logSilentOnce(const std::string& why) {
    if (silenceLogged) return;
    silenceLogged = true;
    CCLOG("%s %d: %s; it stays silent", getName().c_str(), id, why.c_str());
}

bool GuardianBase::playerNearTalkPoint() const {
    if (!player || !player->collider || !hasTalkPoint()) return false;
    // Both limits are exclusive: with the talk point at x 200, she is near at 279 but not at 280.
    if (std::fabs(player->getPositionX() - talkPoint.x) >= 80) return false;
    // Measured from the bottom of her collider, so the height of her body does not matter.
    const float feet = player->collider->getRect().getMinY() - talkPoint.y;
    return feet > -50 && feet < 50;
}

// On failure out is left untouched, so the result must be checked before using it.
bool GuardianBase::sentenceAt(int index, std::string& out) {
    if (index < 0 || size_t(index) >= sentences.size()) {
        logSilentOnce("no sentence " + std::to_string(index));
        return false;
    }
    out = sentences[size_t(index)];
    return true;
}

bool GuardianBase::showSentence(const std::string& sentence, const std::function<void()>& onDone) {
    // The bubble sits 48 px above the talk point, not above the guardian. Subtitles are up to the
    // caller, as in Guardian::startTalk.
    if (!Musicom::showSpeech(sentence, talkPoint + Vec2(0, 48), onDone)) return false;
    return true;
}

void GuardianBase::closeSpeech() {
    Musicom::hideSubtitles();
    Musicom::hideSpeech();
}

void GuardianBase::playSound(int id) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(id);
}

void GuardianBase::unlockAchievement(const char* name) {
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement(name);
}

void GuardianBase::unlockPlayer() {
    if (player) player->unlockControls();
}

void GuardianBase::writeDone(ValueMap& progress, const char* key, bool value) const {
    savedStateEntry(progress)[key] = value;
}

bool GuardianBase::readFlag(const ValueMap& progress, const char* key, bool fallback, bool* hadEntry) const {
    const ValueMap* entry = loadedStateEntry(progress);
    // Lets the caller tell "nothing saved" from a saved false; Guardian::loadState relies on it to
    // leave its state alone.
    if (hadEntry) *hadEntry = entry != nullptr;
    if (!entry) return fallback;
    auto found = entry->find(key);
    return found != entry->end() ? found->second.asBool() : false;
}
