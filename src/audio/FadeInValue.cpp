// A smoothstep glide of one sound-engine float; each step reapplies the music volume.
#include "audio/FadeInValue.h"

#include "audio/SoundEngine.h"
#include "base/Director.h"
#include "base/Scheduler.h"

#include <algorithm>
#include <new>

USING_NS_CC;

FadeInValue* FadeInValue::create(SoundEngine* engine, float* target, float duration, float from, float to) {
    auto* fade = new (std::nothrow) FadeInValue(engine, target);
    if (fade && fade->init(duration, from, to)) return fade;
    delete fade;
    return nullptr;
}

bool FadeInValue::init(float fadeDuration, float fadeFrom, float fadeTo) {
    *target = fadeFrom;
    from = fadeFrom;
    to = fadeTo;
    delta = fadeTo - fadeFrom;
    duration = fadeDuration;
    elapsed = 0.0f;
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return true;
}

void FadeInValue::update(float dt) {
    elapsed += dt;
    // A zero duration reaches the end at the first step.
    float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    *target = from + delta * (3.0f * t * t - 2.0f * t * t * t);
    _engine->applyMusicVolume();
    // Reaching 1 ends only a fade that does not go down: a fade down from 1 starts there.
    if (t >= 1.0f || (to >= from && *target >= 1.0f)) {
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        done = true;
    }
}
