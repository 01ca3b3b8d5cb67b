// The start point: the slow drop, the landing show and the light shafts.
#include "events/StartingGame.h"

#include "events/LightColumn.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "core/AnimationBuilder.h"
#include "core/GameRun.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "world/ObjectRegistry.h"

USING_NS_CC;

namespace {

constexpr float kColumnWidth = 24.0f;
constexpr float kColumnHeight = 240.0f;
constexpr float kStartingFrameTime = 0.06f;

void heroineAnimation(PlayerObject* heroine, const std::string& name, float fps, bool loop) {
    Animation* animation = buildAnimation(name, "playerSpriteSheet");
    if (!animation || heroine->currentAnimation == animation) return;
    heroine->runAnimation(animation, fps, loop, false);
}

} // namespace

const std::vector<LightRay> StartingGame::kLightRays = {
    {"lumiere0.png", -3, 12, 3.5f}, {"lumiere1.png", -8, 12, 4.0f}, {"lumiere2.png", 3, -12, 3.0f}};

StartingGame* StartingGame::create(ValueMap& data) {
    auto* object = new StartingGame();
    if (!object->initWithData(data)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool StartingGame::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    auto flag = data.find("CanGoBiblio");
    canGoBiblio = flag == data.end() || flag->second.asBool();
    return init();
}

bool StartingGame::init() {
    Collider* column = Collider::create(kColumnWidth, kColumnHeight, "StartingGame", "StartingGame", this);
    column->setOffset(0, -kColumnHeight / 2);
    setTriggerCollider(column);
    if (canGoBiblio) prompt.build();
    arrived = false;
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    controller = player ? player->getController() : nullptr;
    setName("StartingGame");
    addType("StartingGame");
    buildGlow();
    // Never added to a parent: its own actions must run all the same.
    onEnter();
    return true;
}

void StartingGame::buildGlow() {
    glow = createLightColumn("lumieresland5", 5, getPosition() + Vec2(0, -48), kLightRays);
}

void StartingGame::holdCrouch(PlayerObject* heroine) {
    heroine->setCrouching(true);
    heroine->stopAnimation();
    heroine->crouchPending = false;
    heroine->setCrouching(true);
}

void StartingGame::releaseCrouch(PlayerObject* heroine) {
    heroine->setCrouching(false);
    heroine->crouchPending = false;
}

void StartingGame::lightGlow() {
    if (!glow) return;
    glow->runAction(SmoothFadeIn::create(kGlowFade, 0, kGlowOpacity));
    glowLit = true;
}

void StartingGame::playPlayerArrival() {
    lightGlow();
    if (arrived || !player) return;
    player->setObjectPosition(getPosition());
    player->lockControls();
    heroineAnimation(player, "player_doublejumpfall", 12.5f, true);
    if (player->body) {
        // Put up in the air: she is not standing any more, whatever the last step said.
        player->body->grounded = false;
        player->body->gravity = true;
        player->body->setMaxVelocity(player->body->getMaxVelocity().x, kSinkSpeed);
        // Her own movement caps the fall every frame with this: it holds the slow sink too.
        player->setMaxFallSpeed(kSinkSpeed);
    }
    playSound(AudioStrut::teleport_in);
}

void StartingGame::setArrived() {
    arrived = true;
    if (leadsToLibrary()) lightGlow();
}

void StartingGame::update(float dt) {
    GameObject::update(dt);
    if (!glowSeated && glow) {
        // The beam comes down onto the floor under the start point, whatever height it hangs at.
        float floorY = 0;
        if (floorUnderColumn(getPosition(), kColumnWidth / 2, floorY)) standColumnOn(glow, floorY);
        glowSeated = true;
    }
    updateLibraryPrompt();
    if (!arrived && player && player->body && player->body->grounded) land();
}

void StartingGame::deactivate() {
    // The room is left with her: its prompt must not stay on the HUD over the next one.
    prompt.hide();
    GameObject::deactivate();
}

void StartingGame::land() {
    // The beam lit her way down; where it leads nowhere it goes out, as it answers no Up.
    if (!leadsToLibrary() && glow) {
        glow->stopAllActions();
        glow->runAction(SmoothFadeOut::create(kGlowFade, glow->getOpacity(), 0));
    }
    // Set down under the beam with neither the drop nor a door (brought back here after a fall):
    // the way back to the library is lit all the same, as it is whenever she has come here.
    if (leadsToLibrary() && !glowLit) lightGlow();
    arrived = true;
    player->body->setMaxVelocity(player->body->getMaxVelocity().x, kFallSpeed);
    player->setMaxFallSpeed(kFallSpeed);
    player->setHardLanding(true);
    Animation* fallHard = buildAnimation("player_fallhard", "playerSpriteSheet");
    heroineAnimation(player, "player_fallhard", 50.0f / 3, false);

    const int frames = fallHard ? int(fallHard->getFrames().size()) : 0;
    PlayerObject* heroine = player;
    if (!heroine->sprite) return;
    heroine->sprite->runAction(Sequence::create(
        DelayTime::create(frames > 3 ? float(frames - 3) * kStartingFrameTime : 0.0f),
        CallFunc::create([heroine] { holdCrouch(heroine); }),
        CallFunc::create([heroine] { heroineAnimation(heroine, "player_crouch", 50.0f / 3, true); }),
        CallFunc::create([heroine] { heroine->setHardLanding(false); }),
        CallFunc::create([heroine] { heroineAnimation(heroine, "player_mid", 20, true); }),
        DelayTime::create(0.1f),
        CallFunc::create([heroine] { heroineAnimation(heroine, "player_stand", 20, false); }),
        CallFunc::create([heroine] { releaseCrouch(heroine); }), DelayTime::create(0.5f),
        CallFunc::create([heroine] { heroine->unlockControls(); }), nullptr));
}

// --- the way back to the library ----------------------------------------------------------------------------

Collider* StartingGame::upArea() const {
    return canGoBiblio ? triggerCollider : nullptr;
}

bool StartingGame::leadsToLibrary() const {
    return canGoBiblio && !ObjectRegistry::findObjectByName("ChooseBookLauncher");
}

bool StartingGame::answersUpNow() const {
    return arrived && leadsToLibrary();
}

void StartingGame::updateLibraryPrompt() {
    if (!player || !leadsToLibrary()) return;
    // Out of her hands (a door's walk, a death, a lift, a scene): Up answers nothing, so nothing asks
    // for it.
    if (!player->controllable || player->inCutscene) {
        prompt.hide();
        return;
    }
    // Only while her Up would be the beam's: where she touches a door or a chest as well and stands
    // nearer it, the prompt goes and Up takes that.
    const bool inside = player->body && player->body->grounded && player->upGoesTo(this);
    if (prompt.update(inside, !inside, controller)) leaveForLibrary();
}

void StartingGame::leaveForLibrary() {
    prompt.dismiss();
    player->lockControls();
    heroineAnimation(player, "player_doublejumpfall", 12.5f, true);
    if (player->body) {
        player->body->gravity = false;
        player->body->setVelocity(player->body->getVelocity().x, kSinkSpeed);
        player->body->setMaxVelocity(player->body->getMaxVelocity().x, kSinkSpeed);
    }
    playSound(AudioStrut::teleport_out);
    runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([] {
                                   if (GameRun* run = GameRun::running()) run->returnToLibrary();
                               }),
                               nullptr));
}
