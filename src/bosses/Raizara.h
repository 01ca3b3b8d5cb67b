// Raizara: a swordswoman boss fought on the floor of a long arena. She walks at the heroine, feints
// and strikes with her sword, shoots souls, runs across the arena and jumps back, her landings
// shaking blocks down from above. Her weak spot shows only while she charges a strike; a blow there
// makes her jump back and lie weakened, and the heroine's rodeo dive from the high ground onto her
// back then counts. Three such dives bring her final weakness, and one more blow on the weak spot
// starts her death: rays of light, explosions and a white blast, then the reward.
#pragma once

#include "actors/Boss.h"

#include <string>
#include <vector>

class Collider;
class PlayerObject;

class Raizara final : public Boss {
public:
    enum Animations : int {
        Stand,
        Charge,
        FakeCharge,
        Attack,
        Jump,
        Repousse,
        Run,
        Scream,
        Walk,
        Weak1,
        Weak2,
        WeakHit,
        AnimationCount
    };
    static const char* const animationNames[AnimationCount];
    static const float animationDelays[AnimationCount];
    // The eight integer map keys of the arena's four points, in order.
    static const char* const kPointKeys[8];
    // The narrowest strip the column drop can fill: 12 columns of 36 px.
    static constexpr float kMinFallStrip = 12 * 36;
    // The action tag of the charge run's footsteps.
    static constexpr int kFootstepsTag = 333;

    static Raizara* create(cocos2d::ValueMap& data);
    ~Raizara() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void reset() override;
    void startBattle() override;
    void onDefeated() override;
    void playDeathSequence() override;
    void onPlayerTouch(ContactInfo& contact) override;
    void removeBody() override;
    void die() override;
    // The zones beside the trigger collider are registered only while the boss is in play.
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    void playAnimation(Animations index, bool loop);
    void setJumping(bool on) { jumping = on; }
    void setAttackPower(int power) { attackPower = power; }
    void setChecksArmed(bool on) { checksArmed = on; }
    void decrementPendingHits();

    // --- the choice of moves and the moves (RaizaraMoves.cpp) ---
    void chooseNextMove();
    void walk();
    void stand();
    void fakeCharge();
    void chargeStrike();
    void soulAttack();
    void strongSoulAttack();
    void shootSouls();
    void shootSoulRing(float startAngle);
    void chargeRun();
    void jumpAcross();
    void dropBlockColumns();
    void hopThreeTimes();
    void dropBlockRain();
    void enterWeakness();
    void repelHero();
    void enterFinalWeakness();

    // --- the death show (RaizaraDeath.cpp) ---
    void showWhiteOverlay();
    void playDeathShow();
    void finishDeathShow();
    void deathBurst();

    // The heroine flung toward the arena's start with the factor k (a hurt or a repel).
    void flingHero(float k);
    // The columns the column drop marks, drawn as it draws them; empty for a strip under 12 columns.
    std::vector<int> markColumns(int columns);
    // Whether a strip is wide enough for the column drop.
    bool fallStripUsable() const;
    float duration(Animations index) const;

    int lastMove = 6;
    std::vector<float> animationDurations;
    int phase = 0;
    int pendingHits = 0;
    Collider* hitBox = nullptr;        // retained
    Collider* swordBox = nullptr;      // retained
    GameObject* backBody = nullptr;    // retained
    Collider* backCollider = nullptr;  // owned by backBody
    Collider* rodeoReceiver = nullptr; // retained
    PlayerObject* player = nullptr;
    cocos2d::Vec2 jumpDest;
    cocos2d::Vec2 mustJump;
    cocos2d::Vec2 fallBlocLeft;
    cocos2d::Vec2 fallBlocRight;
    bool jumping = false;
    cocos2d::Rect touchRect;
    cocos2d::Rect crouchRect;
    bool checksArmed = true;

private:
    Raizara() = default;
    // Stop all: every pending sequence of the boss node.
    void stopAll() { stopAllActions(); }
    // The update's four checks on where she and the heroine stand.
    void runPositionChecks();
    void unregisterZones();
    // The back's carrier and its collider let go of for good.
    void dropBackBody();
    void weakSpotHit(ContactInfo& contact);
    void rodeoHit(ContactInfo& contact);
    void restoreTouchBox();
    // The camera's shake on (with that amplitude) or off.
    static void shakeRoom(bool on, cocos2d::Vec2 amplitude = cocos2d::Vec2(1, 2));
};
