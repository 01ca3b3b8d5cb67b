// The opening scene's figure, its resources and its timeline.
#include "bosses/AnguisStartLolEvent.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/Anguis.h"
#include "core/SharedSheets.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"
#include "world/GameRoom.h"

#include <climits>
#include <cstdio>

// Plays a one-time scripted scene in which a small figure laughs at the heroine and runs away.
// Creation loads the figure and sets up its trigger zone, and the first armed update fades the
// music. startEvent then takes control from the heroine and queues the whole scene as timed
// actions, the last of which calls endEvent to give control back and drop the figure. The flags
// armed, started and done keep each stage from running twice, and only done goes into the progress
// state.
USING_NS_CC;

const char* const AnguisStartLolEvent::kAnimationNames[AnimationCount] = {"anguis_stand", "anguis_turn",
                                                                          "anguis_haha"};
const float AnguisStartLolEvent::kFrameTimes[AnimationCount] = {0.04f, 0.04f, 0.08f};

namespace {
// Tied to startEvent's wait of 0.32 s a frame, which is these 4 rounds times the 0.08 s of
// kFrameTimes[Haha]. Change one and the others must follow, or the laugh is cut short or followed
// by a pause.
constexpr unsigned int kStartLolHahaRounds = 4;
} // namespace

AnguisStartLolEvent* AnguisStartLolEvent::create(ValueMap& data) {
    auto* event = new AnguisStartLolEvent();
    if (!event->initWithData(data)) {
        delete event;
        return nullptr;
    }
    event->autorelease();
    return event;
}

AnguisStartLolEvent::~AnguisStartLolEvent() {
    unloadResources();
}

bool AnguisStartLolEvent::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    init();
    auto found = data.find("EventArea");
    const Rect area = RectFromString(found != data.end() ? found->second.asString() : "");
    Collider* zone = Collider::create(area.size.width, area.size.height, "AnguisStartLol", "AnguisStartLol", this);
    // Set on the flipped figure: the offset's x is mirrored back.
    zone->setOffset(-area.origin.x, area.origin.y);
    setTriggerCollider(zone);
    return true;
}

bool AnguisStartLolEvent::init() {
    setSpriteSheet(false, "anguis" + std::to_string(zDepth), "");
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    armed = true;
    done = false;
    started = false;
    addType("AnguisStartLol");
    setName("AnguisStartLol");
    // Cleared before the call below, because loadResources returns at once while the flag is set.
    resourcesLoaded = false;
    loadResources();
    setFlipX(true);
    return true;
}

void AnguisStartLolEvent::loadResources() {
    // Creation and activate both come here. The flag lets one load through until the next unload,
    // so each take of the shared sheets is matched by one giveBack.
    if (resourcesLoaded) return;
    resourcesLoaded = true;
    SharedSheets::take("anguis.dat", Anguis::kFigureSheets);
    setSprite(Sprite::create());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (int a = 0; a < AnimationCount; ++a) {
        Vector<SpriteFrame*> list;
        // Frames are numbered from 0000 without gaps, as in anguis_turn_0000.png. The first name
        // not in the cache ends the list, so a missing picture also drops the ones after it.
        for (int i = 0;; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_%04d.png", kAnimationNames[a], i);
            SpriteFrame* frame = frames->getSpriteFrameByName(name);
            if (!frame) break;
            list.pushBack(frame);
        }
        // The delay stays 0 here because the speed is passed at play time: playAnimation turns
        // 0.04 s a frame into 25 and 0.08 s into 12.5.
        Animation* animation = Animation::createWithSpriteFrames(list, 0);
        if (a == Stand) animation->setLoops(UINT_MAX);
        if (a == Haha) animation->setLoops(kStartLolHahaRounds);
        addAnimation(animation, kAnimationNames[a]);
    }
    playAnimation(Stand, true);
    // Each load makes a new sprite, and a reload through activate does not pass through init, so
    // the flip is set again here.
    setFlipX(true);
}

void AnguisStartLolEvent::unloadResources() {
    // Reached from the destructor, deactivate, loadState and endEvent, in varying combinations.
    // The flag makes a repeated call do nothing, so the sheets are not given back twice.
    if (!resourcesLoaded) return;
    resourcesLoaded = false;
    stopAnimation();
    removeSprite();
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    // The loop above has given up the references, so the pointers are dropped with them and
    // currentAnimation must not keep one either.
    animations.clear();
    currentAnimation = nullptr;
    // Shared with Anguis and the capture scene: the sheets go only with their last user.
    SharedSheets::giveBack(Anguis::kFigureSheets);
}

// Gives 0 when the animation is not loaded, which would shrink the waits built from it in
// startEvent to nothing.
int AnguisStartLolEvent::frameCount(Animations index) const {
    auto found = animations.find(kAnimationNames[index]);
    return found == animations.end() || !found->second ? 0 : static_cast<int>(found->second->getFrames().size());
}

void AnguisStartLolEvent::playAnimation(Animations index, bool loop) {
    GameObject::playAnimation(kAnimationNames[index], 1.0f / kFrameTimes[index], loop, false);
}

void AnguisStartLolEvent::update(float dt) {
    GameObject::update(dt);
    // started is cleared only by init, so leaving the room and coming back does not fade the music
    // a second time.
    if (!armed || done || started) return;
    if (!player) {
        GameObject* found = ObjectRegistry::findObjectByName("Player");
        player = found ? found->toPlayerObject() : nullptr;
    }
    if (player) player->facing = 1;
    started = true;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMusic(2.5f, 0);
}

void AnguisStartLolEvent::activate() {
    GameObject::activate();
    // Once the scene has played, the figure stays unloaded however often the room is activated.
    if (!done) loadResources();
}

void AnguisStartLolEvent::deactivate() {
    GameObject::deactivate();
    if (!done) unloadResources();
}

void AnguisStartLolEvent::loadState(ValueMap& progress) {
    const ValueMap* entry = loadedStateEntry(progress);
    // With no saved entry the flags keep the values init gave them, and the scene is still to
    // play.
    if (!entry) return;
    auto found = entry->find("Done");
    done = found != entry->end() && found->second.asBool();
    armed = !done;
    if (done) unloadResources();
}

void AnguisStartLolEvent::saveState(ValueMap& progress) {
    // done becomes true only at the end of the scene, so a save made halfway through stores false
    // and loading it arms the scene again.
    savedStateEntry(progress)["Done"] = Value(done);
}

void AnguisStartLolEvent::startEvent() {
    if (!armed || done) return;
    // Cleared before anything else, since heroineStands can call again while the scene runs and
    // would queue a second one.
    armed = false;
    if (!player) {
        GameObject* found = ObjectRegistry::findObjectByName("Player");
        player = found ? found->toPlayerObject() : nullptr;
    }
    if (player) {
        player->onEnter();
        player->stop();
        if (player->triggerCollider) player->triggerCollider->setEnabled(false);
        player->controllable = false;
        player->inCutscene = true;
        player->cancelWalkTo();
        player->playAnimationNamed("player_marche", 20, true);
        // The callback holds the heroine's own pointer, so it does not read this event's player
        // field when it fires.
        PlayerObject* heroine = player;
        // She stops at 3.5 s (0.5 s wait and 3 s walk), half a second before the figure's first
        // laugh at 4 s.
        GameRoom::runOnVisitor(player,
                               Sequence::create(DelayTime::create(0.5f), MoveBy::create(3.0f, Vec2(100, 0)),
                                                CallFunc::create([heroine] {
                                                    heroine->playAnimationNamed("player_stand", 20, true);
                                                }),
                                                nullptr));
    }
    // cocos2d starts an action paused on a node that is not running, so the event is made to run
    // before its sequence is queued.
    onEnter();
    // Wraps the change of animation in an action, so it happens when the sequence gets there and
    // not while it is being built.
    const auto anim = [this](Animations index, bool loop) {
        return CallFunc::create([this, index, loop] { playAnimation(index, loop); });
    };
    const auto laugh = [](float volume) {
        return CallFunc::create([volume] {
            SoundEngine* sound = SoundEngine::getInstance();
            if (!sound) return;
            if (volume < 1.0f)
                sound->playEffectWithVolume(AudioStrut::anguis_lol, volume);
            else
                sound->playEffect(AudioStrut::anguis_lol);
        });
    };
    // Both frameCount calls are made while the sequence is built, so the resources must be loaded
    // by now. With 10 frames each, the laugh would be given 3.2 s and the turn 0.4 s.
    runAction(Sequence::create(DelayTime::create(4.0f), laugh(1.0f), anim(Haha, false),
                               DelayTime::create(static_cast<float>(frameCount(Haha)) * 0.32f), anim(Stand, true),
                               DelayTime::create(0.5f), anim(Turn, false),
                               DelayTime::create(static_cast<float>(frameCount(Turn)) * 0.04f),
                               CallFunc::create([this] {
                                   // The turn animation ends facing the other way, so the flip is
                                   // dropped in the same step as Stand returns; apart, the figure
                                   // would show the wrong side for a moment.
                                   setFlipX(false);
                                   playAnimation(Stand, true);
                               }),
                               SmoothyMove::create(1.5f, Vec2(490, 0)), laugh(0.4f), DelayTime::create(1.5f),
                               CallFunc::create([this] { endEvent(); }), nullptr));
}

void AnguisStartLolEvent::endEvent() {
    if (player) {
        if (player->triggerCollider) player->triggerCollider->setEnabled(true);
        player->controllable = true;
        player->inCutscene = false;
    }
    unloadResources();
    // From here on activate no longer reloads the figure and startEvent refuses to run.
    done = true;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeInMusic(3.5f, 1.0f);
}
