// The light head: a small glowing head that crawls without end round the edges of solid blocks,
// along a floor, down a side, along the underside and up the other side, clockwise or not. It never
// plans: each frame one probe feels the surface it clings to and another what lies ahead, and at a
// corner it turns. It carries its own light, hurts by touch, and the sword wears it down without
// pushing it.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/EnemyGlow.h"

class LightingShader;

class LightHead final : public NeoEnnemi {
public:
    // The sides, for the surface it clings to and for the way it crawls.
    enum Side { Up = 0, Right = 1, Down = 2, Left = 3 };
    // What its death's loot roll reads: no marble, only the life-orb bonus, as for the dark head.
    static constexpr int kDropChance = 0;

    static LightHead* create(cocos2d::ValueMap& data, LightingShader* lighting);
    ~LightHead() override;

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    bool init() override;
    void reset() override;
    void activate() override;
    void updateBehaviour(float dt) override;
    void onActionFinished() override {}
    void think() override {}
    void die() override;

    // The map's "WallDirection": 0 to 3; absent, or outside that range (logged), 0.
    static int wallDirectionOf(const cocos2d::ValueMap& data);
    // The way it starts crawling from the side of its surface and its sense.
    static int startCrawl(int wall, bool clockwise) { return (wall + (clockwise ? 3 : 1)) % 4; }

    // Feels the surface on its `wallDirection` side; widens the support's extent by what it meets.
    bool probeSupport();
    // Feels what blocks the way at its leading edge; its extent along the crawl when found.
    bool probeAhead();

    bool clockwise = false;
    int wallDirection = Up;
    int crawlDirection = Right;
    float crawlSpeed = 1.0f;
    float supportMin = 0, supportMax = 0;
    float obstacleMin = 0, obstacleMax = 0;
    bool supported = false;
    EnemyGlow glow;

private:
    LightHead() = default;
    using NeoEnnemi::init;
    using NeoEnnemi::initWithData;

    // Crawls toward `crawlDirection` at `crawlSpeed` px a frame; extents start again from here.
    void startCrawling();
    void setCrawlMotion();
    void placeLight();
    // A solid, or a trigger of a listed hazard ("DeadZone"): both probes feel it as a surface.
    bool feltAsSolid(const Collider* other) const;

    Collider* supportProbe = nullptr; // owning reference; asked, never registered
    Collider* aheadProbe = nullptr;   // owning reference; asked, never registered
};
