// The house opening: the story on the television, its skip, and the waking-up scene.
#include "events/IntroHouseCS.h"

#include "events/IntroCS.h"

#include "InputDevice.h"
#include "JoystickSlots.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRun.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "physics/Collider.h"
#include "player/Plimbo.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

// Plays a fixed chain of steps, each queued as a delayed action on this object by the step before
// it. start queues both the story and the waking-up, and update watches for a skip, which cancels
// whatever is still queued and reaches wakeUp early. From wakeUp on, both routes share one path:
// the set goes off, then playWithPad leads through beFrightened and equip to standUp. The controls
// locked in start are released only in that last step, so a broken link in the chain leaves the
// player locked.
USING_NS_CC;

namespace {

constexpr float kIntroHouseBoxWidth = 24.0f;
constexpr float kIntroHouseBoxHeight = 240.0f;
constexpr float kIntroHouseFrameTime = 0.08f;
// How far her pictures drop below her node while she sits (and backs away crouched), and while she
// takes up her sword: those pictures stand that many rows above their bottom edge.
constexpr float kSeatedDrop = -5.0f;
constexpr float kEquipDrop = -1.0f;
// The keys and pads that count for a skip.
constexpr int kLastKey = 100;
// With the button count below, a poll reads at most 8 x 32 = 256 pad buttons.
constexpr int kPads = 8;
constexpr int kButtons = 32;

Sprite* introBlackSquare(float scale) {
    Sprite* square = createSpriteFromArchive("divers.dat", "BlackSquareSword.png");
    if (square) square->setScale(scale);
    return square;
}

} // namespace

IntroHouseCS* IntroHouseCS::create() {
    auto* object = new (std::nothrow) IntroHouseCS();
    // The base init is called by name because the override below doesn't call it; initWithData
    // gets its base setup from GameObject::initWithData instead.
    if (!object || !object->GameObject::init() || !object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool IntroHouseCS::initWithData(ValueMap& data) {
    return GameObject::initWithData(data) && init();
}

bool IntroHouseCS::init() {
    Collider* box = Collider::create(kIntroHouseBoxWidth, kIntroHouseBoxHeight, "IntroHouseCS", "IntroHouseCS", this);
    box->setOffset(0, -kIntroHouseBoxHeight / 2);
    setTriggerCollider(box);
    done = false;
    listening = false;
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    // Stays null when no player is registered yet, so the object has to be made after her.
    player = found ? found->toPlayerObject() : nullptr;
    plimbo = dynamic_cast<Plimbo*>(ObjectRegistry::findObjectByName("Plimbo"));
    controller = player ? player->getController() : nullptr;
    pad = createSpriteFromArchive("intro.dat", "player_pad.png");
    if (pad && LayersGesture::current) LayersGesture::current->addChild(pad, 4);
    setName("IntroHouseCS");
    addType("IntroHouseCS");
    // Never added to a parent: its own actions must run all the same.
    onEnter();
    scheduleUpdate();
    return true;
}

// Null when there is no run or it isn't a Node, so callers test the result.
Node* IntroHouseCS::gameLayer() const {
    return dynamic_cast<Node*>(GameRun::running());
}

// Looked up by tag on every call instead of being kept in a field, so a story that has already
// left the scene reads as null and not as a stale pointer.
IntroCS* IntroHouseCS::runningIntro() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<IntroCS*>(scene->getChildByTag(kIntroTag)) : nullptr;
}

// Frame count times frame time: 20 frames at 0.08 s give 1.6 s. A missing animation gives 0, so
// the step waiting on it follows at once.
float IntroHouseCS::animationLength(const std::string& name, float frameTime) const {
    Animation* animation = buildAnimation(name, "playerSpriteSheet");
    return animation ? float(animation->getFrames().size()) * frameTime : 0.0f;
}

void IntroHouseCS::start() {
    if (done) return;
    if (player) player->lockControls();
    if (Node* layer = gameLayer()) layer->setVisible(false);
    runAction(Sequence::create(DelayTime::create(kIntroDelay), CallFunc::create([this] { openIntro(); }), nullptr));
    // Counted from the same moment as the delay above: the story opens at 1 s and lives 171 s, so
    // it is over at 172 s, 2 s before this fires.
    runAction(Sequence::create(DelayTime::create(kWakeUpDelay), CallFunc::create([this] { wakeUp(); }), nullptr));
}

void IntroHouseCS::openIntro() {
    listening = true;
    Scene* scene = Director::getInstance()->getRunningScene();
    IntroCS* intro = IntroCS::create();
    // Added to the scene and not to the game layer, which start has hidden: a child of an
    // invisible node isn't drawn.
    if (scene && intro) scene->addChild(intro, 2, kIntroTag);
}

// --- the skip ---------------------------------------------------------------------------------------------

void IntroHouseCS::update(float dt) {
    GameObject::update(dt);
    if (!listening) return;
    IntroCS* intro = runningIntro();
    if (!intro || !intro->skippable) return;
    // Looking for newly connected pads is kept to one frame in 60, about every 2 s at the story's
    // 30 frames a second, while the slots are updated each frame before skipRequested reads them.
    if (Director::getInstance()->getTotalFrames() % 60 == 0) platform::JoystickSlots::scanAndUpdate();
    platform::JoystickSlots::update();
    if (skipRequested()) skip(intro);
}

// Tests what is held now, not a fresh press, so a key already down when the story becomes
// skippable skips it at once.
bool IntroHouseCS::skipRequested() const {
    for (int slot = 0; slot < kPads; ++slot) {
        if (!platform::JoystickSlots::isConnected(slot)) continue;
        for (int button = 0; button < kButtons; ++button)
            if (platform::JoystickSlots::isButtonPressed(slot, button)) return true;
    }
    platform::InputDevice* keys = platform::InputDevice::current();
    if (!keys) return false;
    for (int key = 0; key <= kLastKey; ++key)
        if (keys->isKeyPressed(key)) return true;
    return false;
}

// Listening stops first, so a key still held during the 0.8 s fade can't begin a second skip. This
// object's actions are cleared before the closing sequence is queued; clearing them afterwards
// would cancel that too, and wakeUp would never come.
void IntroHouseCS::skip(IntroCS* intro) {
    listening = false;
    intro->stopAllActions();
    // The pending story and waking-up steps go: the skip brings the room back itself.
    stopAllActions();
    const float fade = 0.8f;
    if (Sprite* square = introBlackSquare(200)) {
        square->setOpacity(0);
        intro->addChild(square, 99);
        square->runAction(FadeIn::create(fade));
    }
    // Ended from here rather than from the square: ending the story takes the square with it.
    runAction(Sequence::create(DelayTime::create(fade), CallFunc::create([this] {
                                   // Fetched again because the story may have gone during the
                                   // fade. It finishes before wakeUp so that the game's screen
                                   // settings are back when the room is shown.
                                   if (IntroCS* story = runningIntro()) story->finish();
                                   wakeUp();
                               }),
                               nullptr));
}

// --- waking up --------------------------------------------------------------------------------------------

void IntroHouseCS::wakeUp() {
    // Reached from the timer in start or from skip, but not both, since skip cancels the timer.
    if (Node* layer = gameLayer()) layer->setVisible(true);
    listening = false;
    done = true;
    addType(kOverType);
    if (pad) pad->setVisible(false);
    if (pad && player) pad->setPosition(player->getPosition() + Vec2(0, -5));
    if (plimbo && plimbo->sprite) plimbo->sprite->setVisible(false);
    if (player) {
        player->lockControls();
        // Seated with the pad: her seated pictures keep 5 rows of room under her, so she sits on the floor.
        player->setSpriteOffset(0, kSeatedDrop);
        // Stopped before the still frame is set, or a running animation would replace that frame.
        player->stopAnimation();
        if (player->sprite) player->sprite->setSpriteFrame("player_play_0000.png");
    }
    if (Node* layer = gameLayer()) {
        // Two squares lie on top of each other, so the black lifts slowly at first: after 3 s each
        // is at half opacity, and together they still hide three quarters of what is behind.
        for (int i = 0; i < 2; ++i) {
            Sprite* square = introBlackSquare(100);
            if (!square) continue;
            layer->addChild(square, 1000);
            square->runAction(Sequence::create(FadeOut::create(6.0f), RemoveSelf::create(), nullptr));
        }
    }
    roomPicture = createSpriteFromArchive("rooms.dat", "maison_room_0000.png");
    if (roomPicture) {
        if (roomPicture->getTexture()) roomPicture->getTexture()->setAliasTexParameters();
        // Camera limits hold the lower corner in the origin and the upper one in the size.
        auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
        const Rect limits = room ? room->getCameraLimits() : Rect::ZERO;
        // The midpoint of two corners: an origin of (100, 0) and a size of (580, 270) give (340,
        // 135), where the usual origin plus half the size would give (390, 135).
        roomPicture->setPosition((limits.origin.x + limits.size.width) / 2, (limits.origin.y + limits.size.height) / 2);
        if (LayersGesture::current) LayersGesture::current->addChild(roomPicture, 2);
    }
    // Both delays count from here. The black is gone at 6 s, the set goes off at 8 s, its glow
    // ends at 9.5 s and she plays from 10 s.
    runAction(Sequence::create(DelayTime::create(kTvOffDelay), CallFunc::create([this] { turnTvOff(); }), nullptr));
    runAction(Sequence::create(DelayTime::create(kPlayDelay), CallFunc::create([this] { playWithPad(); }), nullptr));
}

void IntroHouseCS::turnTvOff() {
    if (roomPicture) {
        // The set's glow dies away over the room rather than leaving it in one frame.
        roomPicture->runAction(Sequence::create(FadeOut::create(kTvGlowFade), RemoveSelf::create(), nullptr));
        // Dropped at once, because RemoveSelf takes the sprite off its parent when the fade ends.
        roomPicture = nullptr;
    }
    playSound(AudioStrut::tv_off);
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        sound->stopMusic();
        sound->musicFade = 0;
    }
    runAction(Sequence::create(DelayTime::create(2.25f), CallFunc::create([] {
                                   if (SoundEngine* sound = SoundEngine::getInstance()) {
                                       sound->playMusic(AudioStrut::Room);
                                       sound->fadeInMusic(2.5f, 1.0f);
                                   }
                               }),
                               nullptr));
}

void IntroHouseCS::playWithPad() {
    // The later steps use player without a test; they are reached only through here, so this check
    // covers them.
    if (!player) return;
    player->playAnimationNamed("player_play", 12.5f, false);
    PlayerObject* heroine = player;
    // The wait matches the animation's speed: 12.5 frames a second is 0.08 s a frame. The seated
    // drop is undone just before the next pictures start.
    runAction(Sequence::create(DelayTime::create(animationLength("player_play", kIntroHouseFrameTime)), CallFunc::create([this] {
                                   if (pad) pad->setVisible(true);
                               }),
                               CallFunc::create([heroine] { heroine->setSpriteOffset(0, 0); }),
                               CallFunc::create([heroine] { heroine->playAnimationNamed("player_turnunequip", 12.5f, false); }),
                               DelayTime::create(animationLength("player_turnunequip", kIntroHouseFrameTime)),
                               CallFunc::create([heroine] { heroine->setFacing(-1); }),
                               CallFunc::create([this] { beFrightened(); }), nullptr));
}

void IntroHouseCS::beFrightened() {
    player->setSpriteOffset(0, kSeatedDrop);
    player->setFacing(-1);
    player->playAnimationNamed("player_fear", 5.0f, true);
    // cocos2d keeps the actions of a node that hasn't entered paused; the move could then stand
    // still, and equip, called at its end, would not follow.
    if (!player->isRunning()) player->onEnter();
    GameRoom::runOnVisitor(player, Sequence::create(MoveBy::create(4.5f, Vec2(-100, 0)),
                                                    CallFunc::create([this] { equip(); }), nullptr));
}

void IntroHouseCS::equip() {
    player->setSpriteOffset(0, kEquipDrop);
    player->setFacing(1);
    player->playAnimationNamed("player_equip", 12.5f, false);
    Animation* animation = buildAnimation("player_equip", "playerSpriteSheet");
    const float frames = animation ? float(animation->getFrames().size()) : 0.0f;
    // The 0.08 s per frame is split 0.06 and 0.02, so the sound falls three quarters through. With
    // 10 frames it plays at 0.6 s, the animation ends at 0.8 s and she stands at 1.3 s.
    runAction(Sequence::create(DelayTime::create(frames * 0.06f),
                               CallFunc::create([] { playSound(AudioStrut::player_getitem); }),
                               DelayTime::create(frames * 0.02f + 0.5f), CallFunc::create([this] { standUp(); }),
                               nullptr));
}

void IntroHouseCS::standUp() {
    player->setFacing(-1);
    player->playAnimationNamed("player_stand", 50.0f / 3, true);
    player->setSpriteOffset(0, 0);
    // Comes last, so she can't be moved while a scripted picture or offset is still in place.
    player->unlockControls();
}
