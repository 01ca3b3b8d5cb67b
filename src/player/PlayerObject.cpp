// The heroine: construction, the frame's order, steering, posture and jumps, and her solid contacts.
#include "player/PlayerObject.h"

#include "player/PlayerConstants.h"

#include "actors/HitZonePowered.h"
#include "actors/StandingTrigger.h"
#include "audio/SoundEngine.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "objects/Collectible.h"
#include "objects/IcedObject.h"
#include "objects/PushableObject.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/RuneWheelState.h"
#include "core/AnimationBuilder.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "core/SaveSlots.h"
#include "effects/OneShotEffects.h"
#include "core/ResourceArchives.h"
#include "core/SteamManager.h"
#include "ui/DressedSprite.h"
#include "ui/Interface.h"
#include "world/MapTP.h"
#include "ui/Lexicom.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "effects/LayersGesture.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>

// Runs the heroine frame by frame. initWithPosition builds her rigid body, colliders, jump figures
// and sprites; afterwards update calls updateControl, then settles the HUD, her flip and her glow.
// updateControl branches: a scripted scene handles its own few steps and returns, while free play
// goes on through the swing, guard, movement, landing and animation steps. The contact callbacks
// do little themselves: they mostly leave flags and pointers (clingWall, oneWayBlock, ropeInReach,
// touchedDoor) that the movement steps read. Posture, gravity and top speed are shared state on
// the body, so the order of the calls decides which setting holds.
USING_NS_CC;

using namespace PlayerConstants;

// The first name has a second use: initWithPosition adds "_0000.png" to it for the frame that
// sizes her sprite and her glow. Another name put in front would change both.
const std::vector<std::string> PlayerObject::animationNames = {
    "player_stand",        "player_marche",       "player_run",
    "player_crouchwalk",   "player_jump",         "player_zenith",
    "player_fall",         "player_doublejumpfall", "player_doublejump",
    "player_mid",          "player_crouch",       "player_straff",
    "player_hitup",        "player_hitup2",       "player_hitup3",
    "player_hitcrouch",    "player_jumpattack",   "player_hitjump",
    "player_hitfall",      "player_straffattack", "player_hitdash",
    "player_vigorattack",  "player_crouchvigorattack", "player_vigorattackjump",
    "player_vigor_straffattack", "player_damage", "player_fallhard",
    "player_preclimb",     "player_climb",        "player_climbstay",
    "player_push",         "player_rodeo",        "player_rodeohit",
    "player_slide",        "player_turn1",        "player_out",
    "player_in",           "player_look",         "player_openchest",
    "player_death",        "player_musicom",      "player_fear",
    "player_equip",        "player_play",         "player_turnunequip",
};

// Read by position through EffectDash, EffectFog and EffectFog2, so a name inserted or moved here
// has to be matched in those constants.
const std::vector<std::string> PlayerObject::effectNames = {"dash", "neutralimpact", "walljump",
                                                            "waterimpact", "fog", "fog2"};

// A hook shared by the whole class. When it is not set, a pause press opens nothing, yet it still
// ends that frame's control step in updateControl.
std::function<void(GameController*, Sprite*, bool)> PlayerObject::openPauseMenu;

// --- construction -----------------------------------------------------------------------------------------

PlayerObject* PlayerObject::create(Vec2 position) {
    // The nothrow form gives null instead of throwing, hence the test. The object is handed out
    // autoreleased, so whoever keeps her has to retain her.
    auto* player = new (std::nothrow) PlayerObject();
    if (!player) return nullptr;
    player->initWithPosition(position);
    player->autorelease();
    return player;
}

// The sword and the probe were registered with the engine and retained by hand, so they are taken
// out of the engine before the last reference goes; otherwise it would be left holding freed
// colliders. The callbacks are dropped first, so nothing they captured outlives her.
PlayerObject::~PlayerObject() {
    onDied = nullptr;
    onDoorTouched = nullptr;
    onWalkArrived = nullptr;
    uncrouchBlockerIds.clear();
    PhysicEngine* engine = PhysicEngine::getInstance();
    if (swordCollider) engine->removeCollider(swordCollider);
    if (uncrouchProbe) engine->removeCollider(uncrouchProbe);
    CC_SAFE_RELEASE_NULL(swordCollider);
    CC_SAFE_RELEASE_NULL(shieldCollider);
    CC_SAFE_RELEASE_NULL(uncrouchProbe);
}

// Turns a wanted height into a launch speed and the number of frames until that speed is used up.
// With gravity 2, scale 10 and height 30, g is 0.3, s is sqrt(18) = 4.243, velocity is 4.243 +
// 0.141 = 4.384, and frames is 14.6 cut down to 14. Gravity, scale and height must all be above
// zero, since both g and height are divisors.
void PlayerObject::jumpParameters(float gravityAmount, float scale, float height, float& velocity, int& frames) {
    // Single precision throughout, in this order: the table of jumps depends on it.
    const float g = gravityAmount * scale * 0.015f;
    const float s = std::sqrt(2.0f * g * height);
    // The plain speed for the height, s, is raised by s / height, so the addition weighs more on
    // low jumps than on high ones.
    velocity = s + s / height;
    frames = static_cast<int>(velocity / g);
}

bool PlayerObject::initWithPosition(Vec2 position) {
    GameObject::init();
    installHeroineMusicomHooks();

    setObjectPosition(position);
    respawnPoint = position;
    floatY = position.y;
    zDepth = 6;
    guard.guardCentre = position;

    RigidBody* rigid = RigidBody::create();
    // A body that is already there is kept, and the settings below then apply to that one rather
    // than to the new one.
    if (!body) setRigidBody(rigid);
    body->wholeMove = false;
    body->frozen = false;
    body->gravity = true;
    // The ground and air sets, the same a scripted scene puts back.
    resetBodyParameters();
    // The vertical part is more than a direction: it is read back below as the gravity amount for
    // jumpParameters, so it must be set before the jump figures are worked out.
    body->direction = Vec2(0, 2);

    // These boxes are kept for later swaps. updatePostureColliders chooses between the crouching
    // and standing pairs, and setAttacking picks among the sword boxes by the kind of swing.
    crouchTriggerRect = Rect(0, 0, 10, 22);
    standTriggerRect = Rect(0, 0, GameRoom::kHeroineTriggerWidth, GameRoom::kHeroineHeight);
    crouchBodyRect = Rect(0, 0, 14, 22);
    standBodyRect = Rect(0, 0, GameRoom::kHeroineWidth, GameRoom::kHeroineHeight);
    swordRect = Rect(0, 0, 16, 11.9f);
    swordRectSmash = Rect(0, 0, 16, 11.9f);
    swordRectUp = Rect(0, 0, 8, 14);
    swordRectDash = Rect(0, 0, 16, 36);
    swordRectVigor = Rect(0, 0, 32, 11.9f);
    swordRectFinisher = Rect(0, 0, 16, 28);

    // Her body: the places the maps send her to are judged with this same box.
    Collider* main = Collider::create(GameRoom::kHeroineWidth, GameRoom::kHeroineHeight, "Player", "Player", this);
    // The solid body passes through these, but the trigger collider below ignores nothing except
    // "Player". That is how enemies and collectibles still reach onTriggerEnter without blocking
    // her way.
    main->ignoreList = {"Player", "Ennemi", "NPC", "Bille", "Collectible"};
    setCollider(main);
    Collider* trigger = Collider::create(GameRoom::kHeroineTriggerWidth, GameRoom::kHeroineHeight, "Player", "Player", this);
    trigger->ignoreList = {"Player"};
    setTriggerCollider(trigger);

    // Gravity is taken from the fall speed, doubled for a jump cut short and halved for the double
    // jump. The launch speeds below are worked out again for the same heights, so a new
    // maxFallSpeed changes how long the jumps last rather than how high they are meant to go.
    gravityScale = maxFallSpeed;
    jumpCutGravityScale = gravityScale * 2.0f;
    doubleJumpGravityScale = gravityScale / 2.0f;
    const float amount = body->direction.y;
    jumpParameters(amount, gravityScale, jumpHeight, jumpVelocity, wallJumpAnimFrames);
    jumpParameters(amount, gravityScale, runJumpHeight, runJumpVelocity, runJumpAnimFrames);
    jumpParameters(amount, gravityScale, floatJumpHeight, floatJumpVelocity, floatJumpAnimFrames);
    float unusedVelocity = 0;
    // Just the frame count is wanted here: the ordinary jump's animation is paced for a rise of
    // 24.2, while its launch speed comes from jumpHeight above.
    jumpParameters(amount, gravityScale, 24.2f, unusedVelocity, jumpAnimFrames);
    jumpParameters(amount, doubleJumpGravityScale, doubleJumpHeight, doubleJumpVelocity, doubleJumpAnimFrames);

    PhysicEngine* engine = PhysicEngine::getInstance();
    // Retained because she keeps her own pointer to it, and created disabled so that it cuts
    // nothing before a swing. setAttacking(false) puts it back in this state.
    swordCollider = Collider::create(16, 11.9f, "Sword", "Sword", this);
    if (!swordCollider->hasTag("Weapon")) swordCollider->addTag("Weapon");
    swordCollider->ignoreList = {"Player"};
    swordCollider->retain();
    swordCollider->trigger = true;
    swordCollider->setEnabled(false);
    engine->addCollider(swordCollider);

    // Feels for a ceiling over her when she wants to stand up. The ignore list leaves out people,
    // items and the blocks she can pass from below, so that none of them holds her in a crouch.
    uncrouchProbe = Collider::create(14, 16, "Uncrouch", "Uncrouch", this);
    uncrouchProbe->retain();
    uncrouchProbe->trigger = true;
    uncrouchProbe->setEnabled(true);
    uncrouchProbe->ignoreList = {"Player", "Ennemi", "NPC", "Uncrouch", "CrossableBloc", "Sword",
                                 "OneWayUpBloc", "TwoWayUpDownBloc", "Collectible"};
    engine->addCollider(uncrouchProbe);

    // The depth is part of the sheet's name: with zDepth 6 it becomes "playerSpriteSheet6". zDepth
    // therefore has to be set before this call.
    setSpriteSheet(true, std::string(kSheet) + std::to_string(zDepth), kSheet);
    const std::string firstFrame = animationNames.front() + "_0000.png";
    // From here to the end of the method, body means this sprite and hides the rigid body member
    // of the same name. Settings for the rigid body belong above this line.
    Sprite* body = Sprite::createWithSpriteFrameName(firstFrame);
    if (!body) {
        CCLOG("player.dat: frame %s is missing; the heroine is drawn empty", firstFrame.c_str());
        body = Sprite::create();
    }
    setSprite(body);

    buoySprite = Sprite::createWithSpriteFrameName("bouee_0000.png");
    // An empty sprite stands in for a missing frame, so the calls below and in setFlipX have
    // something to work on. The glow sprite further down is treated the same way.
    if (!buoySprite) buoySprite = Sprite::create();
    const Size bodySize = sprite->getContentSize();
    buoySprite->setPosition(Vec2(bodySize.width / 4.0f, bodySize.height / 4.0f));
    buoySprite->setAnchorPoint(Vec2(0.25f, 0.25f));
    buoySprite->setVisible(false);
    buoySprite->setCascadeOpacityEnabled(true);
    sprite->addChild(buoySprite);

    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, kSheet), name);
    playAnimation("player_stand", 20, true, false);

    sprite->setPosition(getPosition());
    sprite->setCascadeOpacityEnabled(true);

    setName("Player");
    addType("Player");
    camera = nullptr;
    lookDownTime = lookUpTime = 0;
    snapToPixel();

    Interface::addItem(ItemTunic, 0, 1);
    Interface::addItem(ItemSword, 0, 1);

    glowSprite = Sprite::createWithSpriteFrameName(firstFrame);
    if (!glowSprite) glowSprite = Sprite::create();
    glowSprite->setColor(Color3B::WHITE);
    glowSprite->setFlippedX(sprite->isFlippedX());
    // Scales her own opacity by 80 / 255, so a fully opaque heroine gets a glow of 80. updateGlow
    // sets its own value once a lit room is on screen.
    glowSprite->setOpacity(static_cast<GLubyte>(sprite->getOpacity() * 80 / 255));
    glowSprite->setPosition(Vec2(bodySize.width / 2.0f, bodySize.height / 2.0f));
    sprite->addChild(glowSprite, 1, kGlowTag);

    hudIdleTimer = 5.0f;
    // A timer runs after every frame's updates, the physics step's among them.
    Director::getInstance()->getScheduler()->schedule([this](float) { withdrawOffersElsewhere(); }, this, 0,
                                                      false, "UpOffers");
    // She never joins the scene tree, yet the ends of her landings, swings and climbs are actions on
    // her own node: enter it, so the engine runs them.
    onEnter();
    return true;
}

std::string PlayerObject::equipmentSheetName() {
    return DressedSprite::equipmentSheetName();
}

// Exchanges the texture of the whole batch while the sprites keep their frame rectangles, so an
// equipment sheet must have the same layout as the one it replaces. If the archive gives no
// texture, the current one stays.
void PlayerObject::refreshEquipmentSheet() {
    Texture2D* texture = getTextureFromArchive("player.dat", equipmentSheetName());
    if (!texture) return;
    // Nearest-pixel sampling keeps the art sharp when scaled; a newly loaded texture would
    // otherwise be smoothed.
    texture->setAliasTexParameters();
    if (!sprite) return;
    if (auto* batch = dynamic_cast<SpriteBatchNode*>(sprite->getParent())) batch->setTexture(texture);
}

// Flipping a cocos2d sprite does not flip its children, so the buoy is turned by hand. update
// calls this at the end of its step, once facing and skidding are settled.
void PlayerObject::setFlipX(bool flip) {
    GameObject::setFlipX(flip);
    if (buoySprite) buoySprite->setFlippedX(flip);
    if (swordCollider) swordCollider->setPosition(getPosition());
}

// --- her saved state ----------------------------------------------------------------------------------------

void PlayerObject::saveState(ValueMap& progress) {
    auto found = progress.find("Player");
    // An entry that is missing or is not a map is replaced by an empty one, because asValueMap
    // below needs a map. The reference taken from it writes straight into progress.
    if (found == progress.end() || found->second.getType() != Value::Type::MAP)
        progress["Player"] = Value(ValueMap());
    ValueMap& entry = progress["Player"].asValueMap();

    // loadState builds the same "Rune_" and "LexicomWord_" keys. A change to a prefix or a
    // syllable on one side makes existing saves lose those entries.
    for (size_t i = 0; i < RuneLetterCount; ++i)
        entry[std::string("Rune_") + runeSyllables[i]] = Value(runeAvailable[i]);
    for (const auto& word : Lexicom::getInstance()->knownWords)
        entry["LexicomWord_" + word.first] = Value(word.second);
    entry["Life"] = Value(Interface::life);
    entry["MaxLife"] = Value(Interface::heartContainers);
    Inventory::writeTo(entry);

    auto chests = entry.find("CoffresOpened");
    // The first save just plants a zero count and reports nothing. Later saves pass the stored
    // count to Steam, provided its statistics have arrived; writing them earlier would fail.
    if (chests == entry.end()) {
        entry["CoffresOpened"] = Value(0);
        return;
    }
    SteamManager* steam = SteamManager::getInstance();
    if (steam->achievements && steamAvailable && steam->achievements->statsReceived && SteamUserStats())
        SteamUserStats()->SetStat("Coffres", chests->second.asInt());
}

void PlayerObject::loadState(ValueMap& progress) {
    auto found = progress.find("Player");
    // Without a "Player" entry her present state is left as it is. With one, a rune that has no
    // key is set to unavailable, so runes from an earlier game do not carry over.
    if (found == progress.end()) return;
    const ValueMap& entry = found->second.asValueMap();

    for (size_t i = 0; i < RuneLetterCount; ++i) {
        auto rune = entry.find(std::string("Rune_") + runeSyllables[i]);
        runeAvailable[i] = rune != entry.end() && rune->second.asBool();
    }
    // The words she had heard, known again without a "new" mark.
    const std::string wordKey = "LexicomWord_";
    // Picks the words out of the flat entry by their 12-letter prefix: "LexicomWord_abc" with a
    // true value teaches "abc". Words stored as false are passed over.
    for (const auto& saved : entry)
        if (saved.first.compare(0, wordKey.size(), wordKey) == 0 && saved.second.asBool())
            Lexicom::getInstance()->learnWord(saved.first.substr(wordKey.size()));
    // Heart containers and life stay within what the heart bar can show, as the slot screen shows
    // them; the other counts are the inventory's own.
    const SavedHearts hearts = savedHearts(entry, playedSlotFile());
    Interface::setHeartContainers(hearts.containers);
    Interface::life = hearts.life;
    // Also gives the first tunic and sword, which are always owned.
    Inventory::readFrom(entry);
    refreshEquipmentSheet();
}

// --- small readers ----------------------------------------------------------------------------------------

bool PlayerObject::active(int action) const {
    // Without a controller no action counts as pressed, so callers need no test of their own.
    return controller && controller->isActionActive(action);
}

// Gives 0 for an action that is not held or when there is no controller. The callers compare with
// 1 to catch the first frame of a press.
int PlayerObject::heldFrames(int action) const {
    if (!controller) return 0;
    auto it = controller->heldFrames.find(action);
    return it == controller->heldFrames.end() ? 0 : it->second;
}

bool PlayerObject::grounded() const {
    return body && body->grounded;
}

bool PlayerObject::animationFinished() const {
    // Having no animation counts as finished, so a step that waits for the end does not wait for
    // something that is not playing.
    return !currentAnimate || currentAnimate->isDone();
}

bool PlayerObject::currentAnimationIs(const std::string& name) const {
    if (!currentAnimation) return false;
    auto it = animations.find(name);
    // Compares the animation objects, not the names: the stored entry must be the very one that is
    // playing. An unknown name gives false.
    return it != animations.end() && it->second == currentAnimation;
}

int PlayerObject::frameCount(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() || !it->second ? 0 : static_cast<int>(it->second->getFrames().size());
}

// Looks first at the block noted by applyOneWayRule, then at the body's platform. Both tests want
// the block's top to equal her lower edge exactly, so they hold when the physics step has set her
// flush on it. tryJump uses the answer to leave Down and Jump to the drop-through.
bool PlayerObject::onTwoWayBlock() const {
    if (!collider) return false;
    const float bottom = collider->getRect().getMinY();
    if (oneWayBlock && oneWayBlock->getRect().getMaxY() == bottom) return true;
    GameObject* platform = body ? static_cast<GameObject*>(body->platform) : nullptr;
    return platform && platform->isType("TwoWayUpDownBloc") && platform->collider &&
           platform->collider->getRect().getMaxY() == bottom;
}

// --- the frame --------------------------------------------------------------------------------------------

void PlayerObject::update(float dt) {
    // Control comes first so that the idle test and the flip below see this frame's state, not the
    // last one's.
    updateControl(dt);
    hudIdleTimer -= dt;
    const int watched[] = {InputAction::Attack, InputAction::Jump,    InputAction::Down,
                           InputAction::Left,   InputAction::Right,   InputAction::Up,
                           InputAction::Musicom, InputAction::PauseResume};
    // Whatever counts as acting hides the HUD and puts the wait back to five seconds, so it
    // returns after five quiet seconds in a row. A state that should keep it away has to be added
    // here.
    bool acting = inCutscene || !controllable || hurt || airborne || jumping || musicomOpen;
    for (int action : watched)
        acting = acting || active(action);
    if (acting) {
        hudIdleTimer = 5.0f;
        Interface::hide();
    }
    if (hudIdleTimer < 0 && !Interface::panelsShown) Interface::show();
    // During a skid she is drawn looking away from facing. With facing 1 the sprite is unflipped
    // as a rule, but flipped while she skids.
    setFlipX(skidding ? facing == 1 : facing == -1);
    updateGlow();
}

void PlayerObject::updateGlow() {
    if (!glowSprite || !sprite) return;
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    if (!room || !room->lightingOn) {
        glowSprite->setVisible(false);
        return;
    }
    glowSprite->setSpriteFrame(sprite->getSpriteFrame());
    glowSprite->setFlippedX(sprite->isFlippedX());
    // The glow follows both her opacity and the room's light: 255 * 135 * 0.5 / 255 gives 67 for
    // an opaque heroine at half intensity. So it fades with her when she flashes.
    const int opacity = static_cast<int>(sprite->getOpacity() * 135 * room->globalLightIntensity / 255.0f);
    glowSprite->setOpacity(static_cast<GLubyte>(opacity & 0xff));
    glowSprite->setVisible(true);
}

// True means that the press is swallowed. Besides the opening scene, an object named
// "FallInDarkness" in the current room or one of two maps, known by file name, has the same
// effect. Renaming any of them in the data lets the pause through.
bool PlayerObject::pauseRequestDropped() const {
    // The new game's opening holds the pause until she wakes up in the room.
    GameObject* opening = ObjectRegistry::findObjectByName("IntroHouseCS");
    if (opening && !opening->isType("IntroHouseCSDone")) return true;
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    if (room) {
        for (GameObject* object : room->objects)
            if (object && object->getName() == "FallInDarkness") return true;
        if (auto* map = dynamic_cast<GameMap*>(room->getParent())) {
            const std::string name = map->getMapName();
            if (name == "eden.plist" || name == "maison2.plist") return true;
        }
    }
    return false;
}

void PlayerObject::updateControl(float dt) {
    // The test for 1 makes one press ask once, however long it is held, and she must still have
    // life. Both ways out return before the base update, so she does not move on in the frame of
    // the press.
    if (heldFrames(InputAction::PauseResume) == 1 && Interface::life > 0) {
        if (pauseRequestDropped()) return;
        const bool saveAllowed = Interface::life != 0 && !inCutscene && controllable;
        if (openPauseMenu) openPauseMenu(controller, nullptr, saveAllowed);
        return;
    }

    GameObject::update(dt);
    updatePostureColliders();

    // While a jump is rising, the gravity is left as the jump set it, so that the heavier pull of
    // a jump cut short by updateJumpAnimation is not overwritten. In other states it returns to
    // the ordinary value here, which also ends the double jump's lighter pull.
    if ((jumping || doubleJumping) && !airborne && !doubleJumpFalling && !grounded()) {
        if (doubleJumping) body->acceleration.y = doubleJumpGravityScale;
    } else {
        body->acceleration.y = gravityScale;
    }
    if (grounded()) bounceCount = 0;
    updateStepEffects(dt);
    updateSwingSound();
    checkAutomaticDoors();

    // A walk under way holds her until it ends: another scene that gives her back meanwhile (a
    // door's arrival finishing, a fight's end) leaves it running, and its arrival still follows.
    if (walkingTo && !inCutscene) {
        controllable = false;
        if (triggerCollider) triggerCollider->setEnabled(false);
        inCutscene = true;
    }
    // Nothing below this block runs during a scripted scene: no timers, swings, steering or
    // animation choice. Whatever a scene needs from her must be done inside it.
    if (inCutscene) {
        // A scene can hand her back while she is still in the air; control then waits for real
        // ground with a platform under her. The return leaves the first free step to the next
        // frame.
        if (unlockOnLanding && grounded() && body->platform) {
            unlockOnLanding = false;
            controllable = true;
            if (triggerCollider) triggerCollider->setEnabled(true);
            inCutscene = false;
            return;
        }
        if (walkingTo) stepScriptedWalk(dt);
        if (openingChest) watchChestOpening();
        if (dying && Interface::life > 0) {
            flashClock += dt;
            // The rounded-up cosine is 1 for half of its cycle and 0 for the other half, so she
            // blinks between opaque and invisible. At a factor of 30 a full cycle takes about 0.21
            // seconds, half of it shown.
            const int opacity = static_cast<int>(255.0f * std::ceil(std::cos(30.0f * flashClock)));
            if (sprite) sprite->setOpacity(static_cast<GLubyte>(opacity & 0xff));
        }
        if (climbingOut) {
            // The vertical speed is held at zero while the climb's animation carries her. The
            // shift below moves the sprite alone, upward from the rope and downward onto it.
            body->velocity.y = 0;
            if (sprite && currentAnimationIs("player_preclimb"))
                sprite->setPositionY(sprite->getPositionY() + (onRope ? 12.0f : -12.0f));
        }
        return;
    }

    // Landing in an air swing carries it over into the ground swing at the same frame.
    if (grounded() && attacking &&
        (currentAnimationIs("player_jumpattack") || currentAnimationIs("player_vigorattackjump"))) {
        body->direction.x = 0;
        body->maxVelocity.x = walkSpeed;
        running = runByButton = false;
        attackKind = AttackGround;
        // Read before playAnimation, which replaces the animation the index belongs to.
        const int frame = getCurrentFrameIndex();
        playAnimation(vigorAttack ? "player_vigorattack" : "player_hitup", 1.0f / attackFrameTime, false, false);
        if (currentAnimate) currentAnimate->gotoFrame(frame);
    }
    // The body already reports ground while the flags still say she is in the air, which marks the
    // landing. Her leftover vertical speed is dropped here, ahead of the later steps.
    if (grounded() && (airborne || jumping)) body->velocity.y = 0;
    if (uncrouchProbe && uncrouchProbe->enabled)
        PhysicEngine::getInstance()->processContacts(uncrouchProbe, ContactFilterSolids);
    showDashDust();
    updateStateTimers(dt);

    updateSword();
    updateGuard();
    recordSafeGround();
    if (controllable && !musicomOpen) updateMovement();
    // Asked again because updateMovement may have started a scene through a door or a chest; the
    // landing and animation steps would then work against it.
    if (!inCutscene) {
        updateFallAndLanding(dt);
        updateAnimation();
    }
}

// --- steering ---------------------------------------------------------------------------------------------

void PlayerObject::updateMovement() {
    const float dt = Director::getInstance()->getDeltaTime();
    // Comes before the special states so that the press and release timers keep running on a rope,
    // on a wall or in water. Otherwise stale times could pass for double taps when she leaves
    // them.
    const bool downDoubleTapped = rememberInput(dt);
    // A special state that takes the frame skips running, crouching, jumping and swinging
    // altogether, so those states have to handle their own exits.
    if (steerSpecialStates(downDoubleTapped)) return;
    // Runs before steerSideways, which reads the running flag to decide whether a change of side
    // is a turn.
    capSpeed();
    steerSideways();
    runDustAndAirStrikeRun();
    holdAndCrouch(dt);
    // Jumping comes before swinging on purpose. startJump clears the ground at once, so Jump and
    // Attack pressed in the same frame from a stand give an air swing rather than a ground swing.
    tryJump();
    tryStartSwing();
    lookUpOrDown();
    if (upPressedFresh && grounded()) {
        // Doors go before chests. If the door has started a scene, the same press must not open a
        // chest as well.
        useTouchedDoor();
        if (!inCutscene) useTouchedChest();
    }
}

bool PlayerObject::rememberInput(float dt) {
    using namespace InputAction;
    const bool upActive = active(Up);
    // True for a single frame: the next line clears upReleased, and it comes back when Up is let
    // go. Holding Up while walking to a door therefore does not open it.
    upPressedFresh = upActive && upReleased;
    if (upActive && upReleased) upReleased = false;
    if (!upActive) upReleased = true;

    // Adds up held and released time and reports a double tap on the first frame of the second
    // press. Let go for 0.1 seconds and pressed again, it answers true once, since released is
    // then zeroed; after 0.2 seconds it answers false.
    auto sideTimer = [&](bool on, float& held, float& released) {
        bool doubleTap = false;
        if (on) {
            held += dt;
            if (released > 0 && released < 0.15f) doubleTap = true;
            released = 0;
        } else {
            released += dt;
            held = 0;
        }
        return doubleTap;
    };
    const bool leftTapped = sideTimer(active(Left), leftHeldTime, leftReleasedTime);
    const bool rightTapped = sideTimer(active(Right), rightHeldTime, rightReleasedTime);
    sideDoubleTapped = leftTapped || rightTapped;
    const bool downDoubleTapped = sideTimer(active(Down), downHeldTime, downReleasedTime);
    upHeldTime = upActive ? upHeldTime + dt : 0;
    return downDoubleTapped;
}

// Tries the states in order of precedence and returns true when one has used the frame. The wall
// is the exception: steerOnWall may decline, and the later tests and ordinary steering then go on.
bool PlayerObject::steerSpecialStates(bool downDoubleTapped) {
    // Down on the two-way block at the top of a rope climbs down onto it.
    if (!onRope && oneWayBlock && grounded() && body->platform == oneWayBlock->owner && ropeInReach &&
        active(InputAction::Down) && collider->getRect().getMinY() >= ropeInReach->getPosition().y) {
        startClimbOut(true);
        return true;
    }
    if (onRope) {
        steerOnRope();
        return true;
    }
    if (pushing) {
        steerPush();
        return true;
    }
    // The stomp needs a full vigor gauge as well as the double tap in the air. setRodeo empties
    // the gauge, so it cannot be started again straight away.
    if (!grounded() && downDoubleTapped && vigorTimer >= vigorFillTime) {
        setRodeo(true);
        return true;
    }
    if (wallClinging && steerOnWall()) return true;
    if (floating) {
        steerFloat();
        return true;
    }
    return false;
}

void PlayerObject::capSpeed() {
    using namespace InputAction;
    // The last two sides pressed are remembered so that a double tap counts for running only on
    // the same side. Left followed by Right leaves -1 and 1, which do not match.
    if (firstFrame(Left)) {
        previousDirectionPressed = lastDirectionPressed;
        lastDirectionPressed = -1;
    } else if (firstFrame(Right)) {
        previousDirectionPressed = lastDirectionPressed;
        lastDirectionPressed = 1;
    }
    auto doubleTapRun = [&](int action) {
        return controller->doublePressed[action] && controller->heldTime[action] > 0.2f &&
               controller->heldTime[action] < 0.5f;
    };
    if (previousDirectionPressed == lastDirectionPressed && (doubleTapRun(Left) || doubleTapRun(Right))) {
        body->maxVelocity.x = runSpeed;
        running = true;
        runByButton = false;
        turning = false;
    } else if (active(Shoulder) && (controller->heldTime[Left] > 0.2f || controller->heldTime[Right] > 0.2f)) {
        if (!turning) {
            body->maxVelocity.x = runSpeed;
            running = true;
            runByButton = true;
            turning = false;
        }
    } else if (!active(Left) && !active(Right)) {
        // Both sides must have been free for more than 0.1 seconds before the run ends, so a quick
        // change from one side to the other keeps the running speed.
        if (rightReleasedTime > 0.1f && leftReleasedTime > 0.1f) {
            body->maxVelocity.x = walkSpeed;
            running = runByButton = false;
        }
    } else if (running && runByButton && !turning && !active(Shoulder) && !controller->doublePressed[Right] &&
               !controller->doublePressed[Left] && controller->lastHoldTime[Shoulder] > 0.1f) {
        // Ends a run that was started with the shoulder button once it is let go. A run from a
        // double tap has runByButton false and lasts until the sides are released or another step
        // stops it.
        body->maxVelocity.x = walkSpeed;
        running = runByButton = false;
    }
}

void PlayerObject::steerSideways() {
    // On the way up from a wall jump neither side steers nor turns her, which lets the jump carry
    // her clear of the wall. Steering comes back once she stops rising.
    const bool rising = wallJumped && body->velocity.y > 0;
    const bool mayFace = !rising && !attacking && !wallClinging;
    // This differs from mayFace in one case: during an air swing she can still be steered, but she
    // keeps looking the way the swing began.
    const bool maySteer = !rising && !(grounded() && attacking) && !wallClinging;
    const float steer = body->auxVector1.x;
    if (active(InputAction::Left)) {
        // Must be tested before facing changes below, since the old facing is what shows a turn.
        // Walking turns stop her dead; a running change of side is left out.
        if (facing == 1 && grounded() && !crouching && !crouchPending && !running) {
            turning = true;
            body->velocity.x = 0;
        }
        if (maySteer) body->direction.x = -steer;
        if (mayFace) facing = -1;
    } else if (active(InputAction::Right)) {
        if (facing == -1 && grounded() && !crouching && !crouchPending && !running) {
            turning = true;
            body->velocity.x = 0;
        }
        if (maySteer) body->direction.x = steer;
        if (mayFace) facing = 1;
    } else if (!wallClinging && maySteer) {
        body->direction.x = 0;
    } else if (!wallJumped) {
        // While she clings with no side held, this presses her against the wall. A wall on her
        // left gives wallJumpDirection 1, so the direction becomes -1, toward it.
        body->direction.x = static_cast<float>(-wallJumpDirection);
    }
}

void PlayerObject::runDustAndAirStrikeRun() {
    if (body->direction.x == 0 || crouching || wallClinging) return;
    const bool airStrike = attacking && (attackKind == AttackUp || attackKind == AttackDown);
    // Holding Attack in an upward or downward air strike raises her to running speed. startJump
    // arms airStrikeReady and the dust below disarms it, so the boost comes once per such jump.
    if (active(InputAction::Attack) && airStrikeReady && !grounded() && airStrike) {
        running = true;
        runByButton = false;
        body->maxVelocity.x = runSpeed;
    }
    if (running && ((!skidding && !attacking && dashDustReady && grounded()) ||
                    (airStrike && airStrikeReady && !grounded()))) {
        const Size size = sprite->getContentSize();
        // Taking away half the sprite's size gives its lower left corner. The puff then sits 12
        // units in when she faces right and 12 + 36 = 48 when she faces left, which puts it behind
        // her.
        const Vec2 at = sprite->getPosition() + Vec2(12.0f + (facing == -1 ? 36.0f : 0.0f), 10.0f) -
                        Vec2(size.width / 2.0f, size.height / 2.0f);
        playSheetFx(effectNames[EffectDash], at, kFxSheet, 6, sprite->isFlippedX(), 1.0f / 24.0f);
        dashDustReady = airStrikeReady = false;
    }
}

void PlayerObject::holdAndCrouch(float dt) {
    const bool downActive = active(InputAction::Down);
    if (attacking) {
        // A ground swing roots her to the spot. The dash swing is left alone because its speed was
        // given to it by tryStartSwing.
        if (grounded() && attackKind != AttackDash) body->direction.x = 0;
    } else {
        setCrouching(grounded() && downActive);
    }

    if (grounded() && downActive && body->direction.x == 0 && !attacking)
        downStillTime += dt;
    else
        downStillTime = 0;
}

// Under a low ceiling she may not jump out of a crouch, since she could not stand up. Among the
// swings, just the upward and downward ones allow a jump. The press has to be new, and
// jumpReleased comes back at the end once the button is up.
void PlayerObject::tryJump() {
    using namespace InputAction;
    // Only on the first frame of the press; no grace period and no buffering.
    if ((uncrouchBlockers == 0 || (!crouching && !crouchPending)) &&
        (!attacking || attackKind == AttackUp || attackKind == AttackDown) && jumpReleased && firstFrame(Jump)) {
        if (grounded()) {
            // Down on a two-way block at rest is the drop through it, handled by the contact.
            if (!(active(Down) && body->velocity.x == 0 && onTwoWayBlock())) startJump();
        } else if (!wallClinging && doubleJumpReady && Interface::itemCount(ItemSkill, SkillDoubleJump) > 0) {
            // The second jump replaces her vertical speed instead of adding to it, so its strength
            // is the same whether she was rising or falling. The lighter gravity set with it is
            // kept up by updateControl.
            body->velocity.y = jumpVelocity;
            body->acceleration.y = doubleJumpGravityScale;
            stopAnimation();
            doubleJumpReady = false;
            doubleJumping = true;
            jumpReleased = false;
            fallPeakY = getPosition().y;
            playSound(AudioStrut::player_doublejump);
        }
    }
    if (!active(Jump)) jumpReleased = true;
}

void PlayerObject::tryStartSwing() {
    using namespace InputAction;
    const bool attackActive = active(Attack), upActive = active(Up), downActive = active(Down);
    // In the air Up or Down starts a strike without Attack: holding Down alone gives AttackDown.
    // On the ground a fresh Attack press is needed, and the kind follows her posture.
    if ((attackReleased && attackActive) || (!grounded() && (upActive || downActive))) {
        const bool skip = (wallClinging && upActive) || attacking || doubleJumping;
        bool starts = false;
        AttackKind kind = AttackGround;
        if (!skip) {
            if (!grounded()) {
                starts = upActive || downActive || firstFrame(Attack);
                kind = upActive ? AttackUp : downActive ? AttackDown : AttackAir;
            } else if (firstFrame(Attack)) {
                starts = true;
                kind = crouching ? AttackCrouch : (running && !skidding) ? AttackDash : AttackGround;
            }
        }
        if (starts) {
            attackKind = kind;
            if (kind == AttackDash) {
                // The dash is a slide: full speed forward with no steering, worn down by the
                // deceleration set here. Control is taken away, so updateMovement stays out until
                // the swing's end gives it back.
                running = runByButton = false;
                body->direction.x = 0;
                body->velocity.x = facing * runSpeed;
                body->maxVelocity.x = runSpeed;
                body->deceleration.x = runSpeed / 42.0f;
                controllable = false;
            } else if (kind == AttackCrouch || kind == AttackGround) {
                body->direction.x = 0;
                running = runByButton = false;
                body->maxVelocity.x = walkSpeed;
            }
            setAttacking(true);
        }
    }
    // A new strike is armed when the button is up, the swing is over and no double jump is under
    // way. Holding the button through a swing therefore does not arm the next one.
    if (!attackActive) {
        attackReleased = true;
        if (!swingStruck && !attacking && !doubleJumping) swingCanStrike = true;
    }
}

// Looking up or down while standing still moves the camera.
void PlayerObject::lookUpOrDown() {
    const bool downActive = active(InputAction::Down), upActive = active(InputAction::Up);
    const bool still = grounded() && body->velocity.x == 0 && body->direction.x == 0 && controllable && !attacking;
    if (downActive && still) {
        // Counts a fixed sixtieth per call, not real time, so the camera moves after about sixty
        // steps of standing still. Any movement, swing or loss of control starts the count again.
        lookDownTime += kFrame;
        lookUpTime = 0;
    } else {
        lookDownTime = 0;
    }
    if (upActive && still) {
        lookUpTime += kFrame;
        lookDownTime = 0;
    } else {
        lookUpTime = 0;
    }
    if (camera) {
        if (lookUpTime > 1)
            camera->moveOffsetTo(Vec2(0, -40), 1);
        else if (lookDownTime > 1)
            camera->moveOffsetTo(Vec2(0, 40), 1);
        else
            camera->resetOffset(1);
    }
}

// attackKind has to be set before a swing is switched on, since the gauge and the hit box both
// depend on it. Switching off makes the engine forget the sword's contacts, so the next swing
// meets the same target as a new one.
void PlayerObject::setAttacking(bool on) {
    if (!on) {
        stopAnimation();
        if (swordCollider) {
            PhysicEngine::getInstance()->forgetContacts(swordCollider);
            swordCollider->setEnabled(false);
        }
        vigorAttack = false;
        attacking = false;
        return;
    }
    // Swings within half a second of each other go round 0, 1, 2 and back to 0; a longer pause
    // starts again at 0. Step 2 gives the ground swing its taller finishing box.
    comboStep = timeSinceAttack > 0.5f ? 0 : (comboStep + 1) % 3;
    timeSinceAttack = 0;
    turning = skidding = false;
    const bool gaugeKind = attackKind == AttackCrouch || attackKind == AttackGround || attackKind == AttackAir;
    // Worked out before the next line empties the gauge. A swing made too early still empties it,
    // so attacking quickly keeps the strong swing from building up; upward and downward strikes
    // leave the gauge alone.
    vigorAttack = vigorTimer >= vigorFillTime && gaugeKind;
    if (gaugeKind || attackKind == AttackDash) vigorTimer = 0;
    if (swordCollider) {
        // The hit box of the swing, placed for its kind; when it cuts follows the swing's frames.
        Rect rect = swordRect;
        switch (attackKind) {
        case AttackGround:
            rect = comboStep == 2 ? swordRectFinisher : swordRect;
            break;
        case AttackAir:
            rect = swordRectFinisher;
            break;
        case AttackUp:
            rect = swordRectUp;
            break;
        case AttackDash:
            rect = swordRectDash;
            break;
        case AttackSmash:
            rect = swordRectSmash;
            break;
        default:
            break;
        }
        // The strong swing's wide box wins over whatever the kind or the combo step chose.
        // Crouching and downward swings without it use the basic box.
        if (vigorAttack) rect = swordRectVigor;
        swordCollider->setRect(rect);
        placeSword();
    }
    attacking = true;
}

// --- acceleration, friction and skids --------------------------------------------------------------------

void PlayerObject::accelerationAndFriction() {
    if (swingStruck || attacking || body->direction.x == 0) return;
    const float cap = body->maxVelocity.x;
    // Slowing down depends on how long a side was held: past about 0.3 seconds she glides to a
    // stop, after a short tap she halts sharply. Running on the ground with a cap of 2.6, the
    // deceleration is 0.1 after a long hold and about 0.19 after a tap.
    const bool longHold = leftHeldTime > 0.3f || rightHeldTime >= 0.3f || wallJumped;
    if (grounded()) {
        if (longHold)
            body->deceleration.x = running ? cap / 26.0f : cap / 12.0f;
        else
            body->deceleration.x = running ? cap / 14.0f : cap;
    } else if (longHold) {
        body->airDeceleration.x = running ? cap / 48.0f : cap * 0.03125f;
    } else {
        body->airDeceleration.x = body->airAcceleration.x = running ? cap / 28.0f : cap / 14.0f;
    }
}

void PlayerObject::skidEnd() {
    if (!skidding) return;
    const float vx = body->velocity.x;
    // She still slides against the way she faces, with 0.1 of slack so that a tiny leftover speed
    // does not count. On the ground a lost run ends the skid as well; in the air the slide alone
    // decides.
    const bool against = (facing == -1 && vx > 0.1f) || (facing == 1 && vx < -0.1f);
    const bool ends = grounded() ? (!against || !running) : !against;
    if (!ends) return;
    skidding = running = runByButton = false;
    dashDustReady = true;
    // Turning facing over as the skid flag drops keeps the picture steady. A skid with facing 1
    // was drawn flipped, and facing -1 without a skid is drawn flipped too.
    if ((facing == -1 && body->direction.x <= 0) || (facing == 1 && body->direction.x >= 0)) {
        turning = false;
        facing = -facing;
    }
    body->maxVelocity.x = walkSpeed;
    body->airAcceleration.x = walkSpeed;
}

// --- posture and jumps ------------------------------------------------------------------------------------

void PlayerObject::setCrouching(bool on) {
    // Standing up needs a free ceiling. With something overhead a crouched heroine falls through
    // to the crouch code below and stays down, while one already standing is left as she is.
    if (!on && uncrouchBlockers <= 0) {
        if (crouching) {
            running = runByButton = false;
            body->maxVelocity.x = walkSpeed;
            if (!active(InputAction::Left) && !active(InputAction::Right)) body->velocity.x = 0;
            crouchPending = true;
        }
        crouching = false;
        if (crouchPending) body->velocity.x = 0;
        return;
    }
    if (!on && !crouching) return;
    // crouchPending marks the change between postures, going down as well as coming up. While it
    // is set she stands still and updatePostureColliders keeps the low boxes.
    if (!crouching) crouchPending = true;
    turning = false;
    crouching = true;
    running = false;
    body->maxVelocity.x = walkSpeed;
    if (crouchPending || body->direction.x == 0) {
        body->velocity.x = 0;
        body->direction.x = 0;
    } else {
        body->maxVelocity.x = crouchWalkSpeed;
    }
}

void PlayerObject::updatePostureColliders() {
    if (uncrouchProbe) {
        uncrouchProbe->setPosition(getPosition());
        // The probe has to be moved and asked before a box is chosen, because its contacts raise
        // uncrouchBlockers. An old count could let her stand up inside a ceiling.
        PhysicEngine::getInstance()->processContacts(uncrouchProbe, ContactFilterSolids);
    }
    if (crouching || crouchPending || (attacking && attackKind == AttackDown)) {
        collider->setRect(crouchBodyRect);
        // With a height of 22, half of it being 11, the low box ends 13 + 11 = 24 units below her
        // position. The height and the offset belong together: changing one alone lifts her feet
        // or sinks them into the floor.
        collider->setOffset(0, -13);
        triggerCollider->setRect(crouchTriggerRect);
        triggerCollider->setOffset(0, -13);
    } else if (uncrouchBlockers == 0) {
        // Reached when she wants to stand and nothing is overhead. If something is, neither branch
        // runs and the boxes stay as they were.
        collider->setRect(standBodyRect);
        collider->setOffset(0, -GameRoom::kHeroineBodyDrop);
        triggerCollider->setRect(standTriggerRect);
        triggerCollider->setOffset(0, -GameRoom::kHeroineBodyDrop);
    }
}

void PlayerObject::setClimbing(bool on) {
    if (on) {
        if (attacking) setAttacking(false);
        floating = false;
        setSpriteOffset(0, 0);
        if (buoySprite) buoySprite->setVisible(false);
        canSplash = true;
        running = runByButton = crouching = crouchPending = turning = false;
        // Makes the last side presses look long past, so a press just before the rope and one just
        // after it do not add up to a double tap.
        leftReleasedTime += 100;
        rightReleasedTime += 100;
        body->maxVelocity.x = walkSpeed;
        body->platform = nullptr;
        body->grounded = false;
        onRope = true;
        return;
    }
    // Starts the pause that touchRope checks: for 0.2 seconds she cannot take hold again, so
    // holding Up does not put her straight back on the rope she left.
    timeSinceRope = 0;
    ropeCollider = nullptr;
    body->maxVelocity = Vec2(walkSpeed, maxFallSpeed);
    body->direction.y = body->auxVector1.y;
    onRope = false;
}

void PlayerObject::setRodeo(bool on) {
    // The early return matters for the off case: without it, a call made when no stomp is under
    // way would hand back control that a scene or landing had taken.
    if (on == rodeo) return;
    if (on) {
        body->maxVelocity.y = maxFallSpeed;
        endWallCling();
        doubleJumping = false;
        controllable = false;
        rodeoStarting = true;
        rodeoLanded = false;
        body->direction.x = 0;
        body->velocity = Vec2::ZERO;
        // The stomp is paid for here with the whole gauge, and the stomp counts start again from
        // zero.
        vigorTimer = 0;
        characterStomps = objectStomps = 0;
        playSound(AudioStrut::player_rodeo);
        rodeo = true;
        return;
    }
    controllable = true;
    if (camera) camera->shaking = false;
    rodeoStarting = true;
    rodeoLanded = false;
    rodeo = false;
}

void PlayerObject::setHardLanding(bool on) {
    hardLanding = on;
    if (on) {
        controllable = false;
        setCrouching(true);
        playSound(AudioStrut::player_fallimpact);
        if (sprite) playFx(effectNames[EffectFog], sprite->getPosition(), 6, 1.0f / 24.0f);
        return;
    }
    // A scripted scene that took her while she was down keeps her until it lets her go.
    if (!inCutscene) controllable = true;
    if (!active(InputAction::Down)) setCrouching(false);
}

void PlayerObject::setFallDamageLanding(bool on) {
    // Both kinds of heavy landing share the hardLanding flag, so the old value is kept to tell a
    // real end from a call made when she was not down. Without it, the death check below could act
    // on a landing that never was.
    const bool wasHard = hardLanding;
    hardLanding = on;
    if (on) {
        controllable = false;
        if (camera) {
            camera->shaking = true;
            camera->shakeAmplitude = Vec2(0, 2);
        }
        setCrouching(true);
        takeDamage(1, false);
        playSound(AudioStrut::player_fallimpact);
        if (sprite) playFx(effectNames[EffectFog], sprite->getPosition(), 6, 1.0f / 24.0f);
        return;
    }
    running = runByButton = false;
    body->maxVelocity.x = walkSpeed;
    dashDustReady = false;
    if (!inCutscene) controllable = true;
    if (camera) camera->shaking = false;
    if (!active(InputAction::Down)) setCrouching(false);
    // A fall that took her last half heart ends in the one death every other blow ends in.
    if (wasHard && Interface::life == 0) die();
}

void PlayerObject::startJump() {
    jumpReleased = false;
    jumping = true;
    // Leaving the ground here, not at the next physics step, makes the rest of this frame treat
    // her as airborne.
    body->grounded = false;
    body->platform = nullptr;
    if (pushing) setPushing(false, nullptr);
    airStrikeReady = true;
    endWallCling();
    wallJumped = false;
    floating = false;
    setSpriteOffset(0, 0);
    if (buoySprite) buoySprite->setVisible(false);
    canSplash = true;
    // Kept with jumpCutPending for updateJumpAnimation, which measures the rise from this height
    // to decide whether the jump is cut short.
    jumpStartY = getPosition().y;
    jumpCutPending = true;
    body->velocity.y = running ? runJumpVelocity : floatJump ? floatJumpVelocity : jumpVelocity;
    playSound(AudioStrut::player_jump);
    // The puff goes to her feet: half the sprite's height down and 6 up again. For a sprite 96
    // high that is 6 - 48 = -42 from her centre.
    if (sprite)
        playFx(effectNames[EffectFog2], sprite->getPosition() + Vec2(0, 6 - sprite->getContentSize().height / 2.0f), 6,
               1.0f / 24.0f);
}

void PlayerObject::playJumpAnimationAt(int animFrames) {
    // Stretches the animation over the given number of frames at sixty a second. Six pictures over
    // 18 frames play at 6 * 60 / 18 = 20 a second, which lasts 0.3 seconds. animFrames must not be
    // zero.
    const float fps = frameCount("player_jump") * 60.0f / static_cast<float>(animFrames);
    playAnimation("player_jump", fps, false, false);
    jumpCutPending = false;
}

// Running, floating, wall and rope jumps return early, before the height cut at the end, so
// letting go of Jump does not shorten them here. The order of the tests decides when several flags
// are set.
void PlayerObject::updateJumpAnimation() {
    if (running && !doubleJumpReady) {
        playJumpAnimationAt(runJumpAnimFrames);
        return;
    }
    if (floatJump) {
        playJumpAnimationAt(floatJumpAnimFrames);
        return;
    }
    if (wallJumped) {
        playJumpAnimationAt(wallJumpAnimFrames);
        return;
    }
    if (jumpedOffRope) {
        playJumpAnimationAt(wallJumpAnimFrames);
        return;
    }
    const int frames = frameCount("player_jump");
    const float fps = frames * 60.0f / static_cast<float>(jumpAnimFrames);
    // The pictures can run out while she is still rising. The jump is then started again two
    // pictures from its end, at index 4 of six, so that the last ones repeat instead of the whole
    // take-off.
    if (currentAnimationIs("player_jump") && animationFinished()) {
        playAnimation("player_stand", 20, true, false);
        playAnimation("player_jump", fps, false, false);
        if (currentAnimate && frames >= 2) currentAnimate->gotoFrame(frames - 2);
    } else {
        playAnimation("player_jump", fps, false, false);
    }
    // Variable height: Jump released before the rise of jumpCutRise falls back harder.
    if (getPosition().y >= jumpStartY + jumpCutRise) {
        // Looked at from the height of jumpCutRise onward. If Jump is still held there, the cut is
        // called off for the rest of the jump and a later release changes nothing; if it was let
        // go before, gravity doubles.
        if (active(InputAction::Jump)) jumpCutPending = false;
        body->acceleration.y = jumpCutPending ? jumpCutGravityScale : gravityScale;
    }
}

void PlayerObject::showDashDust() {
    const bool airStrike = attacking && (attackKind == AttackUp || attackKind == AttackDown);
    // In ordinary movement this just arms the dust again, when she falls, strikes in the air or
    // stands still. The puff itself belongs to the end of a turn or a ground swing made while
    // running.
    if (!skidding && !turning && !onRope && !wallClinging && !crouching && !crouchPending &&
        (!attacking || airStrike)) {
        if ((!grounded() && airStrike) || (!grounded() && body->velocity.y <= 0) ||
            (!running && body->velocity.x == 0))
            dashDustReady = true;
        return;
    }
    if (!running || skidding || !grounded()) return;
    if (attacking) {
        if (!currentAnimationIs("player_hitup") && !currentAnimationIs("player_hitup2") &&
            !currentAnimationIs("player_hitup3") && !currentAnimationIs("player_hitcrouch"))
            return;
    } else if (!turning || !currentAnimationIs("player_turn1")) {
        return;
    }
    if (!animationFinished() || !sprite) return;
    const Rect box = sprite->getBoundingBox();
    playFx(effectNames[EffectDash], box.origin + Vec2(facing == 1 ? 12.0f : 48.0f, 10.0f), 6, 1.0f / 24.0f);
    // Disarms runDustAndAirStrikeRun too, which would otherwise add its own puff on top of this
    // one.
    dashDustReady = airStrikeReady = false;
}

// --- solid contacts ---------------------------------------------------------------------------------------

void PlayerObject::endWallCling() {
    wallClinging = false;
    clingWall = nullptr;
}

void PlayerObject::tryPushStart(ContactInfo& c) {
    GameObject* owner = static_cast<GameObject*>(c.colliderB->owner);
    if (!grounded() || body->direction.x == 0 || !owner || !owner->isType("Pushable") || !controllable ||
        attacking || doubleJumping)
        return;
    const Rect own = c.colliderA->getRect(), other = c.colliderB->getRect();
    // The lower edges must be equal, so she and the block stand on the same floor. A block a step
    // higher or lower cannot be pushed.
    if (own.getMinY() != other.getMinY()) return;
    const float ownX = c.colliderA->getPosition().x, otherX = c.colliderB->getPosition().x;
    // The block has to lie ahead of her, judged by the two centres. Pressing back against one does
    // not start a push.
    if ((facing == 1 && otherX > ownX) || (facing == -1 && ownX > otherX)) setPushing(true, c.colliderB);
}

void PlayerObject::tryWallCling(ContactInfo& c, bool stay) {
    if (grounded()) return;
    GameObject* owner = static_cast<GameObject*>(c.colliderB->owner);
    const Rect own = c.colliderA->getRect(), other = c.colliderB->getRect();
    // She must be falling faster than 0.3, and her sideways position must differ from the one the
    // contact recorded. The skill and the states that rule out clinging are all checked here, so a
    // new state that should prevent it belongs in this test.
    const bool holds = c.colliderA->getPosition().x != c.positionA.x && other.getMaxY() > own.getMinY() &&
                       body->velocity.y < -0.3f && owner && owner->isType("Wall") && controllable && !skidding &&
                       !inWaterArea && !attacking && !doubleJumping && !rodeo &&
                       Interface::itemCount(ItemSkill, SkillWallJump) >= 1;
    if (!holds) return;
    const float ownY = c.colliderA->getPosition().y;
    // She slides off at the bottom of the wall: once its lower edge is level with her centre or
    // higher, she lets go. With her centre at 100, a wall ending at 100 no longer holds her.
    if (stay && other.getMinY() >= ownY && c.colliderB == clingWall) {
        endWallCling();
        return;
    }
    if (!stay || other.getMinY() < ownY) {
        wallClinging = true;
        // Points away from the wall, as the jump will go. Moving left into it gives 1, to the
        // right.
        wallJumpDirection = body->velocity.x < 0 ? 1 : -1;
        clingWall = c.colliderB;
        doubleJumpReady = false;
    }
}

void PlayerObject::applyOneWayRule(ContactInfo& c, bool stay) {
    GameObject* owner = static_cast<GameObject*>(c.colliderB->owner);
    if (!owner || !owner->isType("OneWayBloc")) return;
    const Rect own = c.colliderA->getRect(), other = c.colliderB->getRect();
    const float half = own.size.height / 2.0f;
    const float vy = body->velocity.y;
    auto solidFromAbove = [&] {
        // The block holds her if she is not rising and its top was no higher than her feet at the
        // contact's recorded position. With half 20 and a top at 50, a centre of 70 lands on it,
        // while 69 passes through.
        return vy <= 0 && other.getMaxY() <= c.positionA.y - half && other.getMaxY() >= own.getMinY();
    };
    bool solid;
    if (owner->isType("OneWayUpBloc")) {
        solid = solidFromAbove();
    } else if (owner->isType("OneWayDownBloc")) {
        solid = vy >= 0 && other.getMinY() >= c.positionA.y + half && other.getMinY() <= own.getMaxY();
    } else if (owner->isType("TwoWayUpDownBloc")) {
        oneWayBlock = c.colliderB;
        // These are the conditions under which tryJump declines to jump, so the two must be
        // changed together or one press would both drop and jump.
        if (stay && controllable && active(InputAction::Down) && heldFrames(InputAction::Jump) == 1 &&
            body->velocity.x == 0) {
            // Down and a jump press at rest drop her through the block.
            c.ignore = true;
            // Goes straight into the low posture with no change pending, so the next collider
            // update uses the crouching box.
            crouching = true;
            crouchPending = false;
            playAnimation("player_hitfall", 33.3f, true, false);
            return;
        }
        solid = solidFromAbove();
    } else {
        return;
    }
    c.ignore = !solid;
}

void PlayerObject::onCollisionEnter(ContactInfo& c) {
    if (c.colliderA->trigger || !c.colliderB) return;
    GameObject* owner = static_cast<GameObject*>(c.colliderB->owner);
    if ((grounded() || body->platform) && owner &&
        (owner->isType("BigDestructibleBloc") || owner->isType("DestructibleBloc") || owner->isType("Pushable"))) {
        const Rect own = c.colliderA->getRect(), other = c.colliderB->getRect();
        // While she is on the ground, a neighbouring block whose top is within 4 units of her feet
        // counts as floor. Feet at 102 beside a top at 100 are let through here, so a small seam
        // is not taken for a wall or a push.
        if (own.getMinY() > c.colliderB->getPosition().y && std::fabs(other.getMaxY() - own.getMinY()) < 4) return;
    }
    tryPushStart(c);
    tryWallCling(c, false);
    applyOneWayRule(c, false);
}

void PlayerObject::onCollisionStay(ContactInfo& c) {
    if (c.colliderA->trigger || !c.colliderB) return;
    tryWallCling(c, true);
    tryPushStart(c);
    applyOneWayRule(c, true);
}

void PlayerObject::onCollisionExit(ContactInfo& c) {
    if (c.colliderA->trigger || !c.colliderB) return;
    GameObject* owner = static_cast<GameObject*>(c.colliderB->owner);
    // Leaving a collider lifts her off the ground only if its owner is the platform she stands on.
    // The other tests compare pointers for the same reason: brushing past a second wall must not
    // end a cling or a push on the first.
    if (body->platform && body->platform == owner) {
        body->grounded = false;
        body->platform = nullptr;
    }
    if (c.colliderB == clingWall) endWallCling();
    if (c.colliderB == pushedCollider && pushing) setPushing(false, nullptr);
    if (owner && owner->isType("OneWayBloc") && oneWayBlock == c.colliderB) oneWayBlock = nullptr;
}

// --- trigger contacts --------------------------------------------------------------------------------------

void PlayerObject::onTriggerEnter(ContactInfo& c) {
    Collider* own = c.colliderA;
    if (!own->trigger) return;
    // The probe and the sword report through this same callback, so they are sorted out first.
    // Otherwise a sword touching an enemy or a hazard would be treated as her own body touching
    // it.
    if (own->hasTag("Uncrouch")) {
        c.ignore = true;
        Collider* other = c.colliderB;
        if (!other || !other->enabled) return;
        const Rect mine = own->getRect(), rect = other->getRect();
        // A wall merely touching her side does not keep her down.
        if (rect.getMaxX() == mine.getMinX() || rect.getMinX() == mine.getMaxX()) return;
        // The probe's contacts are processed more than once a frame, so the list of ids keeps one
        // block from being counted twice.
        if (std::find(uncrouchBlockerIds.begin(), uncrouchBlockerIds.end(), other->id) != uncrouchBlockerIds.end())
            return;
        uncrouchBlockerIds.push_back(other->id);
        ++uncrouchBlockers;
        return;
    }
    if (own->hasTag("Sword")) {
        swordTouched(c, false);
        return;
    }
    if (c.colliderB && c.colliderB->hasTag("DeadZone")) {
        takenByHazard(false);
        return;
    }
    GameObject* owner = c.colliderB ? static_cast<GameObject*>(c.colliderB->owner) : nullptr;
    if (!owner) return;
    Collider* other = c.colliderB;
    if (owner->isType("Ennemi") && (other->hasTag("HitTouchBox") || other->trigger)) {
        enemyTouched(c, true);
    } else if (owner->isType("Rope")) {
        touchRope(c);
    } else if (owner->isType("HitZonePowered") && !hurt && !flashing) {
        // Her present states are cleared before the blow, so that the damage does not land on top
        // of a climb, a push or a swing. While she is hurt or flashing the zone is passed over.
        clearStates();
        if (auto* zone = dynamic_cast<HitZonePowered*>(owner)) takeDamage(zone->power, true);
    } else if (other->hasTag("HitZone") && !hurt && !flashing) {
        clearStates();
        takeDamage(1, true);
    } else if (other->hasTag("WaterArea")) {
        inWaterArea = true;
        endWallCling();
    } else if (other->hasTag("Water") && canSplash && !floating && body->velocity.y <= 0) {
        enterWater(c);
    } else if (other->hasTag("MapTP")) {
        touchDoor(c);
    } else if (owner->isType("Collectible")) {
        touchCollectible(owner);
    } else if (owner->isType("Container")) {
        // Just remembered here; updateMovement opens it on a fresh Up press on the ground.
        touchedContainer = owner;
        containerTouched = true;
    } else {
        startZoneEvent(c);
    }
}

void PlayerObject::touchCollectible(GameObject* owner) {
    if (auto* pickup = dynamic_cast<Collectible*>(owner)) {
        const LayersGesture* room = LayersGesture::current;
        // The item must belong to the room on screen, so one from a neighbouring room is not taken
        // through the border.
        if (room && pickup->roomId == room->roomId) pickup->pickUp();
    } else if (auto* reward = dynamic_cast<IcedObject*>(owner); reward && grounded()) {
        reward->pickUp();
    }
}

void PlayerObject::stayOnCollectible(GameObject* owner) {
    if (owner->isType("IcedObject")) {
        auto* reward = dynamic_cast<IcedObject*>(owner);
        if (reward && body->grounded && controllable && !inCutscene && owner->triggerCollider) reward->pickUp();
        return;
    }
    // A marble that has come to rest (no solid collider left) is taken by standing on it too.
    const LayersGesture* room = LayersGesture::current;
    auto* marble = dynamic_cast<Collectible*>(owner);
    if (marble && owner->isType("Bille") && !owner->collider && room && owner->roomId == room->roomId)
        marble->pickUp();
}

void PlayerObject::touchDoor(ContactInfo& c) {
    auto* door = dynamic_cast<MapTP*>(static_cast<GameObject*>(c.colliderB->owner));
    // A door that led nowhere would take her again at once, and again, were it a passage on foot.
    if (door && door == refusedDoor) return;
    touchedDoor = door;
    doorTouched = true;
}

bool PlayerObject::startZoneEvent(ContactInfo& c) {
    GameObject* owner = static_cast<GameObject*>(c.colliderB->owner);
    // The arena, the enemies' ambush, the first meeting with Anguis and the companion's capture
    // start when she stands on the ground inside their zone (StandingTrigger).
    static const char* const zones[] = {"BossRoomEvent", "KillEnnemiesEvent", "AnguisStartLol", "KillPlimbo"};
    for (const char* zone : zones) {
        if (!owner->isType(zone)) continue;
        // Her feet may be up to one unit below the zone's lower edge: 99.5 against 100 still
        // counts. The test runs on later contacts as well, so landing inside the zone starts it
        // too, and heroineStands can be called repeatedly.
        if (c.colliderA->getRect().getMinY() + 1 >= c.colliderB->getRect().getMinY() && grounded())
            if (auto* trigger = dynamic_cast<StandingTrigger*>(owner)) trigger->heroineStands();
        // True says that this is such a zone, not that it started. onTriggerStay then skips its
        // door test for it.
        return true;
    }
    return false;
}

void PlayerObject::onTriggerStay(ContactInfo& c) {
    Collider* own = c.colliderA;
    if (!own->trigger) return;
    if (own->hasTag("Uncrouch")) {
        c.ignore = true;
        return;
    }
    if (own->hasTag("Sword")) {
        swordTouched(c, true);
        return;
    }
    GameObject* owner = c.colliderB ? static_cast<GameObject*>(c.colliderB->owner) : nullptr;
    if (!owner) return;
    if (owner->isType("Ennemi") && (c.colliderB->hasTag("HitTouchBox") || c.colliderB->trigger))
        enemyTouched(c, false);
    else if (owner->isType("Collectible"))
        stayOnCollectible(owner);
    else if (owner->isType("Rope"))
        touchRope(c);
    else if (!startZoneEvent(c) && c.colliderB->hasTag("MapTP"))
        // A door she was already standing in when the last one let her go is hers again.
        touchDoor(c);
}

void PlayerObject::onTriggerExit(ContactInfo& c) {
    Collider* own = c.colliderA;
    if (!own->trigger) return;
    if (own->hasTag("Uncrouch")) {
        c.ignore = true;
        return;
    }
    if (own->hasTag("Sword") || !c.colliderB) return;
    GameObject* owner = static_cast<GameObject*>(c.colliderB->owner);
    if (owner && owner->isType("Rope")) {
        ropeInReach = nullptr;
        // Leaving a rope she merely passes clears the reach, but the climb ends only if it is the
        // rope she holds.
        if (c.colliderB == ropeCollider) setClimbing(false);
    } else if (c.colliderB->hasTag("WaterArea")) {
        inWaterArea = false;
    } else if (c.colliderB->hasTag("MapTP") && owner && owner == static_cast<GameObject*>(refusedDoor)) {
        refusedDoor = nullptr;
    } else if (c.colliderB->hasTag("MapTP") && owner && touchedDoor && owner == dynamic_cast<GameObject*>(touchedDoor)) {
        touchedDoor = nullptr;
        doorTouched = false;
    } else if (owner && owner->isType("Container") && owner == touchedContainer) {
        // Only the chest she leaves: one she stepped onto in the same step stays hers, whichever
        // of the two contacts came first.
        touchedContainer = nullptr;
        containerTouched = false;
    }
}

void PlayerObject::touchRope(ContactInfo& c) {
    Collider* rope = c.colliderB;
    ropeInReach = rope;
    const float top = c.colliderA->getPosition().y + c.colliderA->getSize().y / 2.0f;
    const float ropeTop = rope->getPosition().y + rope->getSize().y / 2.0f;
    // Her upper edge must be below the rope's: centre 100 with a height of 40 gives 120, which can
    // take a rope ending at 150 but not one ending at 120. Only an upward strike gives way to the
    // climb.
    if (top < ropeTop && timeSinceRope > 0.2f && active(InputAction::Up) && (!attacking || attackKind == AttackUp)) {
        setClimbing(true);
        // Set after the climb has begun, and compared in onTriggerExit to know which rope ends it.
        ropeCollider = rope;
    }
}

void PlayerObject::setPushing(bool on, Collider* block) {
    // tryPushStart calls this on continuing contacts too; without the early return the push clock
    // would start again at each one.
    if (on == pushing) return;
    if (!on) {
        // The block is told to stop before the pointer to it is cleared, or it would be left
        // marked as being pushed.
        if (auto* pushed = pushedCollider ? dynamic_cast<PushableObject*>(pushedCollider->owner) : nullptr) {
            pushed->pushing = false;
            pushed->pushDirection = 0;
        }
        pushedCollider = nullptr;
    } else {
        pushedCollider = block;
        pushFacing = facing;
        running = runByButton = false;
    }
    pushClock = 0;
    body->maxVelocity.x = walkSpeed;
    pushing = on;
}
