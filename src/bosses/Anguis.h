// Anguis in its first form: a flying figure that drifts about a closed arena, casts energy balls,
// lightning and water, dives and dashes at the heroine, and laughs at her whenever it hurt her. Its
// map "Phase" (0, 1 or 2) picks the pool of attacks; the fight is an endless chain of scripts drawn
// from a list that is refilled by phase. Sword blows never kill it: each takes one point, and when
// four have landed it laughs, flies off to the right and vanishes, and the arena opens again.
#pragma once

#include "actors/Boss.h"

#include <functional>
#include <string>
#include <vector>

class Collider;
class LazerBall;
class PlayerObject;

class Anguis final : public Boss {
public:
    enum Animations : int {
        Dash,
        Hurt,
        Magic,
        Magic2,
        Magic2Loop,
        Magic3,
        Magic3Loop,
        Spear1,
        Spear2,
        Spear3,
        Spear4,
        Spear5,
        Stand,
        Turn,
        Haha,
        AnimationCount
    };
    static const char* const kAnimationNames[AnimationCount];
    static const float kFrameTimes[AnimationCount];
    // The sheets of "anguis.dat" it draws from; shared with the other users of the figure.
    static const std::vector<std::string> kSheets;
    // The sheets of his figure alone, for the scenes that show him outside his fight.
    static const std::vector<std::string> kFigureSheets;

    // Pattern ids, as the list holds them.
    enum Pattern : int {
        MoveInArena,
        MoveAboveBand,
        MoveToBand,
        ReturnHome,
        CastBall,
        CastBallFan,
        CastBallRain,
        CastBallSpiral,
        CastBallCurtain,
        CastBallSwarm,
        SpearDive,
        CastLightningStorm,
        DashAcross,
        WaterWaves,
        Burrow,
        PatternCount
    };
    // How many times a random target or point is drawn before the fallback is taken.
    static constexpr int kMaxRedraws = 64;

    static Anguis* create(cocos2d::ValueMap& data);
    ~Anguis() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void reset() override;
    void activate() override;
    void deactivate() override;
    void startBattle() override;
    void playDeathSequence() override;
    void loadResources() override;
    void unloadResources() override;
    void die() override;

    void playAnimation(Animations anim, bool loop, bool reverse = false);
    float dur(Animations anim) const;

    // --- the scheduler ---
    void nextPattern();
    void refillPatterns();
    void startPattern(int pattern);
    // The attacks a phase draws from, in the order of the draw; empty for any other phase.
    static std::vector<int> attacksOfPhase(int phase);

    // --- the sword ---
    void onSwordHit();
    void relocate();

    void updateTrail();
    void appendTurnToward(cocos2d::Vector<cocos2d::FiniteTimeAction*>& script, float targetX);

    // --- the patterns ---
    void moveInArena();
    void moveAboveBand();
    void moveToBand();
    void returnHome();
    void castBall();
    void castBallFan();
    void castBallRain();
    void castBallSpiral();
    void castBallCurtain();
    void castBallSwarm();
    void spearDive();
    void castLightningStorm();
    void dashAcross();
    void waterWaves();
    void burrow();

    // --- what the patterns are made of ---
    LazerBall* spawnLazerBall(bool spinning, cocos2d::Vec2 origin, cocos2d::Vec2 target, float speed);
    void fireLazerBall(cocos2d::Vec2 origin, cocos2d::Vec2 target, float speed, bool spinning);
    void strikeLightning(cocos2d::Vec2 position);
    void shuffleBalls(std::vector<LazerBall*> balls);
    static bool isNearAny(const std::vector<cocos2d::Vec2>& points, cocos2d::Vec2 point);
    void launchBall(LazerBall* ball, float t);
    void splashAt(cocos2d::Vec2 position);
    void spawnWaterBlast(cocos2d::Vec2 groundPoint, bool quick, float holdTime);
    void startBlink();
    void stopBlink();
    // The swarm's points for a hero at `hero`: one per ball, each keeping the swarm's rules wherever
    // the arena has a spot for it; the redraw is bounded (see the patterns).
    std::vector<cocos2d::Vec2> swarmPoints(cocos2d::Vec2 hero, int count) const;

    // The arena and the rectangles taken from it (startBattle).
    void measureArena();

    cocos2d::Vec2 lastPosition;
    float trailTimer = 0.1f;
    Collider* touchBox = nullptr; // retained
    cocos2d::Rect lowBox;
    cocos2d::Rect highBox;
    int currentPattern = 0;
    int phase = 0;
    // The map's "Phase", kept for a reset.
    int mapPhase = 0;
    std::vector<float> animationDurations;
    PlayerObject* player = nullptr; // not retained
    float arenaMinX = 0, arenaMaxX = 0, arenaMaxY = 0;
    cocos2d::Vec2 ballOriginAbove, ballOriginBelow, ballOriginLeft, ballOriginRight;
    int patternIndex = 0;
    std::vector<int> patternList;
    cocos2d::Rect arena;
    cocos2d::Rect innerArea;
    cocos2d::Rect lowBand;
    int lastPlayerLife = 0;
    int lifeAtLastRefill = 5;
    int lastAttack = 0;
    bool resourcesLoaded = false;

private:
    Anguis() = default;
    // A move's target: the draw repeated while nearer than 120 px to Anguis, at most kMaxRedraws
    // draws; the farthest draw is kept when none was far enough (a small arena).
    cocos2d::Vec2 drawTarget(const std::function<cocos2d::Vec2()>& draw) const;
    void runMove(cocos2d::Vec2 target, float speed);
    void setPosture(bool low);
    void setCollidersEnabled(bool on);
    cocos2d::CallFunc* anim(Animations a, bool loop) {
        return cocos2d::CallFunc::create([this, a, loop] { playAnimation(a, loop); });
    }
    cocos2d::CallFunc* sound(int id);
    cocos2d::CallFunc* hitBox(bool on);
};
