// Luciole: the song, the catch, and the hovering, pulsing life of a caught firefly.
#include "objects/Luciole.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "core/ItemKinds.h"
#include "core/SteamManager.h"
#include "effects/LayersGesture.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "effects/SpriteBatchShader.h"
#include "effects/StarSparkle.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <algorithm>

// Runs a firefly through two states, uncaught and caught. Uncaught, it is transparent; update
// offers its word to the rune board while the player is in reach and schedules one song after
// another. Solving the word calls catchIt, which locks the controls, fades the firefly in, counts
// it, and hands over to startCaughtLife. That starts two loops that renew themselves: hover on
// this node and pulse on the sprite, whose opacity then drives the glow. Loading and resetting a
// caught firefly go straight to startCaughtLife, so nothing is counted twice.
USING_NS_CC;

namespace {
const char* const kLucioleSheet = "luciole";
const float kLucioleFps = 16.0f;
const char* const kDefaultWord = "zatan";
// The song: a silence, then the runes this far apart.
const float kSongPause = 6.0f;
const float kNoteStep = 0.8f;
const float kFadeInTime = 1.0f;
const int kCatchSparkles = 5;
const float kCatchSparkleStep = 0.2f;
const float kLucioleGlowWidth = 110.0f;
const float kHoverSpeed = 60.0f;

// Given a non-negative draw, this is a whole number from 0 to range - 1. It comes back as a float
// so that callers can divide it and keep the fraction: 7 / 10 is 0.7, not 0.
float lucioleRandomBelow(int range) {
    return static_cast<float>(GameRandom::next() % range);
}
} // namespace

Luciole* Luciole::create(ValueMap& data, LightingShader* shader) {
    auto* firefly = new Luciole();
    if (!firefly->initWithData(data, shader)) {
        delete firefly;
        return nullptr;
    }
    firefly->autorelease();
    return firefly;
}

// The light must be off the list before it is deleted, and the lighting must still be held for
// that, so its release comes last.
Luciole::~Luciole() {
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool Luciole::initWithData(ValueMap& data, LightingShader* shader) {
    if (!GameObject::initWithData(data)) return false;
    // init puts the default word in place, so it has to run before the data's own word is read; an
    // absent or empty entry leaves the default.
    if (!init()) return false;
    auto enigma = data.find("Enigma");
    if (enigma != data.end() && !enigma->second.asString().empty()) word = enigma->second.asString();
    // Retain first, release second: if both are the same object, its count never drops to zero on
    // the way.
    CC_SAFE_RETAIN(shader);
    CC_SAFE_RELEASE(lighting);
    lighting = shader;

    if (!light) light = new LightSource();
    light->color = Color3B(255, 255, 179);
    // Dark until the catch, which enables it; the light is already on the list by then.
    light->enabled = false;
    light->intensity = 0.0f;
    light->spareFactor = 0.0f;
    light->sheetName = "Lucioles";
    light->falloff[0] = 0.4f;
    light->falloff[1] = 0.0f;
    light->falloff[2] = 0.0f;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    light->follow(getObjectPosition(), zoom);
    light->size = Size(kLucioleGlowWidth * zoom, kLucioleGlowWidth * zoom);
    light->placeHalo(0.0f);
    light->halo->setScale(0.1f);
    if (lighting) lighting->addLight(light);
    syncPosition();
    return true;
}

bool Luciole::init() {
    setSpriteSheet(true, kLucioleSheet + std::to_string(zDepth), kLucioleSheet);
    if (Sprite* body = Sprite::createWithSpriteFrameName("luciole_0000.png")) setSprite(body);
    addAnimation(buildAnimation("luciole", kLucioleSheet), "luciole");
    playAnimation("luciole", kLucioleFps, true, false);
    // Invisible but still animating; the catch only has to raise the opacity.
    if (sprite) sprite->setOpacity(0);
    word = kDefaultWord;
    caught = false;
    songScheduled = false;
    player = ObjectRegistry::findObjectByName("Player");
    addType("Luciole");
    setName("Luciole");
    // Its song and hover run on its own node, which never joins the scene.
    onEnter();
    return true;
}

void Luciole::update(float dt) {
    GameObject::update(dt);
    // The word is registered again on each update in reach, and withdrawn on the first update that
    // finds her out of reach or the firefly caught.
    if (!caught && player && player->getPosition().distance(getPosition()) < kWordReach)
        Musicom::registerEnigma(id, [this] { catchIt(); }, nullptr, true, false, false, word);
    else if (Musicom::isEnigmaRegistered(id))
        Musicom::unregisterEnigma(id);
    // The flag keeps songs from overlapping: it is lowered by the last action of a song, and the
    // next update schedules a new one.
    if (!caught && !songScheduled) {
        scheduleSong();
        songScheduled = true;
    }
    if (caught) placeGlow();
}

// Full volume below 50 pixels, then a slope down to 0.2 at 110: at 80 pixels it is 1 - 30 x 0.8 /
// 60 = 0.6. It holds 0.2 up to 200 and is silent from there on.
float Luciole::noteVolume(float d) {
    if (d < 50) return 1.0f;
    if (d < 110) return 1.0f - (d - 50) * 0.8f / 60;
    if (d < 200) return 0.2f;
    return 0.0f;
}

// Each note waits in its own sequence, counted from now. For five runes the notes fall at 6.0,
// 6.8, 7.6, 8.4 and 9.2 seconds and the flag is lowered at 10.0. A blank plays nothing but still
// takes its 0.8 seconds, because the delay uses the index in the word.
void Luciole::scheduleSong() {
    const std::vector<int> runes = Musicom::splitRunes(word);
    for (size_t i = 0; i < runes.size(); ++i) {
        const int rune = runes[i];
        if (rune < 0) continue; // a blank is a silent step
        runAction(Sequence::create(DelayTime::create(kSongPause + kNoteStep * i),
                                   CallFunc::create([this, rune] { playNote(rune); }), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(kSongPause + kNoteStep * runes.size()),
                               CallFunc::create([this] { songScheduled = false; }), nullptr));
}

void Luciole::playNote(int rune) {
    // Without a player the huge distance makes the volume 0.
    const float distance = player ? player->getPosition().distance(getPosition()) : 1e9f;
    if (SoundEngine* sound = SoundEngine::getInstance())
        sound->playEffectWithVolume(AudioStrut::musicom_rune_ra + rune, noteVolume(distance));
}

void Luciole::catchIt() {
    // Drops the notes still waiting, and with them the action that lowers songScheduled; with
    // caught set, update no longer looks at that flag.
    stopAllActions();
    caught = true;
    Musicom::cancelEnigma();
    DoorHeroine* heroine = DoorHeroine::of(player);
    if (heroine) {
        heroine->doorLockControls();
        heroine->doorStand(20.0f);
    }
    // The fade runs on the sprite, out of reach of this node's stopAllActions. Hovering and the
    // return of the controls both wait for its end.
    if (sprite)
        sprite->runAction(Sequence::create(SmoothFadeIn::create(kFadeInTime, 0, 255), CallFunc::create([this, heroine] {
                                               startCaughtLife();
                                               if (heroine) heroine->doorUnlockControls();
                                           }),
                                           nullptr));

    const std::string batchKey = "materialsSpriteSheetNoShader" + std::to_string(zDepth);
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(98, batchKey, "materialsSpriteSheet")) {
        // An empty sprite that only serves as a timer: five sparkles at 0.2 to 1.0 seconds, then
        // it removes itself. The centre and area are captured by value, so the sparkles stay at
        // the place of the catch.
        Sprite* carrier = Sprite::create();
        carrier->setPosition(getPosition());
        batch->addChild(carrier);
        const Vec2 centre = getPosition();
        const Size area = (sprite ? sprite->getContentSize() : Size(8, 8)) * 1.6f;
        Vector<FiniteTimeAction*> steps;
        for (int i = 0; i < kCatchSparkles; ++i) {
            steps.pushBack(DelayTime::create(kCatchSparkleStep));
            steps.pushBack(CallFunc::create([centre, area] { spawnStarSparkle(centre, area); }));
        }
        steps.pushBack(RemoveSelf::create());
        carrier->runAction(Sequence::create(steps));
    }

    if (light) light->enabled = true;
    Interface::addItem(ItemFirefly, 0, 1);
    static const struct {
        int count;
        const char* achievement;
    } milestones[] = {{1, "ACH_LUCIOLES_1"},   {10, "ACH_LUCIOLES_10"}, {20, "ACH_LUCIOLES_20"},
                      {30, "ACH_LUCIOLES_30"}, {40, "ACH_LUCIOLES_40"}, {50, "ACH_LUCIOLES_50"}};
    // Read after the addition and compared for equality: the tenth firefly matches the entry for
    // 10, the eleventh matches none.
    const int count = Interface::itemCount(ItemFirefly, 0);
    for (const auto& milestone : milestones)
        if (count == milestone.count) SteamManager::getInstance()->setAchievement(milestone.achievement);
}

// Clears the actions of both nodes first, so that a second call, as after a reset, does not leave
// two hover or pulse loops running side by side.
void Luciole::startCaughtLife() {
    if (sprite) {
        sprite->stopAllActions();
        sprite->setOpacity(255);
    }
    stopAllActions();
    caught = true;
    hover();
    pulse();
    if (light) light->enabled = true;
    // The animation ran on the sprite's actions, just stopped: start it again.
    stopAnimation();
    playAnimation("luciole", kLucioleFps, true, false);
}

// Works in a 480 x 270 box centred on the starting place, r being the position inside it. Within
// the middle fifth (192 to 288 across, 108 to 162 down the other axis) it takes a small random
// step; outside, it picks a point back in that middle. So r.x = 200 leads to 152 to 247, and r.x =
// 100 to 192 to 287.
void Luciole::hover() {
    const Vec2 origin = getInitialPosition() - Vec2(240, 135);
    const Vec2 r = getPosition() - origin;
    float x, y;
    if (r.x < 192)
        x = 192 + lucioleRandomBelow(96);
    else if (r.x > 288)
        x = 288 - lucioleRandomBelow(96);
    else
        x = r.x + lucioleRandomBelow(96) - 48;
    if (r.y < 108)
        y = 108 + lucioleRandomBelow(54);
    else if (r.y > 162)
        y = 162 - lucioleRandomBelow(54);
    else
        y = r.y + lucioleRandomBelow(54) - 27;
    const Vec2 delta = Vec2(x, y) + origin - getPosition();
    // No move is shorter than half a second, however near the target. Moves under 0.8 seconds,
    // that is under 48 pixels, are followed by a rest of 0.1 to 0.39 seconds.
    const float moveTime = std::max(0.5f, delta.length() / kHoverSpeed);
    const float pause = moveTime < 0.8f ? lucioleRandomBelow(30) / 100 + 0.1f : 0.0f;
    runAction(Sequence::create(SmoothyMove::create(moveTime, delta), DelayTime::create(pause),
                               CallFunc::create([this] { hover(); }), nullptr));
}

// Rises from whatever opacity the sprite has now, so a new round joins the last without a jump,
// then sinks to a fresh low of 60 to 119. Each half takes 0.6 to 1.14 seconds.
void Luciole::pulse() {
    if (!sprite) return;
    const float low = lucioleRandomBelow(60) + 60;
    const float period = lucioleRandomBelow(10) * 1.2f / 10 + 1.2f;
    const float wait = lucioleRandomBelow(5) / 10;
    sprite->runAction(Sequence::create(SmoothFadeIn::create(period / 2, sprite->getOpacity(), 255),
                                       DelayTime::create(wait), SmoothFadeOut::create(period / 2, 255, low),
                                       CallFunc::create([this] { pulse(); }), nullptr));
}

// The glow follows the sprite's opacity: at 255 the intensity is 1.2 and the halo gets about 153,
// at 0 both are 0.
void Luciole::placeGlow() {
    if (!light) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    light->intensity = (sprite ? sprite->getOpacity() : 0) * 1.2f / 255;
    light->follow(getObjectPosition(), zoom);
    light->size = Size(kLucioleGlowWidth * zoom, kLucioleGlowWidth * zoom);
    light->placeHalo(static_cast<float>(static_cast<int>(light->intensity * 255 * 0.5f)));
}

void Luciole::reset() {
    GameObject::reset();
    stopAnimation();
    // Lowered by hand, since the action that would do it is stopped below; otherwise an uncaught
    // firefly would never sing again.
    songScheduled = false;
    if (caught)
        startCaughtLife();
    else
        stopAllActions();
}

void Luciole::activate() {
    GameObject::activate();
    if (!disabled) return;
    resume();
    if (sprite) sprite->resume();
}

// Song and hover run on this node and the pulse on the sprite, so both have to be paused.
void Luciole::deactivate() {
    GameObject::deactivate();
    pause();
    if (sprite) sprite->pause();
}

void Luciole::saveState(ValueMap& roomState) {
    // loadState looks for this same key; the two must change together.
    savedStateEntry(roomState)["Catched"] = Value(caught);
}

void Luciole::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    // With no entry for this firefly its state is left alone; an entry without the key means not
    // caught.
    if (!entry) return;
    auto found = entry->find("Catched");
    caught = found != entry->end() && found->second.asBool();
    if (caught) startCaughtLife();
}

void Luciole::destroyObject() {
    // The registered callback captures this object, so the word is withdrawn as soon as the
    // firefly is destroyed.
    if (Musicom::isEnigmaRegistered(id)) Musicom::unregisterEnigma(id);
    if (lighting && light) lighting->removeLight(light);
    GameObject::destroyObject();
}
