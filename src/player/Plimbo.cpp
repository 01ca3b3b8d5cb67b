// The companion: following the heroine, the hover bob, the idle roll, fear, the vanishing scene and
// the saved "Disapeared" flag.
#include "player/Plimbo.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/Smoothstep.h"
#include "effects/SpriteBatchShader.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// Keeps a companion beside the heroine and gives it some life of its own. Each update picks a
// target point next to her, moves towards it, then adds the hover, a possible idle roll, her
// facing and her opacity at doors. A PlimboAnim value picks both the name and the frame time of an
// animation, and the one-shot animations queue a return to the stand loop. The disappeared flag,
// set by the vanishing scene or a loaded save, cuts the update down to hidden tracking.
USING_NS_CC;

// The order must match PlimboAnim, whose values index this array. The names are also the keys
// under which init registers the animations, and the stand name is the prefix of the first frame's
// name.
const std::array<std::string, 4> Plimbo::animationNames = {"plimbo_stand", "plimbo_roll", "plimbo_fear",
                                                           "plimbo_talk"};
const std::array<float, 4> Plimbo::frameTimes = {0.06f, 0.06f, 0.06f, 0.06f};

namespace {
// The rays of the vanishing scene use the depths on either side of this one, 5 behind and 7 in
// front.
constexpr int kDepth = 6;
const char* const kPlimboSheet = "plimbo";
const char* const kRaysSheet = "materialsSpriteSheet";
const char* const kRaysFrame = "get_item_lights2.png";
// Gliding takes this share of the remaining way per second (a third per frame at 60 frames/s).
constexpr float kGlideRate = 20.0f;
// Horizontal: beyond this the companion glides; between kSideDistance and this it snaps.
constexpr float kSnapBand = 18.5f;
// Half a unit more than kHeightDistance, so a companion resting at its proper height stays in the
// near branch of followHeroine.
constexpr float kHeightBand = 12.5f;
// Vertical steps are capped; a big gap (a step of 28 or more) catches up faster.
constexpr float kSlowStep = 1.0f;
constexpr float kFastStep = 4.0f;
constexpr float kFastStepFrom = 28.0f;
// A frame's move above this counts as moving and restarts the idle wait.
constexpr float kStillMove = 1.0f;

int indexOf(PlimboAnim anim) {
    return static_cast<int>(anim);
}
} // namespace

Plimbo* Plimbo::create() {
    auto* companion = new (std::nothrow) Plimbo();
    if (companion && companion->init()) {
        companion->autorelease();
        return companion;
    }
    delete companion;
    return nullptr;
}

// The remainder runs from 0 to 59 and counts tenths of a second: 37 gives a wait of 9.7 seconds.
float Plimbo::drawIdleLimit() {
    return 6.0f + static_cast<float>(GameRandom::next() % 60) / 10.0f;
}

bool Plimbo::init() {
    if (!GameObject::init()) return false;

    // The depth has to be set before the sheet is chosen, because it becomes part of the batch
    // name, here "plimbo6".
    zDepth = kDepth;
    setSpriteSheet(true, kPlimboSheet + std::to_string(zDepth), kPlimboSheet);
    for (const char* name : {"plimbo_stand", "plimbo_fear", "plimbo_roll", "plimbo_talk"})
        addAnimation(buildAnimation(name, kPlimboSheet), name);

    const std::string firstFrame = animationNames[indexOf(PlimboAnim::Stand)] + "_0000.png";
    Sprite* body = Sprite::createWithSpriteFrameName(firstFrame);
    if (!body) {
        CCLOG("plimbo.dat: frame %s is missing; the companion is drawn empty", firstFrame.c_str());
        body = Sprite::create();
    }
    setSprite(body);
    // Works only after the animations are registered and the sprite is set, since the stand loop
    // is looked up by name and shown on that sprite.
    playAnimation(PlimboAnim::Stand, true);

    // The heroine has to be registered before the companion is made. Otherwise player stays null,
    // and update stops after the base class step.
    GameObject* heroine = ObjectRegistry::findObjectByName("Player");
    player = heroine ? heroine->toPlayerObject() : nullptr;
    disappeared = false;
    // Left unset, the first still frame could roll at once or never: start a full wait.
    idleTime = 0.0f;
    idleLimit = drawIdleLimit();

    addType("Plimbo");
    // PlimboDarkness::showFollower finds the companion by this name to hide or show it, so the two
    // strings must stay the same.
    setName("Plimbo");
    // It never joins the scene tree, yet the vanishing scene runs actions on this node.
    onEnter();
    return true;
}

// --- per frame ---------------------------------------------------------------------------------------------

void Plimbo::update(float dt) {
    GameObject::update(dt);
    if (!player) return;

    const Vec2 heroine = player->getObjectPosition();
    // Taken before any movement: it decides the side to keep to, and idleRoll later measures the
    // frame's move from it.
    const Vec2 before = getObjectPosition();
    const bool grounded = player->body && player->body->grounded;
    // It keeps to the side it is on; in the air it keeps to the side of her height it is on.
    const Vec2 target(heroine.x > before.x ? heroine.x - kSideDistance : heroine.x + kSideDistance,
                      grounded || heroine.y <= before.y ? heroine.y + kHeightDistance
                                                        : heroine.y - kHeightDistance);

    // Once vanished it still tracks her, but jumps straight to the target without gliding. Hiding
    // it here on each update also undoes a setVisible(true) from elsewhere, such as
    // PlimboDarkness::showFollower.
    if (disappeared) {
        copyFacing();
        if (sprite) sprite->setVisible(false);
        setObjectPosition(target);
        return;
    }

    followHeroine(dt, target, grounded);
    bob();
    // Must come after followHeroine, since the distance from the old position is what tells moving
    // from standing still.
    idleRoll(dt, getObjectPosition().distance(before));
    copyFacing();
    matchHeroineAtDoors();
}

void Plimbo::followHeroine(float dt, const Vec2& target, bool grounded) {
    const Vec2 heroine = player->getObjectPosition();
    Vec2 at = getObjectPosition();
    const float k = dt * kGlideRate;

    // At a gap of 18 or less x is left alone, so she can walk past the companion without pushing
    // it, and it follows again once she is far enough on the other side. With her at 100 and the
    // companion at 40, the target is 82, and a frame of 1/60 s covers a third of the 42 left,
    // which brings it to 54.
    const float sideGap = std::fabs(at.x - heroine.x);
    if (sideGap >= kSnapBand)
        at.x += (target.x - at.x) * k;
    else if (sideGap > kSideDistance)
        at.x = target.x;

    const float heightGap = std::fabs(at.y - heroine.y);
    // Close to her height, it snaps down when it is more than 12 above her and otherwise drifts
    // towards the target only while she is on the ground. During a jump that stays within the band
    // its height does not change.
    if (heightGap < kHeightBand) {
        if (at.y - heroine.y > kHeightDistance)
            at.y = target.y;
        else if (grounded)
            at.y += std::clamp((target.y - at.y) * k, -kSlowStep, kSlowStep);
    } else {
        // The cap depends on the uncapped step, not on the gap. At 1/60 s a gap of 30 gives a step
        // of 10, cut to 1, while a gap of 90 gives 30, cut to 4.
        const float step = (target.y - at.y) * k;
        const float cap = std::fabs(step) < kFastStepFrom ? kSlowStep : kFastStep;
        at.y += std::clamp(step, -cap, cap);
    }
    setObjectPosition(at);
}

void Plimbo::bob() {
    // Sideways over 3 s up and 3 s back, up and down over 1.5 s each way, at 60 frames/s.
    const float frame = static_cast<float>(Director::getInstance()->getTotalFrames());
    // The curve value is centred on zero: 0 to 1 becomes -2 to 2 sideways and -4 to 4 in height.
    // The hover goes into the sprite offset, so the position that followHeroine works from is not
    // changed by it.
    setSpriteOffset(4.0f * pingPongSmoothstep(frame / 180.0f, 0.0f, 1.0f) - 2.0f,
                    8.0f * pingPongSmoothstep(frame / 90.0f, 0.0f, 1.0f) - 4.0f);
}

void Plimbo::idleRoll(float dt, float moved) {
    idleTime += dt;
    // The reset comes before the limit check, so a frame with real movement cannot start a roll
    // even when the wait has just run out.
    if (moved > kStillMove) idleTime = 0.0f;
    if (idleTime <= idleLimit) return;

    idleTime = 0.0f;
    idleLimit = drawIdleLimit();
    const bool reversed = GameRandom::next() % 2 == 0;
    const int roll = indexOf(PlimboAnim::Roll);
    // Half of the rolls play backwards, picked at random. The frame time is inverted because
    // runAnimation is given frames per second: 0.06 s is about 16.7.
    runAnimation(animationOf(PlimboAnim::Roll), 1.0f / frameTimes[roll], false, reversed);
    standAfter(lengthOf(PlimboAnim::Roll));
}

void Plimbo::copyFacing() {
    if (Sprite* heroineSprite = player->getSprite()) setFlipX(heroineSprite->isFlippedX());
    // A paused room may have held the sprite's actions; the companion never stops.
    if (sprite) sprite->resume();
}

void Plimbo::matchHeroineAtDoors() {
    if (!sprite) return;
    Sprite* heroine = player->getSprite();
    // Her opacity counts only while she is passing a door without control and has a sprite. In
    // other cases the companion is put back to 255, so a fade applied to its sprite from elsewhere
    // is overwritten at the next update.
    const GLubyte opacity = player->passingDoor && !player->controllable && heroine ? heroine->getOpacity() : 255;
    if (sprite->getOpacity() != opacity) sprite->setOpacity(opacity);
}

// --- animations --------------------------------------------------------------------------------------------

Animation* Plimbo::animationOf(PlimboAnim anim) {
    auto found = animations.find(animationNames[indexOf(anim)]);
    return found == animations.end() ? nullptr : found->second;
}

// An animation that is not registered counts as zero frames, so the wait built from it is zero as
// well. Ten frames would last 0.6 s.
float Plimbo::lengthOf(PlimboAnim anim) {
    Animation* animation = animationOf(anim);
    const size_t frames = animation ? animation->getFrames().size() : 0;
    return static_cast<float>(frames) * frameTimes[indexOf(anim)];
}

void Plimbo::playAnimation(PlimboAnim anim, bool loop) {
    runAnimation(animationOf(anim), 1.0f / frameTimes[indexOf(anim)], loop, false);
}

void Plimbo::standAfter(float seconds) {
    if (!sprite) return;
    // The wait runs on the sprite and not on this node, so it is tied to the sprite's own actions,
    // which copyFacing resumes.
    sprite->runAction(Sequence::create(DelayTime::create(seconds),
                                       CallFunc::create([this] { playAnimation(PlimboAnim::Stand, true); }),
                                       nullptr));
}

void Plimbo::playFearThenStand() {
    const int fear = indexOf(PlimboAnim::Fear);
    runAnimation(animationOf(PlimboAnim::Fear), 1.0f / frameTimes[fear], false, false);
    standAfter(lengthOf(PlimboAnim::Fear));
}

// --- the vanishing scene -----------------------------------------------------------------------------------

void Plimbo::playDisappearance() {
    const auto stand = [this] { playAnimation(PlimboAnim::Stand, true); };
    runAction(Sequence::create(CallFunc::create(stand), DelayTime::create(lengthOf(PlimboAnim::Fear)),
                               CallFunc::create(stand), CallFunc::create([this] { showRaysBehind(); }),
                               DelayTime::create(1.0f), CallFunc::create([this] { showRaysInFront(); }),
                               DelayTime::create(1.5f), CallFunc::create([this] {
                                   if (sprite) sprite->setVisible(false);
                               }),
                               nullptr));
    // Set as soon as the scene is started and not at its end, so a save made while the rays are
    // still playing already records the vanishing.
    disappeared = true;
}

Sprite* Plimbo::addRays(int zShift) {
    // The depth picks the batch: a shift of -1 gives "materialsSpriteSheet5" and +1 gives
    // "materialsSpriteSheet7".
    const int z = zDepth + zShift;
    SpriteBatchShader* batch = LayersGesture::getBatchNode(z, kRaysSheet + std::to_string(z), kRaysSheet);
    if (!batch) {
        CCLOG("Plimbo: no %s batch for the rays", kRaysSheet);
        return nullptr;
    }
    Sprite* rays = Sprite::createWithSpriteFrameName(kRaysFrame);
    if (!rays) {
        CCLOG("materials.dat: frame %s is missing; no rays", kRaysFrame);
        return nullptr;
    }
    rays->setPosition(getObjectPosition());
    // Starts invisible because both callers fade the rays in from 0. The callers also remove the
    // sprite when their sequence ends.
    rays->setOpacity(0);
    batch->addChild(rays);
    rays->runAction(RotateBy::create(10.0f, 360.0f));
    return rays;
}

void Plimbo::showRaysBehind() {
    Sprite* rays = addRays(-1);
    if (!rays) return;
    // These rays last 4 s. In the vanishing scene the front ones start 1 s later and last 3 s, so
    // both bursts end together.
    rays->runAction(Sequence::create(SmoothFadeIn::create(1.0f, 0, 255), DelayTime::create(2.0f),
                                     SmoothFadeOut::create(1.0f, 255, 0), RemoveSelf::create(), nullptr));
}

void Plimbo::showRaysInFront() {
    Sprite* rays = addRays(+1);
    if (!rays) return;
    rays->runAction(Sequence::create(SmoothFadeIn::create(1.0f, 0, 255), CallFunc::create([] {
                                         // The second burst of rays has its own sound.
                                         if (SoundEngine* sound = SoundEngine::getInstance())
                                             sound->playEffect(AudioStrut::vivazed_magic);
                                     }),
                                     DelayTime::create(1.0f), SmoothFadeOut::create(1.0f, 255, 0),
                                     RemoveSelf::create(), nullptr));
}

// --- saved state -------------------------------------------------------------------------------------------

void Plimbo::saveState(ValueMap& progress) {
    Value& entry = progress["Plimbo"];
    // A new or wrongly typed entry becomes an empty map first. An existing map is kept, so its
    // other keys survive the save.
    if (entry.getType() != Value::Type::MAP) entry = Value(ValueMap());
    entry.asValueMap()["Disapeared"] = Value(disappeared);
}

void Plimbo::loadState(ValueMap& progress) {
    auto found = progress.find("Plimbo");
    // Without an entry the flag keeps its current value, while an entry that lacks the key sets it
    // to false. The key's spelling must match the one in saveState, or existing saves lose the
    // flag.
    if (found == progress.end()) return;
    const ValueMap& entry = found->second.asValueMap();
    auto flag = entry.find("Disapeared");
    disappeared = flag != entry.end() && flag->second.asBool();
    if (disappeared && sprite) sprite->setVisible(false);
}
