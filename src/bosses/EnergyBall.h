// An energy ball: a glowing shot that flies straight at a constant velocity, spins its picture and
// hit zone around its position, and bursts on the first wall it touches, leaving a puff and, the
// lower the heroine's life, the likelier a life orb. The two kinds (AbyBall, LazerBall) differ by
// the values of their Style and by what LazerBall adds to stage its balls.
#pragma once

#include "actors/HitZonePowered.h"

class EnergyBall : public HitZonePowered {
public:
    struct Style {
        int basePower;
        int zDepth;
        const char* sheet;
        const char* firstFrame;
        const char* animation;
        float speedFactor;
        // The life orb chances in percent by the heroine's life (see lifeOrbChance), and the draw's span.
        int orbChances[5];
        int orbDraw;
    };

    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;
    virtual void burst();

    // The chance of a life orb for the heroine's life L (half hearts) and C heart containers: the
    // first row that holds of L < C/4, C/2, C, 1.5 C, 2 C; 0 at full life.
    static int lifeOrbChance(const int chances[5], int life, int containers);

    float angle = 0;

protected:
    EnergyBall() = default;
    bool initBall(const Style& style, cocos2d::Vec2 start, cocos2d::Vec2 velocity);
    // The spin: picture and hit zone circle the position at 10 px, 12 radians a second.
    void spin(float dt);
    // Whether a wall contact bursts this ball now; the kinds add their own conditions.
    virtual bool burstsOnWall() const { return true; }
    // The loot of a burst, drawn by the kind.
    virtual void dropLifeOrb(int chance) = 0;

    const Style* style = nullptr;
};
