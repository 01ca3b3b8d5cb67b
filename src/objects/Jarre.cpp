// Jarre and BigJarre: the break, and the small jar's pause in the air.
#include "objects/Jarre.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "objects/DestructibleFX.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Makes a pushable object into a jar that breaks at one point of life, and can hold it still in
// mid-air. Dying plays the crush sound, then breakApart hides the jar, switches off its collider
// and body and sets disabled. Both pauseObject and resumeObject check that flag, so a late resume
// cannot make a broken jar visible again.
USING_NS_CC;

namespace {
template <class T> T* madeJar(T* jar, ValueMap& data) {
    if (!jar->initWithData(data)) {
        delete jar;
        return nullptr;
    }
    jar->autorelease();
    return jar;
}
} // namespace

Jarre* Jarre::create(ValueMap& data) { return madeJar(new Jarre(), data); }

BigJarre* BigJarre::create(ValueMap& data) { return madeJar(new BigJarre(), data); }

bool Jarre::initWithData(ValueMap& data) {
    if (!PushableObject::initWithData(data)) return false;
    life = maxLife = 1;
    dropChance = kDropChance;
    setName("Jarre");
    if (big()) addType("Big");
    addType("Hittable");
    addType("Jarre");
    return true;
}

void Jarre::die() {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::player_jarcrush);
    breakApart();
}

void Jarre::breakApart() {
    Hittable::die();
    if (sprite) sprite->setVisible(false);
    if (collider) collider->setEnabled(false);
    if (body) body->setActive(false);
    DestructibleFX::create(DestructibleFX::kLayer, getPosition(), "particule2_0000");
    disabled = true;
}

void Jarre::pauseObject() {
    // A jar resting on the ground is not paused, nor is one already paused, which would overwrite
    // the remembered visibility.
    if (paused || disabled || (body && body->grounded)) return;
    paused = true;
    pausedSpriteVisible = sprite && sprite->isVisible();
    if (body) {
        body->gravity = false;
        body->frozen = true;
    }
    if (sprite) sprite->pause();
    pause();
}

void Jarre::resumeObject() {
    // Undoes only a pause that took effect, so gravity is not switched on for a jar that was never
    // held.
    if (!paused || disabled) return;
    paused = false;
    if (body) {
        body->gravity = true;
        body->frozen = false;
    }
    if (sprite) {
        sprite->setVisible(pausedSpriteVisible);
        sprite->resume();
    }
    resume();
}
