// A marble: the currency as a pick-up. It springs out of chests and defeated enemies, bounces on
// floors and off walls, comes to rest or floats in water, glows, and fills her purse when she
// touches it. Made at run time only, never saved: a marble left behind is gone with its room.
#pragma once

#include "objects/Collectible.h"

class LightingShader;
class LightSource;

class Bille final : public Collectible {
public:
    static Bille* createAt(int bigChance, int zDepth, cocos2d::Vec2 position);
    // Thrown out of a boss: faster, with a random lift; the two further points do not matter.
    static Bille* createFlying(bool big, int zDepth, cocos2d::Vec2 start, cocos2d::Vec2 second,
                               cocos2d::Vec2 third);

    ~Bille() override;

    virtual bool initFlying(cocos2d::Vec2 start, cocos2d::Vec2 second, cocos2d::Vec2 third, bool bigFlag,
                            int depth);
    virtual bool initAt(cocos2d::Vec2 position, int chance, int depth);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;
    // Places it without the common pick-up delay: a marble's trigger waits for the marble itself.
    void syncPosition() override;
    void onCollisionEnter(ContactInfo& contact) override;
    void onTriggerEnter(ContactInfo& contact) override;
    void onTriggerStay(ContactInfo& contact) override;
    // Leaving the room takes a marble away at once.
    void deactivate() override;
    void pickUp() override;
    // The marbles share a budget of sparkles, so a heap taken at once does not flood the screen.
    void spawnSparkle() override;

    // The glow's colour: three random components, lifted when too dark, pushed apart when grey.
    static cocos2d::Color3B glowColor();

    // Marble sparkles in flight, and the time since the last one began, across all marbles.
    static int marbleSparkleCount;
    static float marbleSparkleClock;

    int bounceCount = 0;
    bool big = false;
    float bigChance = 0.0f;
    float groundTime = 0.0f;
    LightingShader* lighting = nullptr; // one reference held, so the light can always leave its list
    LightSource* light = nullptr;       // owned
    bool inWater = false;
    float lifetime = 0.0f;

private:
    Bille() = default;
    using Collectible::initAt;
    void makeBody();
    void makeGlow();
    void placeGlow();
    void putOutGlow();
    // Body and solid collider gone, trigger on: it lies still and can be taken.
    void settle();
    void playBounceSound();
};
