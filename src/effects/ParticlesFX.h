// A burst of hand-placed sprite particles (debris, scattered marbles): each flies with its own
// velocity and pull, waits, fades out and may spin; the burst leaves its parent once every particle
// has faded, unless it is kept alive.
#pragma once

#include "cocos2d.h"

#include <vector>

// One particle of a burst. Speeds are in design pixels per 1/55 s.
struct ParticleFX {
    cocos2d::Sprite* sprite = nullptr; // a child of the burst once added
    cocos2d::Vec2 velocity;
    cocos2d::Vec2 acceleration; // added to the velocity, per 1/55 s
    cocos2d::Vec2 position;     // in the burst's own coordinates
    float delay = 0.0f;         // seconds before the fade starts
    float time = 0.0f;          // seconds since the particle was added
    float fadeDuration = 1.0f;  // seconds; a negative value keeps the particle opaque
    float fadeElapsed = 0.0f;
    bool done = false; // the fade has ended
    float spinPeriod = 1.0f;
    float spinElapsed = 0.0f;
    bool spinning = false;
};

class ParticlesFX : public cocos2d::Sprite {
public:
    // The last two numbers are kept for the callers' sake; the burst itself does not use them.
    static ParticlesFX* create(const cocos2d::Vec2& position, int keepAlive, float a, float b);

    virtual bool init(const cocos2d::Vec2& position, int keepAlive, float a, float b);
    // Adds the particle's sprite as a child at the particle's position and keeps the record.
    virtual void addParticle(const ParticleFX& particle);
    void update(float dt) override;

    const std::vector<ParticleFX>& getParticles() const { return particles; }
    bool isFinished() const { return finished; }

    std::vector<ParticleFX> particles;
    bool finished = false;
    int keepAlive = 0; // while not 0 the burst never finishes
    float firstValue = 0.0f;
    float secondValue = 0.0f;

protected:
    ParticlesFX() = default;
    // The fade of one particle over this frame; true while the particle still keeps the burst.
    static bool fade(ParticleFX& particle, float dt);
};
