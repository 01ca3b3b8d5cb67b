// Abyssiar, shown as "Vivazed": a flying boss fought in one arena. It shows itself at a named point,
// then runs one attack pattern after another (light balls, waves ridden across the room, lightning),
// drawn under rules that depend on its life. It recoils once below 50 % of its life and once below
// 20 %, makes a last stand with 6 more points when its life first runs out, and then dies in a long
// show of light and explosions that hands the room back through its arena event.
#pragma once

#include "actors/Boss.h"

#include <string>
#include <vector>

class AbyWater;
class Collider;
class LightingShader;
class LightSource;
class PlayerObject;

enum AbyssiarAnimations : int {
    AbyStand,
    AbySuffer,
    AbyFly,
    AbyCharge,
    AbyMagic,
    AbyAfterDeath,
    AbyBurnout,
    AbyGetIn,
    AbyGetOut,
    AbyFinish,
    AbyDeath,
    AbyAnimationCount
};

class Abyssiar final : public Boss {
public:
    // The animations' names in the sheet "abyssiar" and their frame delays.
    static const char* const kAnimationNames[AbyAnimationCount];
    static const float kAnimationDelays[AbyAnimationCount];
    // The room point keys, in order; each map property holds the id of a marker object of the room.
    static const char* const kPointNames[12];

    static Abyssiar* create(cocos2d::ValueMap& data);
    ~Abyssiar() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void reset() override;
    void startBattle() override;
    void onDefeated() override;
    void playDeathSequence() override;
    void setDead(bool) override;
    void removeBody() override;
    void die() override;

    void chooseNextPattern();
    void animate(AbyssiarAnimations animation, bool loop);
    void setLightEnabled(bool on);
    // Whether pattern c may follow at a life percentage of L (repeats aside).
    static bool patternAllowed(int c, int lifePercent);

    // --- the patterns ---
    void throwBallFan();
    void rideWaves();
    void throwAimedBalls();
    void callBoltStorm();
    void launchBall(cocos2d::Vec2 start, cocos2d::Vec2 target);
    void spawnBolt(cocos2d::Vec2 point);
    void launchWave(cocos2d::Vec2 start, cocos2d::Vec2 end);
    void withdrawWaves();
    void sinkOut();
    void popOut();

    // --- the death show ---
    void showWhiteBody();
    void startDeathShow();
    void finalFlash();
    void spawnEggLightRay(cocos2d::Vec2 point, int turn);
    void explodeAt(cocos2d::Vec2 point);
    void restoreLighting();

    // A room point's standing spot: the point raised by half the boss's height less 12.
    cocos2d::Vec2 standingSpot(const std::string& pointName) const;
    float duration(AbyssiarAnimations animation) const;

    int currentPattern = -1;
    cocos2d::Rect hitBoxRectFlying;
    cocos2d::Rect hitBoxRect;
    Collider* touchBox = nullptr; // retained
    cocos2d::Rect touchBoxRectFlying;
    cocos2d::Rect touchBoxRect;
    AbyWater* rightWave = nullptr; // retained
    AbyWater* leftWave = nullptr;  // retained
    PlayerObject* player = nullptr;
    int hurtStage = 0;
    std::vector<float> animationDurations;
    LightingShader* lightingShader = nullptr;
    LightSource* eggLight = nullptr; // owned
    cocos2d::Sprite* shadeSprite = nullptr;

private:
    Abyssiar() = default;
    // Stops the pattern under way: every action of the node and of the body sprite.
    void stopEverything();
    void recoil();
    void placeLight();
    void updateShade();
    // The part of a pattern that teleports to a spot: sink, move, wait, pop out.
    void appendTeleport(cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps, cocos2d::Vec2 spot, float pause);
};
