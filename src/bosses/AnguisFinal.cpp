// The final form's construction and resources, its per-frame work, the start of the fight and the
// transformation, the pattern chooser, the sword strikes and the hurt reaction, the moves that the
// patterns share, reset and the object's life in and out of play. The patterns are in
// AnguisFinalPatterns.cpp, the death and the ending in AnguisFinalDeath.cpp.
#include "bosses/AnguisFinal.h"

#include "actors/EnemyCommon.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/AnguisHead.h"
#include "bosses/AnguisLeftHand.h"
#include "bosses/AnguisRightHand.h"
#include "bosses/BossDeathShow.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "core/SharedSheets.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "effects/SmoothyMoveTo.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

// Runs the boss as one controller over three separate objects, two hands and a head, which carry
// actions of their own. The fight is a chain of timed actions: the intro in startBattle ends in
// chooseNextPattern, which starts an attack, and the chain goes on when the chooser is called
// again. A sword strike cuts the chain by stopping the actions of the boss and its parts, undoes
// what the attack left switched on, then schedules the chooser anew or leads into the death. Code
// that stops these actions therefore has to restart the chain, unless the fight is to stand still,
// as after reset.
USING_NS_CC;

const char* const AnguisFinal::kArchive = "anguis_final.dat";

namespace {
// The first form's sheets, shared with the capture scene's figure.
const std::vector<std::string> kFirstFormSheets = {"anguis_1", "anguis_2", "anguis_5"};
const char* const kWhitePictures[3] = {"anguis_fist_white.png", "anguis_face_white.png", "anguis_body_white.png"};
// The animation builder's frame numbering: "_000" and one digit, then "_00" and two.
constexpr int kMaxFrames = 100;

// Index 7 of "anguis_haha" gives "anguis_haha_0007.png" and index 12 gives "anguis_haha_0012.png".
// An index of 100 would give five digits, so callers stay below kMaxFrames.
std::string anguisFrameName(const std::string& name, int index) {
    return name + (index < 10 ? "_000" : "_00") + std::to_string(index) + ".png";
}

// Does nothing without a current camera. The amplitude is written only when the shake is switched
// on, so switching it off leaves the last value in place.
void shake(bool on, Vec2 amplitude = Vec2(2, 3)) {
    Camera2D* camera = Camera2D::current;
    if (!camera) return;
    camera->setShake(on);
    if (on) camera->setShakeAmplitude(amplitude);
}

// Gives null while no scene is current, so callers test the result before using it.
Layer* whiteScreenLayer() {
    return LayersGesture::current ? LayersGesture::getLayer("WhiteBackground16", 16) : nullptr;
}
} // namespace

// The object is handed out autoreleased: a caller that wants to keep it must retain it or add it
// to something that does.
AnguisFinal* AnguisFinal::create(ValueMap& data) {
    auto* boss = new AnguisFinal();
    if (!boss->initWithData(data)) {
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

// The parts were retained in init, so the release here balances that. They are told to leave
// first, because other holders may keep them alive after the release.
AnguisFinal::~AnguisFinal() {
    for (AnguisPart* part : parts()) {
        part->leaveForGood();
        part->release();
    }
    // unloadResources sets these three pointers to null, so after it has run this block is skipped
    // and the sheets are not given back a second time.
    if (firstFormSprite || hahaAnimation || standAnimation) {
        if (firstFormSprite) {
            firstFormSprite->removeFromParentAndCleanup(true);
            CC_SAFE_RELEASE_NULL(firstFormSprite);
        }
        CC_SAFE_RELEASE_NULL(hahaAnimation);
        CC_SAFE_RELEASE_NULL(standAnimation);
        SharedSheets::giveBack(kFirstFormSheets);
    }
}

// The phase is read after init, because init sets it to 0 and would wipe out the map's value.
// Without a "Phase" entry it stays 0.
bool AnguisFinal::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    Boss::init();
    init();
    auto found = data.find("Phase");
    phase = found != data.end() ? found->second.asInt() : 0;
    return true;
}

// Six points of life mean six sword strikes, as onTriggerEnter takes one point for each. The
// resources are loaded here too, before the parts are made.
bool AnguisFinal::init() {
    life = maxLife = 6;
    attackPower = 5;
    vulnerable = true;
    phase = 0;
    // The patterns are numbered 0 to 5, so 6 matches none of them and the chooser accepts its
    // first draw whatever it is.
    lastPattern = 6;
    player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    BossDeathShow::registerLightRayFrame();
    setSpriteSheet(false, "anguis" + std::to_string(zDepth), "anguis");
    loadResources();

    // The homes are fixed once, from the boss's position at this moment; moving the boss later
    // does not move them. With the boss at (500, 300) the left hand's home is (212, 252), the
    // right hand's (788, 252) and the head's (500, 360).
    const Vec2 home = getPosition();
    leftHandHome = home + Vec2(-288, -48);
    rightHandHome = home + Vec2(288, -48);
    headHome = home + Vec2(0, 60);
    leftHand = AnguisLeftHand::create();
    rightHand = AnguisRightHand::create();
    head = AnguisHead::create();
    // Held by the boss: they go for good with it, whatever took them out of the registry before.
    CC_SAFE_RETAIN(leftHand);
    CC_SAFE_RETAIN(rightHand);
    CC_SAFE_RETAIN(head);
    // The order left, right, head must match that of parts(), since the loop pairs the two lists
    // by index. reset relies on the same pairing.
    const Vec2 homes[3] = {leftHandHome, rightHandHome, headHome};
    const std::vector<AnguisPart*> made = parts();
    for (size_t i = 0; i < made.size(); ++i) {
        if (!made[i]) continue;
        // The parts stay hidden while the first form's figure is on show; transform makes them
        // visible.
        if (made[i]->sprite) made[i]->sprite->setVisible(false);
        made[i]->setObjectPosition(homes[i]);
    }

    // The strike zone belongs to the boss, not to the head, so sword contacts arrive in this
    // class's onTriggerEnter. update moves it along with the head.
    Collider* headZone = Collider::create(36, 64, "HitBox", "Anguis", this);
    headZone->setOffset(0, 56);
    setTriggerCollider(headZone);
    if (!body) {
        RigidBody* b = RigidBody::create();
        b->wholeMove = true;
        setRigidBody(b);
    }
    setName("Anguis");
    type = "Anguis";
    addType("Anguis");
    return true;
}

// Parts that do not exist are left out, so callers can loop without testing for null. The order
// left, right, head is part of the contract, because init and reset match it with their list of
// homes.
std::vector<AnguisPart*> AnguisFinal::parts() const {
    std::vector<AnguisPart*> all;
    for (AnguisPart* part : {static_cast<AnguisPart*>(leftHand), static_cast<AnguisPart*>(rightHand),
                             static_cast<AnguisPart*>(head)})
        if (part) all.push_back(part);
    return all;
}

// Gives 0 while the durations are not loaded, which turns a wait built from it into no wait at all
// instead of a read past the end of the list.
float AnguisFinal::duration(AnguisAnimations animation) const {
    return static_cast<size_t>(animation) < animationDurations.size() ? animationDurations[animation] : 0;
}

// --- resources ------------------------------------------------------------------------------------------

Animation* AnguisFinal::firstFormAnimation(const std::string& name, float delay) const {
    // Frames are collected by number until the first name the cache does not know, so a gap in the
    // numbering ends the animation there. The archive is not searched, so the sheets must already
    // be in the cache.
    Vector<SpriteFrame*> frames;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < kMaxFrames; ++i) {
        SpriteFrame* frame = cache->getSpriteFrameByName(anguisFrameName(name, i));
        if (!frame) break;
        frames.pushBack(frame);
    }
    Animation* animation = Animation::createWithSpriteFrames(frames, delay);
    // The caller receives a reference of its own, which unloadResources or the destructor
    // releases.
    CC_SAFE_RETAIN(animation);
    return animation;
}

// An existing sprite counts as "already loaded", so activate can call this after init without
// loading twice or taking the shared sheets a second time.
void AnguisFinal::loadResources() {
    if (sprite) return;
    setSprite(Sprite::create());
    // The map holds counted references as plain pointers; clearing it without these releases would
    // leak the animations.
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    animationDurations.clear();
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (int n = 0; n < AnguisAnimationCount; ++n) {
        const std::string name = AnguisPart::kAnimationNames[n];
        Vector<SpriteFrame*> frames;
        // Each frame is looked up in the cache first and then in the archive, and the first number
        // found in neither ends the animation. If 0 to 11 exist and 12 does not, the animation has
        // twelve frames.
        for (int i = 0; i < kMaxFrames; ++i) {
            const std::string file = anguisFrameName(name, i);
            SpriteFrame* frame = frameCache->getSpriteFrameByName(file);
            if (!frame) {
                // Asking first lets the end of a numbered run be found without trying to load a
                // picture that is not there.
                if (!archiveHolds(kArchive, file)) break;
                Texture2D* texture = getTextureFromArchive(kArchive, file);
                if (!texture) break;
                // Switches the texture to nearest-pixel sampling, so the pixel art is not blurred
                // when scaled.
                texture->setAliasTexParameters();
                frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
                // Cached under its file name, so the next lookup finds it and unloadResources can
                // remove it by the same name.
                frameCache->addSpriteFrame(frame, file);
            }
            frames.pushBack(frame);
        }
        Animation* animation = Animation::createWithSpriteFrames(frames, AnguisPart::kFrameDelay);
        addAnimation(animation, name);
        AnimationCache::getInstance()->addAnimation(animation, name);
        // An entry is added even when no frame was found, with the length 0. Otherwise later
        // entries would shift and duration(), which uses the enum value as the index, would return
        // another animation's length.
        animationDurations.push_back(static_cast<float>(frames.size()) * AnguisPart::kFrameDelay);
    }
    playBodyAnimation();
    for (const char* picture : kWhitePictures)
        cacheTextureFromArchive(kArchive, picture);

    // The sheets must be taken before firstFormAnimation runs, as it looks only in the frame
    // cache. This call is paired with one giveBack, in unloadResources or in the destructor.
    SharedSheets::take("anguis.dat", kFirstFormSheets);
    firstFormSprite = Sprite::create();
    // Retained because the pointer is used long after this call. Without a current scene the
    // sprite gets no parent, and the autorelease pool would free it.
    firstFormSprite->retain();
    standAnimation = firstFormAnimation("anguis_stand", 0.04f);
    hahaAnimation = firstFormAnimation("anguis_haha", 0.08f);
    firstFormSprite->setPosition(getPosition());
    if (LayersGesture::current) LayersGesture::getLayer("anguis_20", 20)->addChild(firstFormSprite, 20);
    if (standAnimation) {
        Action* idle = RepeatForever::create(Animate::create(standAnimation));
        // The tag lets the laughs in startBattle and transform stop this endless loop before they
        // play their own animation on the same sprite.
        idle->setTag(kFirstFormIdleTag);
        firstFormSprite->runAction(idle);
    }
    // The final form's body stays hidden until transform reveals it; until then the first form's
    // figure stands in its place.
    sprite->setVisible(false);
}

void AnguisFinal::unloadResources() {
    if (firstFormSprite) {
        firstFormSprite->removeFromParentAndCleanup(true);
        CC_SAFE_RELEASE_NULL(firstFormSprite);
    }
    // Worked out before the releases below, because they set both pointers to null and the answer
    // would be lost.
    const bool heldSheets = hahaAnimation || standAnimation;
    CC_SAFE_RELEASE_NULL(hahaAnimation);
    CC_SAFE_RELEASE_NULL(standAnimation);
    // Given back, not unloaded: the capture scene's figure may still show them.
    if (heldSheets) SharedSheets::giveBack(kFirstFormSheets);
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const char* picture : kWhitePictures)
        textures->removeTextureForKey(picture);
    // Playback stops before the animations and frames are released, so that nothing still running
    // refers to them.
    stopAnimation();
    if (sprite) sprite->stopAllActions();
    removeSprite();
    for (auto& entry : animations)
        CC_SAFE_RELEASE(entry.second);
    animations.clear();
    animationDurations.clear();
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    // Walks the same names in the same order as loadResources and stops at the first number not in
    // the cache, which is where the loader stopped adding frames.
    for (const char* name : AnguisPart::kAnimationNames) {
        AnimationCache::getInstance()->removeAnimation(name);
        for (int i = 0; i < kMaxFrames; ++i) {
            const std::string file = anguisFrameName(name, i);
            if (!frameCache->getSpriteFrameByName(file)) break;
            frameCache->removeSpriteFrameByName(file);
            textures->removeTextureForKey(file);
        }
    }
}

// Does nothing if the body animation is not loaded, so it may be called at any point of the
// object's life.
void AnguisFinal::playBodyAnimation() {
    auto found = animations.find(AnguisPart::kAnimationNames[AnguisBody]);
    if (found != animations.end()) runAnimation(found->second, 1.0f / AnguisPart::kFrameDelay, true, false);
}

// --- per frame --------------------------------------------------------------------------------------------

void AnguisFinal::update(float dt) {
    GameObject::update(dt);
    // Collider offsets count from the boss, so the head's position is turned into one relative to
    // it. With the boss at (500, 300) and the head at (500, 360) the offset is (0, 116). When the
    // head sinks during a stun, the strike zone sinks with it.
    if (triggerCollider && head)
        triggerCollider->setOffset(head->getPositionX() - getPositionX(), head->getPositionY() + 56 - getPositionY());
    // After the last strike, while the heroine is locked or in a cutscene, her sideways motion is
    // cancelled each frame so that she does not slide on. In the air she is left alone until she
    // lands, and the check ends once bossDead is set.
    if (life == 0 && !bossDead && player && (!player->controllable || player->inCutscene) && player->body &&
        player->body->grounded) {
        player->body->direction.x = 0;
        player->body->velocity.x = 0;
    }
}

// --- the start of the fight ---------------------------------------------------------------------------------

void AnguisFinal::lockPlayer() {
    if (!player) return;
    player->lockControls();
}

// Puts the parts at their homes, takes the arena from the room and plays the intro, whose last
// step starts the chain of patterns. The order matters: the arena has to be known before the first
// pattern, since slamHand measures its fall from the arena's floor.
void AnguisFinal::startBattle() {
    if (!player) player = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    if (head) head->setObjectPosition(headHome);
    if (leftHand) leftHand->setObjectPosition(leftHandHome);
    if (rightHand) rightHand->setObjectPosition(rightHandHome);
    // In cocos2d-x a node that is not running holds its new actions paused, so without this the
    // intro below would not advance.
    if (!isRunning()) onEnter();
    lockPlayer();
    playBodyAnimation();
    GameRoom* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    GameObject* event = room ? room->findObjectByName("BossRoomEvent") : nullptr;
    if (event && event->triggerCollider)
        arena = event->triggerCollider->getRect();
    else
        log("AnguisFinal %d: the room has no arena event; the fight keeps to a zero arena", id);

    if (firstFormSprite) {
        Sprite* figure = firstFormSprite;
        Animation* haha = hahaAnimation;
        Animation* stand = standAnimation;
        // The figure laughs at 1.8 s, shortly before transform starts at 2.5 s: the idle loop is
        // stopped, the laugh plays four times and the standing loop returns. The lambdas capture
        // the sprite and animations themselves, since the actions run on the figure and not on the
        // boss.
        Action* laugh = Sequence::create(wait(1.8f), CallFunc::create([figure, haha, stand] {
                                             figure->stopActionByTag(kFirstFormIdleTag);
                                             playSound(AudioStrut::anguis_lol);
                                             if (!haha || !stand) return;
                                             figure->runAction(Sequence::create(
                                                 Repeat::create(Animate::create(haha), 4), CallFunc::create([figure, stand] {
                                                     figure->runAction(RepeatForever::create(Animate::create(stand)));
                                                 }),
                                                 nullptr));
                                         }),
                                         nullptr);
        laugh->setTag(kFirstFormLaughTag);
        figure->runAction(laugh);
    }
    // A null target keeps the one the camera has and changes only how it follows.
    auto follow = [](GameObject* target, bool smooth) {
        Camera2D* camera = Camera2D::current;
        if (!camera) return;
        if (target) camera->setTarget(target);
        camera->setEasedFollow(smooth);
        camera->setSlowFollow(false);
    };
    // Counted from the start of the fight: the transformation begins at 2.5 s, the title shows at
    // 10 s, the camera returns to the heroine at 12 s, she can move again at 14 s and the first
    // pattern is chosen at 14.8 s.
    runAction(Sequence::create(call([this, follow] { follow(this, true); }), wait(2.5f), call([this, follow] {
                                   follow(nullptr, true);
                                   transform();
                               }),
                               wait(7.5f), call([this] { showTitleBound("Super Anguis"); }), wait(2.0f),
                               call([this, follow] { follow(player, true); }), wait(2.0f), call([this, follow] {
                                   if (player) player->unlockControls();
                                   follow(nullptr, false);
                               }),
                               wait(0.8f), call([this] { chooseNextPattern(); }), nullptr));
}

void AnguisFinal::transform() {
    playSound(AudioStrut::teleport_in);
    shake(true, Vec2(2, 3));
    if (!firstFormSprite) return;
    Sprite* figure = firstFormSprite;
    Animation* haha = hahaAnimation;
    Animation* stand = standAnimation;
    figure->runAction(Sequence::create(wait(0.9f), CallFunc::create([figure, haha, stand] {
                                           figure->stopActionByTag(kFirstFormIdleTag);
                                           figure->stopActionByTag(kFirstFormLaughTag);
                                           playSound(AudioStrut::anguis_lol);
                                           if (!haha || !stand) return;
                                           figure->runAction(Sequence::create(
                                               Repeat::create(Animate::create(haha), 4), CallFunc::create([figure, stand] {
                                                   figure->runAction(RepeatForever::create(Animate::create(stand)));
                                               }),
                                               nullptr));
                                       }),
                                       nullptr));
    Sprite* rays = Sprite::createWithSpriteFrameName("get_egg_lights.png");
    // The rays are a child of the figure, drawn behind it. They turn 36 degrees a second, so they
    // make a little over half a turn before reveal removes them.
    if (rays) {
        rays->setPosition(160, 160);
        rays->setOpacity(0);
        figure->addChild(rays, -1);
        rays->runAction(SmoothFadeIn::create(0.8f, 0, 255));
        rays->runAction(RotateBy::create(20, 720));
    }
    Sprite* white = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    // The figure is made transparent instead of being removed, because the white picture is its
    // child and still has to fade out. A sprite's opacity does not pass to its children by
    // default, which is why the rays need removing separately.
    auto reveal = [this, figure, rays] {
        if (rays) rays->removeFromParent();
        figure->setOpacity(0);
        if (sprite) sprite->setVisible(true);
        for (AnguisPart* part : parts())
            if (part->sprite) part->sprite->setVisible(true);
        shake(false);
    };
    if (!white) {
        // Without the white picture the form still changes at its time.
        runAction(Sequence::create(wait(5.3f), call(reveal), nullptr));
        return;
    }
    white->setPosition(160, 160);
    white->setOpacity(0);
    white->setScale(100);
    figure->addChild(white, 1);
    // The swap happens under full white: 1.8 s of waiting, 2.0 s of fading in and 1.5 s of holding
    // make 5.3 s, the same time as in the branch without the picture. The white is gone at 7.8 s.
    white->runAction(Sequence::create(wait(1.8f), CallFunc::create([] {
                                          if (Camera2D::current) Camera2D::current->setShakeAmplitude(Vec2(2, 4));
                                      }),
                                      SmoothFadeIn::create(2.0f, 0, 255), CallFunc::create([] { playSound(AudioStrut::anguis_lol); }),
                                      wait(1.5f), CallFunc::create(reveal), wait(1.0f),
                                      SmoothFadeOut::create(1.5f, 255, 0), RemoveSelf::create(), nullptr));
}

// --- the chooser, the strikes and the hurt reaction ------------------------------------------------------

void AnguisFinal::chooseNextPattern() {
    // This is the heroine's life as the interface shows it, not the boss's own life member. The
    // retry every 4 s keeps the chain alive meanwhile.
    if (Interface::life == 0) {
        // She is dead and the death menu is up: the boss waits for her to live again.
        runAction(Sequence::create(wait(4.0f), call([this] { chooseNextPattern(); }), nullptr));
        return;
    }
    // Draws 0 to 5 and repeats while the result equals the previous pattern: after pattern 2, the
    // draws 2, 2, 4 give 4. The count starts at 1 for this first draw, so no more than kMaxRedraws
    // draws are made. If the last pattern was 5, the fallback is (5 + 1) % 6 = 0.
    int a = GameRandom::next() % 6;
    for (int draws = 1; a == lastPattern; ++draws) {
        // A source that keeps repeating gives the next pattern in the table instead.
        if (draws >= kMaxRedraws) {
            a = (lastPattern + 1) % 6;
            break;
        }
        a = GameRandom::next() % 6;
    }
    lastPattern = a;
    switch (a) {
    case 0:
        attackHandSlam();
        break;
    case 1:
        attackBallFans();
        break;
    case 2:
        attackFistPunches();
        break;
    case 3:
        attackHandPatrol();
        break;
    case 4:
        attackFloorSweep();
        break;
    // Stands for 5, the one value left over by the cases above.
    default:
        attackQuake();
        break;
    }
}

// Counts a strike only when the heroine's own sword meets the boss's strike zone while the boss is
// vulnerable. Contacts with other colliders of the boss, or with a sword of another owner, are
// ignored.
void AnguisFinal::onTriggerEnter(ContactInfo& contact) {
    Collider* own = contact.colliderA;
    Collider* other = contact.colliderB;
    if (!vulnerable || !own || own != triggerCollider || !other || !other->hasTag("Sword") || !player ||
        other->owner != player)
        return;
    // Kept from going below 0, because update and the rest of the fight test for exactly 0 or for
    // more than 0.
    life = std::max(life - 1, 0);
    // Must come before the re-arming action below: the reaction stops all actions on the boss and
    // would cancel it, leaving the boss invulnerable.
    hurtReaction();
    vulnerable = false;
    // After the last strike nothing re-arms the boss, so further blows do not start the death
    // again.
    if (life > 0) runAction(Sequence::create(wait(1.0f), call([this] { setVulnerable(true); }), nullptr));
    // The heroine handles the same contact from her side, where her sword has to be the first
    // collider and the boss's zone the second.
    ContactInfo reversed(other, own);
    reversed.state = contact.state;
    player->onTriggerEnter(reversed);
    EnemyCommon::playHitEffect(this, contact);
    playSound(AudioStrut::hitboss);
}

// This also cancels a pending call of the chooser, so the caller has to schedule the next step
// itself. Actions on the sprites go on, because stopAllActions reaches only the node it is called
// on.
void AnguisFinal::stopPattern() {
    stopAllActions();
    for (AnguisPart* part : parts())
        part->stopAllActions();
}

// A pattern cut short does not reach the steps that would switch these things off, so they are
// undone here for both hurtReaction and reset.
void AnguisFinal::clearPatternLeftovers() {
    shake(false);
    for (AnguisHand* hand : {static_cast<AnguisHand*>(leftHand), static_cast<AnguisHand*>(rightHand)}) {
        if (!hand) continue;
        hand->setOpenHandZone(false);
        hand->disableSolid();
    }
    // The quake's white screen goes with the pattern that would have lifted it.
    if (whiteScreenShown()) whiteScreenOut();
}

// Called from inside the strike, with life already lowered. The pattern is stopped first, so that
// its moves do not compete with the way home and its own call of the chooser does not start a
// second chain.
void AnguisFinal::hurtReaction() {
    stopPattern();
    clearPatternLeftovers();
    // With life left, everything glides home within a second. At 0 the parts stay where the last
    // strike caught them and the death takes over from there.
    if (life > 0) {
        const std::pair<AnguisHand*, Vec2> hands[2] = {{leftHand, leftHandHome}, {rightHand, rightHandHome}};
        for (const auto& entry : hands) {
            // A plain pointer, not a structured binding: C++17 lambdas cannot capture bindings.
            AnguisHand* hand = entry.first;
            const Vec2& home = entry.second;
            if (!hand) continue;
            // A pattern may have tilted the hand's sprite. The turn back runs on the sprite,
            // beside the hand's move, and is skipped when there is no tilt.
            if (hand->sprite && hand->sprite->getRotation() != 0) hand->sprite->runAction(RotateTo::create(0.8f, 0));
            hand->runAction(Sequence::create(SmoothyMoveTo::create(1.0f, home), call([hand] {
                                                 hand->startIdle();
                                                 hand->closeFist();
                                             }),
                                             nullptr));
        }
        if (head)
            head->runAction(Sequence::create(SmoothyMoveTo::create(1.0f, headHome),
                                             call([this] { head->startIdle(); }), nullptr));
        // An absolute target is needed here: a strike during a stun can stop the boss between its
        // 128 px down and its 128 px up, and a relative move would keep that error.
        runAction(SmoothyMoveTo::create(1.0f, getInitialPosition()));
    }
    Vector<FiniteTimeAction*> steps = {call([this] {
                                           if (head) head->playAnimation(AnguisFaceHurt, false, false);
                                       }),
                                       wait(duration(AnguisFaceHurt)), call([this] {
                                           if (head) head->playAnimation(AnguisFaceStand, true, false);
                                       })};
    if (life > 0) {
        // The chooser waits 2.5 s beyond the hurt animation, while the moves home take 1 s, so the
        // next pattern starts with the parts in place.
        steps.pushBack(wait(2.5f));
        steps.pushBack(call([this] { chooseNextPattern(); }));
    } else {
        steps.pushBack(call([this] {
            if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeInMusic(1.0f, 0);
            if (head) head->playAnimation(AnguisFaceHurt, false, false);
        }));
        steps.pushBack(wait(duration(AnguisFaceHurt) * 0.5f));
        steps.pushBack(call([this] {
            // Stopped halfway through the second hurt animation, so the death begins with the face
            // held in that pose.
            if (head) head->stopAnimation();
            playDeathSequence();
        }));
    }
    runAction(Sequence::create(steps));
}

// --- moves shared by the patterns ----------------------------------------------------------------------------

void AnguisFinal::appendImpact(Vector<FiniteTimeAction*>& steps, bool sound) const {
    // Adds half a second to the caller's sequence. If that sequence is stopped before its last
    // step, clearPatternLeftovers ends the shake instead.
    steps.pushBack(call([sound] {
        if (sound) playSound(AudioStrut::guardian_punchimpact);
        shake(true, Vec2(2, 3));
    }));
    steps.pushBack(wait(0.5f));
    steps.pushBack(call([] { shake(false); }));
}

// Blinks red for 0.5 s as a warning, falls in 0.25 s, rests 0.3 s and rises in 0.5 s, 1.55 s in
// all. It does not call the chooser, so the pattern that uses it must allow for that time and go
// on by itself.
void AnguisFinal::slamHand(AnguisHand* hand) {
    if (!hand) return;
    const Vec2 from = hand->getPosition();
    const float height = hand->sprite ? hand->sprite->getContentSize().height : 0;
    // Brings the lower edge of the hand's picture to the arena's floor, the position being the
    // picture's centre. With the floor at 32, a height of 64 and the hand at 252, the drop is 32 +
    // 32 - 252 = -188.
    const float drop = arena.getMinY() + height * 0.5f - from.y;
    hand->runAction(Sequence::create(call([hand] { hand->blinkRed(); }), wait(0.5f),
                                     call([hand] { hand->setOpenHandZone(true); }), MoveBy::create(0.25f, Vec2(0, drop)),
                                     call([hand] {
                                         hand->setOpenHandZone(false);
                                         playSound(AudioStrut::guardian_punchimpact);
                                         shake(true, Vec2(2, 3));
                                     }),
                                     wait(0.3f), call([] { shake(false); }), SmoothyMoveTo::create(0.5f, from), nullptr));
}

// Decides what a slam hit. If the pictures of the two hands do not overlap, it throws debris and
// the pattern under way goes on; if they do, it cancels the pattern and takes over the chain
// itself.
void AnguisFinal::resolveHandSlam(AnguisHand* hand) {
    if (!hand) return;
    AnguisHand* other = hand == leftHand ? static_cast<AnguisHand*>(rightHand) : static_cast<AnguisHand*>(leftHand);
    if (!other || !hand->sprite || !other->sprite ||
        !hand->sprite->getBoundingBox().intersectsRect(other->sprite->getBoundingBox())) {
        spawnSlamDebris(hand);
        return;
    }
    // The fist struck the other hand: the boss is stunned.
    stopAllActions();
    // The head's actions are left alone here, and the sequence below runs on the head. A strike
    // still ends it, since stopPattern covers the parts too.
    if (leftHand) leftHand->stopAllActions();
    if (rightHand) rightHand->stopAllActions();
    if (!head) return;
    const float mouth = duration(AnguisFaceOpenMouth);
    // The stun takes 7 s when the mouth animation is no longer than 1.25 s: 0.5 s of delay, 3.25 s
    // with the head lowered, 1.25 s back up and 2 s of rest before the chooser. For a longer
    // animation the wait after it stays at 2 s and the total grows.
    head->runAction(Sequence::create(
        call([other] { other->hitPulse(); }), wait(0.5f), call([this] {
            shake(false);
            head->stopIdle();
            head->playAnimation(AnguisFaceOpenMouth, false, false);
            head->smoothMoveTo(1.25f, headHome + Vec2(0, -226));
        }),
        wait(mouth), call([this] { head->playAnimation(AnguisFaceStand, true, false); }),
        wait(std::max(3.25f - mouth, 2.0f)), call([this] {
            if (rightHand) rightHand->smoothMoveTo(1.25f, rightHandHome);
            if (leftHand) leftHand->smoothMoveTo(1.25f, leftHandHome);
        }),
        SmoothyMoveTo::create(1.25f, headHome), call([this] {
            head->startIdle();
            for (AnguisHand* h : {static_cast<AnguisHand*>(rightHand), static_cast<AnguisHand*>(leftHand)})
                if (h) h->closeFist();
            for (AnguisHand* h : {static_cast<AnguisHand*>(leftHand), static_cast<AnguisHand*>(rightHand)})
                if (h) h->startIdle();
        }),
        wait(2.0f), call([this] { chooseNextPattern(); }), nullptr));
    // Runs beside the head's sequence: down from 0.5 s, up from 3.75 s, home at 5 s, together with
    // the head in the 7 s case. The two moves are relative and cancel each other out.
    runAction(Sequence::create(wait(0.5f), SmoothyMove::create(1.25f, Vec2(0, -128)), wait(2.0f),
                               SmoothyMove::create(1.25f, Vec2(0, 128)), nullptr));
}

void AnguisFinal::whiteScreenIn() {
    Layer* layer = whiteScreenLayer();
    Sprite* white = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    if (!layer || !white) return;
    white->setPosition(getPosition());
    white->setOpacity(0);
    white->setScale(120);
    // The tag is how whiteScreenShown and whiteScreenOut find this sprite again; no pointer to it
    // is kept.
    layer->addChild(white, 1, kWhiteScreenTag);
    white->runAction(SmoothFadeIn::create(1.0f, 0, 255));
}

// A white screen that is already fading out counts as not shown, because whiteScreenOut takes its
// tag away first.
bool AnguisFinal::whiteScreenShown() const {
    Layer* layer = LayersGesture::current ? whiteScreenLayer() : nullptr;
    return layer && layer->getChildByTag(kWhiteScreenTag);
}

void AnguisFinal::whiteScreenOut() {
    Layer* layer = whiteScreenLayer();
    Node* white = layer ? layer->getChildByTag(kWhiteScreenTag) : nullptr;
    if (!white) return;
    // Untagged at once: a second call, or the next white screen, does not find this one.
    white->setTag(-1);
    // The fade-in may still be running and would go on writing the opacity against the fade-out.
    white->stopAllActions();
    white->runAction(Sequence::create(SmoothFadeOut::create(1.0f, 255, 0), RemoveSelf::create(), nullptr));
}

void AnguisFinal::spawnExplosion(Vec2 position, bool big) {
    BossDeathShow::spawnExplosion(position, big, 100);
}

void AnguisFinal::spawnRandomExplosion() {
    // rand() % n over an empty range draws nothing and gives the range's start.
    auto below = [](int span) { return span > 0 ? GameRandom::next() % span : 0; };
    // Keeps the explosions inside the arena: for one of 320 by 240, y runs from 48 to 167 and x
    // from 48 to 271. The order of draws is y, x, then size, so swapping these lines changes what
    // a given random sequence produces.
    const float y = 48.0f + below(static_cast<int>(arena.size.height) - 120);
    const float x = 48.0f + below(static_cast<int>(arena.size.width) - 96);
    const bool big = GameRandom::next() % 2 == 0;
    BossDeathShow::spawnExplosion(arena.origin + Vec2(x, y), big, 101);
}

// --- reset and the object's life in and out of play ---------------------------------------------------------

void AnguisFinal::reset() {
    // Puts the boss back to its state before the fight and leaves it waiting: the chain of
    // patterns is cut here and not started again, which is startBattle's task.
    GameObject::reset();
    stopAllActions();
    stopAnimation();
    if (sprite) sprite->stopAllActions();
    life = maxLife;
    phase = 0;
    // A reset within a second of a strike would otherwise cancel its re-arming for good.
    vulnerable = true;
    playBodyAnimation();
    clearPatternLeftovers();
    // The wall solidity is separate from the solid that clearPatternLeftovers has just disabled,
    // so it is switched off on its own.
    for (AnguisHand* hand : {static_cast<AnguisHand*>(leftHand), static_cast<AnguisHand*>(rightHand)})
        if (hand) hand->setWallSolid(false);
    const Vec2 homes[3] = {leftHandHome, rightHandHome, headHome};
    const std::vector<AnguisPart*> all = parts();
    for (size_t i = 0; i < all.size(); ++i) {
        AnguisPart* part = all[i];
        // The pattern under way ran on the parts too, and would call the chooser again.
        part->stopAllActions();
        // Stopping the part's actions does not stop those of its sprite, and a turn, pulse or
        // blink cut off midway would leave its last rotation, scale or colour behind.
        if (part->sprite) {
            part->sprite->stopAllActions();
            part->sprite->setRotation(0);
            part->sprite->setScale(1);
            part->sprite->setColor(Color3B::WHITE);
            part->sprite->setOpacity(255);
        }
        // The qualified call runs the base class's reset directly and passes by an override in the
        // part's class.
        part->GameObject::reset();
        part->setObjectPosition(homes[i]);
        part->stopAnimation();
        part->startIdle();
    }
    // Comes after the loop, which stopped the animations of the parts and would have ended this
    // one as well.
    if (head) head->playAnimation(AnguisFaceStand, true, false);
    for (AnguisHand* hand : {static_cast<AnguisHand*>(leftHand), static_cast<AnguisHand*>(rightHand)})
        if (hand) hand->closeFist();
}

// The parts are objects in their own right and would stay in play after the boss. The destructor
// calls leaveForGood again, so that method has to bear being called twice.
void AnguisFinal::destroyObject() {
    for (AnguisPart* part : parts())
        part->leaveForGood();
    Boss::destroyObject();
}

// Once bossDead is set, the boss itself is no longer paused and its sequences run on, but the
// parts still are. The sprite is paused separately, since pausing a node in cocos2d-x does not
// reach its children.
void AnguisFinal::pauseObject() {
    if (!paused && !bossDead) {
        paused = true;
        if (sprite) sprite->pause();
        pause();
    }
    for (AnguisPart* part : parts())
        part->pauseObject();
}

// Mirrors pauseObject. The paused flag keeps a second call from resuming the boss twice, while the
// call still goes on to the parts.
void AnguisFinal::resumeObject() {
    if (paused && !bossDead) {
        paused = false;
        if (sprite) sprite->resume();
        resume();
    }
    for (AnguisPart* part : parts())
        part->resumeObject();
}

void AnguisFinal::activate() {
    // The boss goes first, because it puts the frames and animations under the names of AnguisPart
    // into the shared caches; the parts load after that.
    GameObject::activate();
    loadResources();
    for (AnguisPart* part : parts())
        part->activate();
    for (AnguisPart* part : parts())
        part->loadResources();
}

void AnguisFinal::deactivate() {
    // Runs in the opposite order to activate: the parts let go of their resources before the boss
    // removes the frames and animations from the shared caches.
    GameObject::deactivate();
    for (AnguisPart* part : parts())
        part->deactivate();
    for (AnguisPart* part : parts())
        part->unloadResources();
    unloadResources();
}
