// The base of the bosses: their type tags, half a second of invulnerability with a flicker after each
// blow, one life point per sword contact, the named points of their arena, the title banner, the
// hooks of a fight, and the heart container frozen in ice that a beaten boss leaves behind.
#pragma once

#include "actors/GameObject.h"
#include "actors/Hittable.h"

#include <functional>
#include <string>
#include <vector>

struct ContactInfo;

// A named point of a boss's arena, read from a marker object of the room.
struct BossPoint {
    cocos2d::Vec2 position;
    cocos2d::Size size;
    std::string name;
};

class Boss : public GameObject, public Hittable {
public:
    // What getPoint answers for a name the boss does not hold; a shot aimed at it goes for the heroine.
    static const cocos2d::Vec2 kNoPoint;

    bool init() override;
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    // Adds the New Game+ level to the contact damage; the life stays as it is.
    void syncPosition() override;
    void reset() override;
    // Only the sprite and node: a paused boss keeps its colliders as they are.
    void pauseObject() override;
    void resumeObject() override;
    // Nothing while invulnerable or dead; no knock-back.
    void takeDamage(int damage) override;

    // The hooks of a fight, called by the arena event and by the boss's own death.
    virtual void startBattle() {}
    virtual void onDefeated() { spawnReward(); }
    virtual void playDeathSequence() {}
    virtual void setDead(bool) { bossDead = true; }
    virtual void loadResources() {}
    virtual void unloadResources() {}
    // Called after the heroine took the boss's contact damage.
    virtual void onPlayerTouch(ContactInfo&) {}
    // The boss leaves the room for good (a fight already won).
    virtual void removeBody();

    // The first point of that exact name, kNoPoint when there is none.
    cocos2d::Vec2 getPoint(const std::string& name) const;
    // The heart container, frozen, at the boss's place, sinking slowly.
    void spawnReward();
    void showTitle(const std::string& name, float holdTime);
    void showTitleBound(const std::string& name) { showTitle(name, 1.0f); }

    // The reward lives above the actors; the object table installs the maker at start-up. It makes
    // the frozen item of that kind, ready to be taken, or null.
    using RewardMaker = GameObject* (*)(int content);
    // What a beaten boss leaves: the heart container's content kind.
    static constexpr int kRewardContent = 20;
    static RewardMaker rewardMaker;
    // Whether the heroine has taken a reward made by rewardMaker.
    using RewardTaken = bool (*)(GameObject* reward);
    static RewardTaken rewardTaken;

    std::vector<BossPoint> points;
    float invulnerabilityTimer = 0;
    float invulnerabilityDuration = 0.5f;
    bool flashing = false;
    bool bossDead = false;
    int attackPower = 1;
    GameObject* reward = nullptr; // owning reference

    ~Boss() override;

protected:
    Boss() = default;
    using GameObject::init;
    // Shorthands for the long action sequences of the bosses' patterns and death shows.
    static cocos2d::CallFunc* call(const std::function<void()>& f) { return cocos2d::CallFunc::create(f); }
    static cocos2d::DelayTime* wait(float seconds) { return cocos2d::DelayTime::create(seconds); }
};
