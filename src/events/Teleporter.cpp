// The teleporter pad: its light column, the "Hold Up" prompt, the lift-off, and the slow arrival
// that ends in a hard landing on the pad.
#include "events/Teleporter.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "core/GameRun.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "events/LightColumn.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"

USING_NS_CC;

namespace {

constexpr float kTriggerWidth = 24.0f;
constexpr float kTriggerHeight = 240.0f;
constexpr float kLandingFrameTime = 0.06f;
constexpr float kFallSpeed = 6.0f;
constexpr int kLibraryRoom = 8;

int frameCount(PlayerObject* heroine, const std::string& name) {
    auto found = heroine->animations.find(name);
    return found != heroine->animations.end() && found->second ? int(found->second->getFrames().size()) : 0;
}

} // namespace

const std::vector<LightRay> Teleporter::kLightRays = {
    {"lumiere0.png", -6, 12, 3.5f}, {"lumiere1.png", -9, 12, 4.0f}, {"lumiere2.png", 3, -12, 3.0f}};

Teleporter* Teleporter::create(ValueMap& data) {
    auto* pad = new Teleporter();
    if (!pad->initWithData(data)) {
        delete pad;
        return nullptr;
    }
    pad->autorelease();
    return pad;
}

bool Teleporter::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    return init();
}

bool Teleporter::init() {
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    setSprite(Sprite::createWithSpriteFrameName("teleport_0000.png"));
    if (Animation* shimmer = buildAnimation("teleport", "materialsSpriteSheet")) {
        addAnimation(shimmer, "teleport");
        shimmer->setDelayPerUnit(0.05f);
    }

    Collider* column = Collider::create(kTriggerWidth, kTriggerHeight, "Teleporter", "Teleporter", this);
    column->setOffset(0, -kTriggerHeight / 2);
    setTriggerCollider(column);

    prompt.build();
    arrived = true;
    activated = false;

    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    controller = player ? player->getController() : nullptr;
    setName("Teleporter");
    addType("Teleporter");

    buildLightColumn();
    GameRun* run = GameRun::running();
    isLibrary = roomId == kLibraryRoom && run && run->currentMapName().find("biblioin") != std::string::npos;
    // A world pad glows from the start; the library pad lights up only for a journey.
    if (!isLibrary && lightColumn) lightColumn->runAction(SmoothFadeIn::create(3.0f, 0, kColumnOpacity));
    // Never added to a parent: its own actions must run all the same.
    onEnter();
    return true;
}

void Teleporter::buildLightColumn() {
    lightColumn = createLightColumn("lumieresland7", 7, getPosition() + Vec2(0, 138), kLightRays);
}

// --- per frame ---------------------------------------------------------------------------------------

void Teleporter::update(float dt) {
    GameObject::update(dt);
    if (!columnSeated && lightColumn) {
        // The pad's light reaches down to the floor the pad lies on.
        float floorY = 0;
        if (floorUnderColumn(getPosition(), kTriggerWidth / 2, floorY)) standColumnOn(lightColumn, floorY);
        columnSeated = true;
    }
    // The library pad sleeps until an arrival has linked it to a world pad.
    if (isLibrary && !activated) return;

    if (sprite && !sprite->getActionByTag(kShimmerTag) && GameRandom::next() % 1200 < 10) {
        auto found = animations.find("teleport");
        if (found != animations.end() && found->second) {
            Animate* once = Animate::create(found->second);
            Action* shimmer = Sequence::create(once, once->reverse(), nullptr);
            shimmer->setTag(kShimmerTag);
            sprite->runAction(shimmer);
        }
    }
    if (player && player->controllable && !player->inCutscene) {
        updatePrompt();
    } else {
        // Out of her hands (a door's walk, a death, a lift, a scene): Up answers nothing, so nothing
        // asks for it.
        prompt.hide();
    }
    updateArrival();
}

void Teleporter::deactivate() {
    // The room is left with her: its prompt must not stay on the HUD over the next one.
    prompt.hide();
    GameObject::deactivate();
}

bool Teleporter::heroineOnPad() const {
    // On the pad and nearer it than any door or chest she touches as well: Up is the pad's.
    return player->upGoesTo(this);
}

void Teleporter::updatePrompt() {
    const bool touching = heroineOnPad();
    // A jump over the pad keeps the prompt; only stepping off it takes the prompt away.
    if (prompt.update(player->body && player->body->grounded && touching, !touching, controller)) depart();
}

void Teleporter::depart() {
    prompt.dismiss();
    player->lockControls();
    if (player->collider) player->collider->setEnabled(false);
    player->playAnimationNamed("player_doublejumpfall", 12.5f, true);
    if (player->body) {
        player->body->gravity = false;
        player->body->setVelocityY(kFloatSpeed);
        player->body->setMaxVelocityY(kFloatSpeed);
    }
    playSound(AudioStrut::teleport_out);

    if (isLibrary) {
        if (lightColumn) {
            lightColumn->stopActionByTag(kColumnFadeTag);
            lightColumn->runAction(SmoothFadeIn::create(3.0f, lightColumn->getOpacity(), kColumnOpacity));
        }
        // The link as it stands now: a later arrival may overwrite it before the lift ends.
        const std::string map = linkedMapName;
        const int room = linkedRoomID;
        const int pad = linkedTPID;
        runAction(Sequence::create(DelayTime::create(4.0f), CallFunc::create([map, room, pad] {
                                       if (GameRun* run = GameRun::running()) run->goToMap(map, room, pad);
                                   }),
                                   nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([] {
                                       if (GameRun* run = GameRun::running()) run->teleportToLibrary();
                                   }),
                                   nullptr));
    }
}

// --- arrivals ----------------------------------------------------------------------------------------

void Teleporter::updateArrival() {
    if (arrived || !player) return;
    if (player->collider && !player->collider->enabled &&
        player->getPosition().distance(getPosition()) < kLandingReach)
        player->collider->setEnabled(true);
    if (player->body && player->body->grounded) {
        land();
    } else if (player->getPositionY() < getPositionY() - kLandingReach) {
        // Sunk past the pad without landing (it lies inside the floor, or hangs over nothing): the
        // slow sink ends, and she falls as any fall does, to a floor or to the catch.
        endArrival();
        if (player->collider) player->collider->setEnabled(true);
        if (player->body) player->body->setMaxVelocityY(kFallSpeed);
        player->setMaxFallSpeed(kFallSpeed);
        player->unlockControls();
    }
}

void Teleporter::endArrival() {
    arrived = true;
    // The journey is over, however it ended: the light that carried her goes out.
    if (lightColumn) {
        Action* fade = SmoothFadeOut::create(3.0f, lightColumn->getOpacity(), 0);
        fade->setTag(kColumnFadeTag);
        lightColumn->runAction(fade);
    }
}

void Teleporter::land() {
    endArrival();
    player->body->setMaxVelocityY(kFallSpeed);
    player->setMaxFallSpeed(kFallSpeed);
    player->setHardLanding(true);
    player->playAnimationNamed("player_fallhard", 1.0f / kLandingFrameTime, false);
    if (!player->sprite) return;

    const int frames = frameCount(player, "player_fallhard");
    PlayerObject* heroine = player;
    heroine->sprite->runAction(Sequence::create(
        DelayTime::create(float(frames - 3) * kLandingFrameTime), CallFunc::create([heroine] {
            heroine->setCrouching(true);
            heroine->stopAnimation();
            heroine->playAnimationNamed("player_crouch", 1.0f / kLandingFrameTime, true);
            heroine->setHardLanding(false);
            heroine->playAnimationNamed("player_mid", 20, true);
        }),
        DelayTime::create(0.1f), CallFunc::create([heroine] {
            heroine->playAnimationNamed("player_stand", 20, false);
            // Up at once, without the stand-up of an ordinary crouch.
            heroine->crouching = false;
            heroine->crouchPending = false;
        }),
        DelayTime::create(0.75f), CallFunc::create([heroine] { heroine->unlockControls(); }), nullptr));
}

void Teleporter::startTeleport() {
    if (!player) return;
    if (lightColumn) lightColumn->setOpacity(76);
    player->setObjectPosition(getPosition() + Vec2(0, kArrivalHeight));
    player->lockControls();
    player->playAnimationNamed("player_doublejumpfall", 12.5f, true);
    if (RigidBody* body = player->body) {
        if (!body->active) body->setActive(true);
        // High in the air: whatever the last step said, she stands on nothing now.
        body->grounded = false;
        body->platform = nullptr;
        body->gravity = true;
        body->setMaxVelocityY(kFloatSpeed);
    }
    // Her own movement caps the fall with this every frame: it holds the slow sink too.
    player->setMaxFallSpeed(kFloatSpeed);
    if (player->collider) player->collider->setEnabled(false);
    playSound(AudioStrut::teleport_in);
    arrived = false;
}

void Teleporter::activateLink(int roomId, int tpId, std::string mapName) {
    const size_t extension = mapName.find(".plist");
    if (extension != std::string::npos) mapName.erase(extension, 6);
    linkedMapName = mapName;
    linkedRoomID = roomId;
    linkedTPID = tpId;
    activated = true;
    startTeleport();
}

// --- saved link (library pad only) -------------------------------------------------------------------------

void Teleporter::saveState(ValueMap& roomState) {
    if (!isLibrary) return;
    ValueMap& entry = savedStateEntry(roomState);
    entry["LinkedMapName"] = Value(linkedMapName);
    entry["LinkedRoomID"] = Value(linkedRoomID);
    entry["LinkedTPID"] = Value(linkedTPID);
    entry["Activated"] = Value(activated);
}

void Teleporter::loadState(ValueMap& roomState) {
    if (!isLibrary) return;
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    auto read = [entry](const char* key) {
        auto found = entry->find(key);
        return found == entry->end() ? Value() : found->second;
    };
    linkedMapName = read("LinkedMapName").asString();
    linkedRoomID = read("LinkedRoomID").asInt();
    linkedTPID = read("LinkedTPID").asInt();
    activated = activated || read("Activated").asBool();
}
