// The heroine: her state, colliders, rigid body and animations, and the per-frame steering of
// walking, running, turning, crouching, jumping and swinging, with her solid contacts.
#pragma once

#include "actors/GameObject.h"
#include "actors/MotionState.h"
#include "cocos2d.h"
#include "objects/Container.h"
#include "world/MapTP.h"

#include <functional>
#include <string>
#include <vector>

class Camera2D;
class Collider;
class GameController;
class MapTP;
struct ContactInfo;

// Her swings, by how they start.
enum AttackKind : int {
    AttackCrouch, // Attack while crouched
    AttackGround, // Attack standing or walking, the three-swing combo
    AttackAir,    // Attack in the air
    AttackUp,     // Up in the air
    AttackDown,   // Down in the air, and the rodeo dive
    AttackDash,   // Attack while running
    AttackSmash,  // the rodeo dive's landing
};

class PlayerObject final : public GameObject, public DoorHeroine, public ChestHeroine {
public:
    // Her animations, in the order the code indexes them.
    static const std::vector<std::string> animationNames;
    // Her one-shot effects in the effect sheet, indexed by `Effect`.
    static const std::vector<std::string> effectNames;
    enum Effect : int { EffectDash, EffectNeutralImpact, EffectWallJump, EffectWaterImpact, EffectFog, EffectFog2 };
    // The pause menu: (controller, screenshot, save allowed). Bound by the game run; the heroine
    // only asks for it.
    static std::function<void(GameController*, cocos2d::Sprite*, bool)> openPauseMenu;

    static PlayerObject* create(cocos2d::Vec2 position);
    ~PlayerObject() override;

    PlayerObject* toPlayerObject() override { return this; }

    void update(float dt) override;
    void setFlipX(bool flip) override;
    void onCollisionEnter(ContactInfo& c) override;
    void onCollisionStay(ContactInfo& c) override;
    void onCollisionExit(ContactInfo& c) override;
    // The stand-up probe's reports, the sword's strikes, and the body trigger's enemies, ropes and
    // water areas; the other body trigger partners come with their own objects.
    void onTriggerEnter(ContactInfo& c) override;
    void onTriggerStay(ContactInfo& c) override;
    void onTriggerExit(ContactInfo& c) override;
    // Everything she keeps of the room left is let go: the door and chest she touches, her respawn
    // anchor, the block she stands on or pushes, the rope and wall she holds, a scripted walk's
    // arrival, and the camera's hold by anything but her.
    void roomLeft() override;
    virtual bool initWithPosition(cocos2d::Vec2 position);

    // Her tunic and sword owned, shown: the equipment picture becomes her batch node's texture.
    void refreshEquipmentSheet();
    // Her entry "Player" of the progress state: life, heart containers, runes, the whole inventory
    // with its peaks, and the chests opened. Unlike other objects she keeps no "Object_" entry.
    void saveState(cocos2d::ValueMap& progress) override;
    // Reads the entry back (nothing without one), always owns the first tunic and sword, and shows
    // the equipment owned.
    void loadState(cocos2d::ValueMap& progress) override;
    // The picture of the equipment sheet for the items owned now.
    static std::string equipmentSheetName();

    // --- per frame ---
    void updateControl(float dt);
    void updateGlow();
    void updateMovement();

    // --- posture and jumps ---
    void setCrouching(bool on);
    void updatePostureColliders();
    void setClimbing(bool on);
    void setRodeo(bool on);
    void setHardLanding(bool on);
    void setFallDamageLanding(bool on);
    void startJump();
    void updateJumpAnimation();
    void showDashDust();

    // --- contacts ---
    void setPushing(bool on, Collider* block);

    // --- swings: their start and end ---
    void setAttacking(bool on);

    // --- rope, push, wall and float: the steering that replaces the ordinary one while they last ---
    void steerOnRope();
    void steerPush();
    // Returns true when she jumped off the wall (the rest of the step is skipped).
    bool steerOnWall();
    void steerFloat();
    void startClimbOut(bool down);
    void finishClimbOut(bool down);
    // The after-movement extras of pushing (the block starts to move) and floating (the buoy's bob).
    void pushAfterMovement(float dt);
    void floatAfterMovement();

    // --- scripted control ---
    // Halts her where she stands and wipes every transient state (swing, crouch, push, rope, run...).
    void stop();
    void clearStates();
    // Taken over by a scripted scene (stopped, no control, no hits or pick-ups), and given back.
    void lockControls();
    void unlockControls();

    // --- sword, steps and swing sounds ---
    void updateSword();
    void placeSword();
    void updateStepEffects(float dt);
    void updateSwingSound();
    // A strike on something solid or a stopped blow: the recoil, the impact spark, and the clang
    // when asked.
    void deflectSword(bool clang = true);
    void knockBack(int force);

    // --- timed states and animation choice ---
    void updateStateTimers(float dt);
    void updateFallAndLanding(float dt);
    void updateAnimation();
    // Starts (true) or ends the hurt reaction: the small hop back, no control, the blink.
    void setHurt(bool on);

    // --- damage, death and respawn ---
    // The common damage entry; react starts the hurt reaction.
    void takeDamage(int damage, bool react);
    // Damage that always hurts when it removes life.
    void takeHit(int damage);
    // A blow by an enemy weapon or shot: 0 life removed, 1 guarded, 2 nothing removed, 3 ignored.
    int receiveHit(int damage, ContactInfo& c, bool guardable);
    // Death: out of physics, the death hook called.
    void die();
    // Back at the respawn point: the last safe platform she stood on, or the absolute point. The
    // respawn hook is told once she is there.
    void respawn();
    // Where `respawn` would set her now: on her anchor, her place kept within its width.
    cocos2d::Vec2 respawnPlace() const;
    // The revive after death: a longer blink, every transient state ended, her hurt box back.
    void resetAfterRevive();
    void resetToStand();
    static void restoreFullLife();
    // Once a frame: the platform under her becomes the respawn anchor when it is safe ground.
    void recordSafeGround();
    // Once a frame: where her guard box stands and whether it is up.
    void updateGuard();

    // Stops her for the rune wheel when she stands in control, uncrouched; false leaves her as she is.
    bool stopForMusicom();
    // One of her animations by name; a name she lacks stops the running one.
    void playAnimationNamed(const std::string& name, float fps, bool loop);
    void attachCamera(Camera2D* attached);
    // The body's ground and air parameters as they are after a throw has replaced them.
    void resetBodyParameters();
    // The item's picture rises above her head in a glow of stars; onDone follows 3.2 s after the
    // start, shown or not. Adding the item to the inventory is the giver's business.
    void showItemReward(const std::function<void()>& onDone, const std::string& name);
    // She holds the item up in her hands in a light and a shower of stars; onDone follows 2.5 s after
    // the start, shown or not.
    void holdUpItem(const std::function<void()>& onDone, const std::string& name);
    void setUnlockOnLanding(bool value) { unlockOnLanding = value; }
    void setFallPeakY(float y) { fallPeakY = y; }
    // The height her current fall began at.
    float getFallPeakY() const { return fallPeakY; }
    void setControllable(bool value) { controllable = value; }
    void setFacing(int value) { facing = value; }

    // --- doors and scripted walks ---
    // A scripted walk to target's x: her controls and trigger off until onArrive gives them back.
    // Every walk ends, and onArrive follows: at the target; short of it where the floor she walks
    // ends or a block stands in her way (walkReach); or wherever she is stopped, kWalkStopTime after
    // she last gained on it. A scene that lets go of her meanwhile does not end it (updateControl).
    void walkTo(const std::function<void()>& onArrive, cocos2d::Vec2 target);
    // One step of the scripted walk, while in a cut-scene; dt the frame's length.
    void stepScriptedWalk(float dt);
    // The walk's end: she stops where she stands and its arrival is called.
    void endScriptedWalk();
    // The farthest x toward `x` her walk takes her along the floor she stands on, read from the
    // room's level pieces (GameRoom::footing) with her own box: short of a block her front would
    // walk into, and at the edge of her floor over a pit, an exit or a drop she would land hard
    // from. `x` itself where she stands on what the room's pieces do not hold.
    float walkReach(float x) const;
    // Held against something, a walk that comes no nearer its end by kWalkGain px, nor rises or
    // falls as much, in kWalkStopTime s is stopped: at her walking pace she covers some 20 px in
    // that time.
    static constexpr float kWalkGain = 1;
    static constexpr float kWalkStopTime = 0.25f;
    // A fresh Up on the ground at the door she touches: the lock checked and its items spent.
    void useTouchedDoor();
    // The items a lock of an item kind asks for: category, index, amount held at least, amount spent.
    struct LockItem {
        int lockKind;
        int category;
        int index;
        int needed;
        int spent;
    };
    // The row of a lock opened by items; null for runes, seals, eggs and no lock.
    static const LockItem* lockItemFor(int lockKind);
    // Whether the items held open a lock of that kind; the ones it uses up are taken.
    static bool takeLockItems(int lockKind);
    // Whether the items held open a lock of that kind, nothing taken.
    static bool holdsLockItems(int lockKind);
    // Going out through the touched door: the walk to it, its opening, her entering animation, the hook.
    void enterDoor();
    void continueDoorEntry();
    void enterTouchedDoor();
    // Once a frame: passages on foot, exits downward, the egg door.
    void checkAutomaticDoors();
    // Coming in through a door once the new room is shown, and the end of it.
    void arriveThroughDoor(MapTP* door);
    void continueDoorArrival(MapTP* door);
    // Whatever scene held her lets go: seen, solid, falling as ever, in control where she is.
    void letGoOfScene();
    void finishDoorArrival();
    // The way through the door (null: the teleporter's) leads to a map she cannot enter: she
    // stands where she was, in control, and that door takes her no more until she steps out of it.
    void stayAtRefusedDoor(MapTP* door);
    MapTP* getRefusedDoor() const { return refusedDoor; }
    void doorLockControls() override { lockControls(); }
    void doorUnlockControls() override { unlockControls(); }
    // What the chests and the ice ask of her.
    void chestWalkTo(const std::function<void()>& onArrive, cocos2d::Vec2 target) override { walkTo(onArrive, target); }
    void holdUpContent(cocos2d::Node* icon, int content) override;
    void refreshEquipment() override { refreshEquipmentSheet(); }
    void doorStand(float fps) override;
    // A fresh Up on the ground at a chest that is neither open, iced nor opened by a word.
    void useTouchedChest();

    // --- what her Up answers ---
    // The one place her Up goes to: of the places she touches that would answer her now, the one
    // whose centre lies nearest her middle across the room (a door before any other as near); null
    // when none. Every place that answers Up, and the prompt it shows, asks this.
    UpPlace* upTarget() const;
    // Whether her Up goes to `place`: she touches it, it would answer her, and it is her target.
    bool upGoesTo(const UpPlace* place) const;
    // Whether she touches `place`, measured as it measures her (a door and a chest by her contact
    // with their trigger), and it would answer her now: a door's lock she can open, her feet low
    // enough in the door or at the chest.
    bool upAnswers(const UpPlace* place) const;
    // Once the frame has moved her, before it is drawn: every place but her Up's target takes back
    // the prompt it shows or still fades out, so that no frame offers one place while Up would take
    // another.
    void withdrawOffersElsewhere();
    // The chest sequence: walk, opening pose, lid, content held up, control back.
    void advanceChestOpening();
    void watchChestOpening();
    void showItemObtained(cocos2d::Node* icon, int contentId);

    // Derived jump values for a height and gravity scale: launch speed and rising frames.
    static void jumpParameters(float gravityAmount, float gravityScale, float height, float& velocity, int& frames);

    // --- what the run, the scripted scenes and the other actors read of her, and the links they set ---
    bool isUnlockOnLanding() const { return unlockOnLanding; }
    bool isWalkingTo() const { return walkingTo; }
    // A hazard took her: its fade puts her back.
    bool isTakenByHazard() const { return fellInHazard; }
    const cocos2d::Vec2& getWalkTarget() const { return walkTarget; }
    bool isOpeningChest() const { return openingChest; }
    bool isClimbingOut() const { return climbingOut; }
    bool isDoorTouched() const { return doorTouched; }
    GameObject* getTouchedContainer() const { return touchedContainer; }
    const cocos2d::Vec2& getRespawnPoint() const { return respawnPoint; }
    void setRespawnPoint(const cocos2d::Vec2& value) { respawnPoint = value; }
    GameObject* getRespawnAnchor() const { return respawnAnchor; }
    void setRespawnAnchor(GameObject* value) { respawnAnchor = value; }
    Camera2D* getCamera() const { return camera; }
    void setCamera(Camera2D* value) { camera = value; }
    const std::function<void()>& getDeathHook() const { return onDied; }
    void setDeathHook(const std::function<void()>& value) { onDied = value; }
    void setRespawnHook(const std::function<void()>& value) { onRespawned = value; }
    GameController* getController() const { return controller; }
    void setController(GameController* value) { controller = value; }
    float getWalkSpeed() const { return walkSpeed; }
    float getMaxFallSpeed() const { return maxFallSpeed; }
    void setMaxFallSpeed(float value) { maxFallSpeed = value; }
    float getJumpVelocity() const { return jumpVelocity; }
    int getWallJumpAnimFrames() const { return wallJumpAnimFrames; }
    float getRunJumpVelocity() const { return runJumpVelocity; }
    int getRunJumpAnimFrames() const { return runJumpAnimFrames; }
    float getFloatJumpVelocity() const { return floatJumpVelocity; }
    int getFloatJumpAnimFrames() const { return floatJumpAnimFrames; }
    float getDoubleJumpVelocity() const { return doubleJumpVelocity; }
    int getDoubleJumpAnimFrames() const { return doubleJumpAnimFrames; }
    int getJumpAnimFrames() const { return jumpAnimFrames; }
    float getJumpCutGravityScale() const { return jumpCutGravityScale; }
    float getDoubleJumpGravityScale() const { return doubleJumpGravityScale; }
    bool isRunByButton() const { return runByButton; }
    Collider* getUncrouchProbe() const { return uncrouchProbe; }
    Collider* getOneWayBlock() const { return oneWayBlock; }
    bool isDoubleJumpReady() const { return doubleJumpReady; }
    int getBounceCount() const { return bounceCount; }
    bool hasSwingStruck() const { return swingStruck; }
    Collider* getSwordCollider() const { return swordCollider; }
    float getHudIdleTimer() const { return hudIdleTimer; }
    bool isInWaterArea() const { return inWaterArea; }
    cocos2d::Sprite* getBuoySprite() const { return buoySprite; }
    bool isFloatJump() const { return floatJump; }
    bool hasJumpedOffRope() const { return jumpedOffRope; }
    int getWallJumpDirection() const { return wallJumpDirection; }
    Collider* getClingWall() const { return clingWall; }
    bool hasWallJumped() const { return wallJumped; }
    Collider* getPushedCollider() const { return pushedCollider; }
    int getPushFacing() const { return pushFacing; }
    Collider* getRopeInReach() const { return ropeInReach; }
    Collider* getRopeCollider() const { return ropeCollider; }
    // Ends a scripted walk without its arrival (a scene that takes her over).
    void cancelWalkTo() { walkingTo = false; }

    // Fields: the states the scripted scenes and the other actors still read or set directly are
    // public; the rest of each group is private, below, and read through the methods above.

    // --- links and scripted control ---
    bool controllable = true;
    bool inCutscene = false;
    MapTP* touchedDoor = nullptr;
    std::function<void(MapTP*)> onDoorTouched;
    // From her going in through a door until she has come out at the other end: the companion is
    // drawn as she is then (faded out going in, faded in coming out).
    bool passingDoor = false;

    // --- posture, jumps, falls and stomps ---
    int facing = 1;
    bool running = false;
    bool turning = false;
    bool skidding = false;
    bool crouching = false;
    bool crouchPending = false;
    int uncrouchBlockers = 0;
    bool jumping = false;
    bool doubleJumping = false;
    bool doubleJumpFalling = false;
    bool hardLanding = false;
    bool rodeo = false;
    bool rodeoStarting = false;
    bool rodeoLanded = false;
    float stompHoldTime = 0;
    float stompVelocity = 0;
    int characterStomps = 0;
    int objectStomps = 0;

    // --- sword and swing ---
    bool attacking = false;
    AttackKind attackKind = AttackGround;
    // Her guard starts up, absorbing 10, 12 x 10, facing right.
    MotionState guard{true, 10, cocos2d::Vec2(12, 10), cocos2d::Vec2(), 1};
    int comboStep = 0;
    bool vigorAttack = false;
    bool downStrikeLanded = false;

    // --- timers and feedback: hurt, blink, death, glow, HUD, idle look, sounds ---
    bool hurt = false;
    bool hurtRecoilDone = false;
    float hurtClock = 0;
    bool flashing = false;
    float flashClock = 0;
    bool dying = false;
    bool idleLook = false;

    // --- water ---
    bool floating = false;
    float floatY = 0;

    // --- rope ---
    bool onRope = false;

    // --- wall ---
    bool wallClinging = false;

    // --- push ---
    bool pushing = false;

private:
    // --- doors and scripted walks ---
    // Up was pressed this frame after being let go.
    bool upPressedFresh = false;
    // The pose frame the chest sequence last acted on: each frame acts once.
    int chestWatchedFrame = -1;

    // --- links and scripted control ---
    GameController* controller = nullptr;
    bool unlockOnLanding = false;
    bool walkingTo = false;
    cocos2d::Vec2 walkTarget;
    std::function<void()> onWalkArrived;
    // Where the walk ends (walkReach), once known from the floor she stands on.
    float walkEndX = 0;
    bool walkEndKnown = false;
    // The nearest she has come to the walk's end, her height when she last rose or fell, and the
    // time since she did either.
    float walkNearest = 0;
    float walkMarkY = 0;
    float walkStalled = 0;
    int chestStep = 0;
    bool openingChest = false;
    bool climbingOut = false;
    bool doorTouched = false;
    MapTP* refusedDoor = nullptr;
    GameObject* touchedContainer = nullptr;
    bool containerTouched = false;
    cocos2d::Vec2 respawnPoint;
    GameObject* respawnAnchor = nullptr;
    Camera2D* camera = nullptr;
    std::function<void()> onDied;
    std::function<void()> onRespawned;
    // Her respawn point's x on her anchor, kept within its width (the lower bound first).
    float respawnXOnAnchor() const;

    // --- wall ---
    int wallJumpDirection = 0;
    Collider* clingWall = nullptr;
    bool wallJumped = false;

    // --- movement tuning: speeds, heights, gravity, derived jump values, limits, shapes ---
    float walkSpeed = 1.4f;
    float maxFallSpeed = 6.0f;
    float jumpVelocity = 0;
    int wallJumpAnimFrames = 0;
    float runJumpVelocity = 0;
    int runJumpAnimFrames = 0;
    float floatJumpVelocity = 0;
    int floatJumpAnimFrames = 0;
    float doubleJumpVelocity = 0;
    int doubleJumpAnimFrames = 0;
    int jumpAnimFrames = 0;
    float jumpCutGravityScale = 12.0f;
    float doubleJumpGravityScale = 3.0f;
    float runSpeed = 2.4f;
    float crouchWalkSpeed = 1.0f;
    float climbSpeed = 1.0f;
    float wallSlideSpeed = 1.0f;
    float rodeoDiveSpeed = 6.0f;
    float jumpHeight = 36.2f;
    float runJumpHeight = 48.2f;
    float floatJumpHeight = 28.0f;
    float doubleJumpHeight = 36.2f;
    float jumpCutRise = 12.0f;
    float gravityScale = 6.0f;
    float fallDamageHeight = 270;
    float hardLandingHeight = 70;
    float flashDuration = 1.0f;
    float hurtDuration = 0.5f;
    float struckRecoilTime = 1.0f / 6.0f;
    int objectStompSoftLimit = 4;
    int objectStompLimit = 8;
    float attackFrameTime = 0.03f;
    cocos2d::Rect crouchTriggerRect;
    cocos2d::Rect standTriggerRect;
    cocos2d::Rect crouchBodyRect;
    cocos2d::Rect standBodyRect;

    // --- posture, jumps, falls and stomps ---
    bool runByButton = false;
    Collider* uncrouchProbe = nullptr; // owning reference
    Collider* oneWayBlock = nullptr;
    float jumpStartY = 0;
    bool doubleJumpReady = true;
    bool airborne = false;
    int bounceCount = 0;
    bool fromStandstill = true;
    std::vector<int> uncrouchBlockerIds;
    bool jumpCutPending = true;
    float lastVerticalVelocity = 0;
    bool fallLoopStarted = false;
    float fallPeakY = 0;
    float rodeoTrailTimer = 0.06f;
    float lastObjectStompY = -99999;
    float lastCharacterStompY = -99999;

    // --- sword and swing ---
    Collider* swordCollider = nullptr; // owning reference
    Collider* shieldCollider = nullptr; // owning reference, never registered: only queried
    bool swingStruck = false;
    float timeSinceAttack = 999;
    bool dashDustReady = true;
    bool airStrikeReady = true;
    bool swingCanStrike = true;
    float struckClock = 0;
    bool struckKeepSpeed = false;
    cocos2d::Rect swordRect;
    cocos2d::Rect swordRectSmash;
    cocos2d::Rect swordRectUp;
    cocos2d::Rect swordRectDash;
    cocos2d::Rect swordRectVigor;
    cocos2d::Rect swordRectFinisher;

    // --- timers and feedback: hurt, blink, death, glow, HUD, idle look, sounds ---
    float hudIdleTimer = 5.0f;
    cocos2d::Sprite* glowSprite = nullptr;
    float sparkleTimer = 0;
    float idleClock = 0;
    bool stepSoundReady = true;
    bool swingSoundReady = true;

    // --- input memory: presses, releases, hold times, looking up or down ---
    bool jumpReleased = true;
    bool attackReleased = true;
    bool upReleased = true;
    float leftHeldTime = 0;
    float rightHeldTime = 0;
    float downHeldTime = 0;
    float upHeldTime = 0;
    float leftReleasedTime = 1000;
    float rightReleasedTime = 1000;
    float downReleasedTime = 1000;
    // Left or Right was double-tapped this frame (lets go of a rope).
    bool sideDoubleTapped = false;
    int lastDirectionPressed = 1;
    int previousDirectionPressed = 0;
    float downStillTime = 0;
    float lookDownTime = 0;
    float lookUpTime = 0;

    // --- water ---
    bool inWaterArea = false;
    cocos2d::Sprite* buoySprite = nullptr;
    bool floatJump = false;
    bool canSplash = true;
    bool fellInHazard = false;
    bool buoyAllowed = true;

    // --- rope ---
    Collider* ropeInReach = nullptr;
    Collider* ropeCollider = nullptr;
    bool jumpedOffRope = false;
    float timeSinceRope = 1.0f;

    // --- push ---
    Collider* pushedCollider = nullptr;
    int pushFacing = 0;
    float pushClock = 0;

    PlayerObject() = default;

    bool active(int action) const;
    int heldFrames(int action) const;
    bool firstFrame(int action) const { return heldFrames(action) == 1; }
    bool grounded() const;
    bool animationFinished() const;
    bool currentAnimationIs(const std::string& name) const;
    int frameCount(const std::string& name) const;
    // Whether she stands on a two-way block, by the block last touched or by her platform.
    bool onTwoWayBlock() const;
    bool pauseRequestDropped() const;
    void endWallCling();
    // The one-way rule of a contact: solid or passed through.
    void applyOneWayRule(ContactInfo& c, bool stay);
    void tryWallCling(ContactInfo& c, bool stay);
    void tryPushStart(ContactInfo& c);
    // Her body trigger touching a rope: within reach, and grabbed with Up from below its top.
    void touchRope(ContactInfo& c);
    // Her body trigger in an event zone (a boss room, an arena...): the event starts once she stands
    // on the ground inside it.
    // False when the owner is no event zone.
    bool startZoneEvent(ContactInfo& c);
    void touchDoor(ContactInfo& c);
    // A pick-up touched by her body or her blade: taken when it lies in the current room. An object
    // typed "Collectible" that is no pick-up (a freed frozen reward) is taken on the ground only.
    void touchCollectible(GameObject* owner);
    // Still touching one: a frozen reward once she stands still on the ground, a resting marble.
    void stayOnCollectible(GameObject* owner);
    // A jump off a rope or a pushed block, half a steer towards the side held.
    void jumpTowardsHeldSide();
    void playJumpAnimationAt(int animFrames);
    // The sword's contacts (enter, or a stay report), and an enemy's box or weapon touching her body.
    void swordTouched(ContactInfo& c, bool stay);
    void countStomp(int& stomps, float& lastY, float y);
    void enemyTouched(ContactInfo& c, bool enter);
    // The side test of the guard: the attacker stands and strikes on the side she faces.
    bool guardFaces(ContactInfo& c) const;
    // The common start of every damage entry: true when the blow is refused.
    bool damageRefused();
    void loseLife(int damage);
    // A collider of an enemy's weapon (tags "Ennemi" and "Weapon", with an owner).
    bool enemyWeapon(Collider* other) const;
    // A blow stopped: by the guard, the recoil, clang and spark at the guard box (a clash of blades
    // gives its own); then a knock-back for an enemy that has one.
    void blockEnemyWeapon(Collider* weapon, bool byGuard);
    // A dead zone or deep water takes her: she is put back at the respawn point, or dies when that
    // was her last life.
    void takenByHazard(bool drowned);
    // Water met falling: she floats with the buoy, or drowns.
    void enterWater(ContactInfo& c);
    // A blow or a revive ends the rodeo, the swing, a blocked crouch and a push.
    void endActionsForBlow();
    // The steps of updateMovement, in their order. The input memory returns whether Down was
    // double-tapped; the special states (rope, push, rodeo start, wall, float) return true when
    // they steered her instead of the ordinary steps.
    bool rememberInput(float dt);
    bool steerSpecialStates(bool downDoubleTapped);
    void capSpeed();
    void steerSideways();
    void runDustAndAirStrikeRun();
    void holdAndCrouch(float dt);
    void tryJump();
    void tryStartSwing();
    void lookUpOrDown();
    void accelerationAndFriction();
    void skidEnd();
    // The timed states' pieces: the state step's end, the recoil after a struck swing, the end of a
    // rodeo, the fall measure with its landings, the rodeo dive and its after-images.
    void endStateStep();
    void updateStruckRecoil(float dt);
    void endRodeo();
    void measureFall();
    void rodeoDive(float dt);
    void leaveAfterImage();
    // The animation choice on the ground and in the air, and a swing carried over onto the ground.
    void chooseGroundAnimation();
    void chooseAirAnimation();
    void continueSwing(bool floatingSwing);
};
