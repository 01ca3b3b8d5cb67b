// The capture scene's figure, its resources and its timeline.
#include "events/KillPlimboEvent.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/Anguis.h"
#include "core/ItemKinds.h"
#include "effects/SmoothyMove.h"
#include "core/SharedSheets.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "ui/Inventory.h"
#include "world/ObjectRegistry.h"

#include <climits>
#include <cstdio>

// Builds the capture figure on demand and runs its scene once, as a single action sequence. The
// sheets, the sprite and the animations are loaded only while the green egg is held, and
// resourcesLoaded pairs one take of the sheets with one give-back. update() and activate() load,
// while deactivate() and finish() unload. trigger() clears armed when the scene starts, finish()
// sets done when it ends, and done is what the save keeps.
USING_NS_CC;

namespace {

struct FigureAnimation {
    const char* name;
    float frameTime;
};
// The enum below indexes this table, so the two must keep the same order.
const FigureAnimation kAnguisAnimations[] = {
    {"anguis_stand", 0.04f}, {"anguis_turn", 0.04f}, {"anguis_magic", 0.04f}, {"anguis_haha", 0.08f}};
enum { Stand = 0, Turn = 1, Magic = 2, Haha = 3 };
// trigger() has this built into its 0.32 s per laugh frame (4 rounds of 0.08 s); change both
// together.
constexpr unsigned int kCaptureHahaRounds = 4;
constexpr int kEggGreen = 1;

void playAtVolume(int id, float volume = 1.0f) {
    SoundEngine* sound = SoundEngine::getInstance();
    if (!sound) return;
    if (volume < 1.0f)
        sound->playEffectWithVolume(id, volume);
    else
        sound->playEffect(id);
}

} // namespace

KillPlimboEvent* KillPlimboEvent::create(ValueMap& data) {
    auto* event = new KillPlimboEvent();
    if (!event->initWithData(data)) {
        delete event;
        return nullptr;
    }
    event->autorelease();
    return event;
}

bool KillPlimboEvent::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    init();
    const Rect area = RectFromString(data["EventArea"].asString());
    Collider* zone = Collider::create(area.size.width, area.size.height, "KillPlimbo", "KillPlimbo", this);
    zone->setOffset(-area.origin.x, area.origin.y);
    setTriggerCollider(zone);
    syncPosition();
    return true;
}

bool KillPlimboEvent::init() {
    findActors();
    armed = true;
    done = false;
    resourcesLoaded = false;
    setName("KillPlimbo");
    addType("KillPlimbo");
    setSpriteSheet(false, "anguis" + std::to_string(zDepth), "");
    loadResources();
    // loadResources() returns early without the egg, so the flip is set here as well.
    setFlipX(true);
    return true;
}

// Looks up only what is still null, so trigger() can call it again for an actor that was not
// registered when init() ran.
void KillPlimboEvent::findActors() {
    if (!player) {
        GameObject* found = ObjectRegistry::findObjectByName("Player");
        player = found ? found->toPlayerObject() : nullptr;
    }
    if (!companion) companion = dynamic_cast<Plimbo*>(ObjectRegistry::findObjectByName("Plimbo"));
}

bool KillPlimboEvent::holdsGreenEgg() { return Inventory::getItemCount(ItemEgg, kEggGreen) >= 1; }

// Called every frame by update(): it does nothing once loaded or while the egg is missing.
void KillPlimboEvent::loadResources() {
    if (resourcesLoaded || !holdsGreenEgg()) return;
    resourcesLoaded = true;
    SharedSheets::take("anguis.dat", Anguis::kFigureSheets);
    setSprite(Sprite::create());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const FigureAnimation& entry : kAnguisAnimations) {
        Vector<SpriteFrame*> list;
        // Frames are numbered from 0000 and the first missing name ends the list, so a gap in the
        // numbers cuts the animation short.
        for (int i = 0;; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_%04d.png", entry.name, i);
            SpriteFrame* frame = frames->getSpriteFrameByName(name);
            if (!frame) break;
            list.pushBack(frame);
        }
        Animation* animation = Animation::createWithSpriteFrames(list, entry.frameTime);
        // These compare addresses, not text. That holds because entry refers to an element of the
        // same table.
        if (entry.name == kAnguisAnimations[Stand].name) animation->setLoops(UINT_MAX);
        if (entry.name == kAnguisAnimations[Haha].name) animation->setLoops(kCaptureHahaRounds);
        addAnimation(animation, entry.name);
    }
    playAnim(Stand, true);
    setFlipX(true);
}

void KillPlimboEvent::unloadResources() {
    if (!resourcesLoaded) return;
    resourcesLoaded = false;
    stopAnimation();
    removeSprite();
    // The map holds bare pointers, so clearing it would not release the animations. The sheets go
    // back last, when nothing here uses their frames.
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    SharedSheets::giveBack(Anguis::kFigureSheets);
}

int KillPlimboEvent::frameCount(int index) const {
    auto found = animations.find(kAnguisAnimations[index].name);
    return found == animations.end() || !found->second ? 0 : int(found->second->getFrames().size());
}

void KillPlimboEvent::playAnim(int index, bool loop) {
    GameObject::playAnimation(kAnguisAnimations[index].name, 1.0f / kAnguisAnimations[index].frameTime, loop, false);
}

void KillPlimboEvent::update(float dt) {
    GameObject::update(dt);
    if (done) return;
    // The egg may come while she is in the room: the figure appears then.
    loadResources();
    if (armed && holdsGreenEgg()) {
        // Repeated each frame to hold the music silent against other fades; it stops once
        // trigger() clears armed.
        if (SoundEngine* sound = SoundEngine::getInstance()) {
            sound->musicFade = 0;
            sound->applyMusicVolume();
        }
    }
}

void KillPlimboEvent::activate() {
    GameObject::activate();
    if (!done) loadResources();
}

void KillPlimboEvent::deactivate() {
    GameObject::deactivate();
    if (!done) unloadResources();
}

void KillPlimboEvent::loadState(ValueMap& progress) {
    auto entry = progress.find(savedStateKey());
    if (entry == progress.end()) return;
    done = entry->second.asValueMap()["Done"].asBool();
    armed = !done;
    // init() may already have loaded the figure, before the saved state was known.
    if (done) unloadResources();
}

void KillPlimboEvent::saveState(ValueMap& progress) {
    progress[savedStateKey()].asValueMap()["Done"] = done;
}

void KillPlimboEvent::trigger() {
    if (!armed || done || !holdsGreenEgg()) return;
    findActors();
    armed = false;
    if (player) player->lockControls();
    const float haha = frameCount(Haha) * 0.32f;
    // The two waits of 0.03 and 0.01 s a frame add up to the 0.04 s frame time, so the charge
    // sounds at three quarters of the spell: 20 frames give 0.6 s, then 0.2 s.
    const float magic = float(frameCount(Magic));
    const auto anim = [this](int index, bool loop) {
        return CallFunc::create([this, index, loop] { playAnim(index, loop); });
    };
    const auto sound = [](int id, float volume) { return CallFunc::create([id, volume] { playAtVolume(id, volume); }); };
    runAction(Sequence::create(
        sound(AudioStrut::anguis_lol, 1), anim(Haha, false), DelayTime::create(haha), anim(Stand, true), DelayTime::create(0.5f),
        anim(Magic, false), DelayTime::create(magic * 0.03f), sound(AudioStrut::vivazed_charge, 1), DelayTime::create(magic * 0.01f),
        CallFunc::create([this] {
            if (companion) companion->playDisappearance();
        }),
        anim(Stand, true), DelayTime::create(4.0f), sound(AudioStrut::anguis_lol, 1), anim(Haha, false), DelayTime::create(haha),
        anim(Stand, true), DelayTime::create(0.5f), anim(Turn, false), DelayTime::create(frameCount(Turn) * 0.04f),
        CallFunc::create([this] { setFlipX(false); }), anim(Stand, true), SmoothyMove::create(1.5f, Vec2(480, 0)),
        sound(AudioStrut::anguis_lol, 0.4f), DelayTime::create(1.5f), CallFunc::create([this] { finish(); }), nullptr));
}

void KillPlimboEvent::finish() {
    if (player) player->unlockControls();
    unloadResources();
    // The egg is still held, so without this the next update() would load the figure again.
    done = true;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeInMusic(3.5f, 1.0f);
}
