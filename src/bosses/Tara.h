// Tara: a great creature that stands on one spot of its arena for the whole fight. It fires volleys
// of shots from the gem on its front and throws showers of spores while that gem lies open; four
// blows on the open gem make it collapse with its tail exposed; four blows on the tail break the gem
// on its back and let the rune word "iza" be spoken; the word opens its eye, and four blows on the
// eye end a stage. Every window lasts 15 s before it gets up again. The fight is counted in blows,
// not in life: the third stage ends in its death show, the reward and the arena handed back.
#pragma once

#include "actors/Boss.h"

#include <functional>
#include <vector>

class Collider;
class PlayerObject;

enum TaraAnimations : int {
    TaraDefStand,
    TaraGemStand,
    TaraCrouchStand,
    TaraCrouchStandNoGem,
    TaraPreGemStand,
    TaraBackGemDie,
    TaraFall,
    TaraGetUp,
    TaraHitGem,
    TaraHitWeak,
    TaraOpenMouth,
    TaraShoot,
    TaraUnspiked,
    TaraWeak,
    TaraAnimationCount
};

class Tara final : public Boss {
public:
    static const char* const taraAnimationNames[TaraAnimationCount];
    static const float taraFrameDelays[TaraAnimationCount];
    // The standing cycle and the phase scripts, one at a time; the short hit reactions beside them.
    static constexpr int cycleActionTag = 312;
    static constexpr int reactionActionTag = 313;
    // Blows that complete a zone, and stages that end the fight.
    static constexpr int kHitsNeeded = 4;
    // The rune word that opens its eye.
    static constexpr const char* kAnswer = "iza";
    static constexpr int kStages = 3;
    // How long each window (collapse, enigma, open eye) stays open.
    static constexpr float kWindow = 15.0f;

    // What a stage sets for a cycle: the volley, the pauses and the spores.
    struct StageValues {
        int shots;
        float shotPause;
        float sporePause;
        int extraSpores;
    };
    static StageValues stageValues(int stage);

    static Tara* create(cocos2d::ValueMap& data);
    ~Tara() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void reset() override;
    // Leaving the room takes its word off the rune board with it.
    void deactivate() override;
    // Its zones and its platform go with it.
    void destroyObject() override;
    void startBattle() override;
    void onDefeated() override;
    void playDeathSequence() override;
    void removeBody() override;
    void die() override;

    void playAnimation(int animation, bool loop);
    float duration(int animation) const;

    // --- posture and zones
    void setCrouched(bool crouched);
    void closeZones();
    void setGemOpen(bool open);
    void setEyeOpen(bool open);
    static bool zoneOpen(const Collider* zone);

    // --- the order of the fight and its attacks
    void startCycle();
    void collapse();
    void onTailBroken();
    void exposeEye();
    void endStage();
    void registerEnigma();
    void dropEnigma();
    void onEnigmaSolved();
    void onGemHit();
    void onTailHit();
    void onEyeHit();
    void shootProjectile();
    void throwSpores();

    // --- the death show
    void playDeathShow();
    void showWhiteSilhouette();
    void finishDeathShow();
    void addEggLight(cocos2d::Vec2 position, int turn);
    void explodeAt(cocos2d::Vec2 position);

    cocos2d::Rect crouchedTouchRect;
    cocos2d::Rect platformRect;
    cocos2d::Rect standingTouchRect;
    cocos2d::Rect eyeRect;
    cocos2d::Rect gemRect;
    cocos2d::Rect tailRect;
    Collider* eyeZone = nullptr;  // retained
    Collider* tailZone = nullptr; // retained
    Collider* gemZone = nullptr;  // retained
    int stage = 0;
    std::vector<float> animationDurations;
    PlayerObject* player = nullptr;        // not owning
    GameObject* platformObject = nullptr;  // retained
    int gemHits = 0, gemHitsNeeded = kHitsNeeded;
    int tailHits = 0, tailHitsNeeded = kHitsNeeded;
    int eyeHits = 0, eyeHitsNeeded = kHitsNeeded;

private:
    Tara() = default;
    // A zone's blow counts only outside the flash and the hit reactions; it costs one point.
    bool takeZoneHit();
    bool reactionRunning() const;
    Collider* platformCollider() const;
    // Every action of the node and of its body sprite, the animation with them.
    void stopEverything();
    // Getting up from the crouch, then a fresh cycle: the end of every window.
    void appendGetUp(cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps);
    void runTagged(cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps, int tag);
    void shake(float seconds, cocos2d::Vec2 amplitude);
    void releaseZone(Collider*& zone);
    // The zones out of the physics engine and the platform gone for good; safe to repeat.
    void releaseParts();
};
