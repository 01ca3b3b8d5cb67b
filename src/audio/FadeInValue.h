// A timed smoothstep glide of one of the sound engine's floats, stepped by the main scheduler.
#pragma once

#include "base/Ref.h"

class SoundEngine;

class FadeInValue final : public cocos2d::Ref {
public:
    // Scheduled; the caller keeps the construction reference (the sound engine holds its fades
    // until it sees them done).
    static FadeInValue* create(SoundEngine* engine, float* target, float duration, float from, float to);

    ~FadeInValue() override = default;
    virtual bool init(float duration, float from, float to);
    virtual void update(float dt);

    float* target = nullptr;
    float from = 0.0f;
    float to = 0.0f;
    float delta = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool done = false;

private:
    FadeInValue(SoundEngine* engine, float* value) : target(value), _engine(engine) {}

    SoundEngine* _engine;
};
