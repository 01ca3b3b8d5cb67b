// The particle burst: per-frame fade, flight and spin, and the removal once all have faded.
#include "effects/ParticlesFX.h"

#include "effects/Smoothstep.h"

USING_NS_CC;

ParticlesFX* ParticlesFX::create(const Vec2& position, int keepAlive, float a, float b) {
    auto* burst = new (std::nothrow) ParticlesFX();
    if (burst && burst->init(position, keepAlive, a, b)) {
        burst->autorelease();
        return burst;
    }
    delete burst;
    return nullptr;
}

bool ParticlesFX::init(const Vec2& position, int keep, float a, float b) {
    if (!Sprite::init()) return false;
    setPosition(position);
    particles.clear();
    keepAlive = keep;
    firstValue = a;
    secondValue = b;
    finished = false;
    setCascadeOpacityEnabled(true);
    scheduleUpdate();
    return true;
}

void ParticlesFX::addParticle(const ParticleFX& particle) {
    if (!particle.sprite) return;
    addChild(particle.sprite);
    particle.sprite->setPosition(particle.position);
    particles.push_back(particle);
}

bool ParticlesFX::fade(ParticleFX& p, float dt) {
    p.time += dt;
    if (p.delay > p.time) return true;
    // A faded particle stays faded: the folded curve would bring it back while others still fade.
    if (p.done) return false;
    p.fadeElapsed += dt;
    // A fade of no length is over at once: a zero one leaves the particle gone, a negative one
    // leaves it as it was (opaque) until the burst goes.
    float f = p.fadeDuration < 0.0f ? 0.0f : pingPongSmoothstep(p.fadeElapsed, 0.0f, p.fadeDuration);
    p.sprite->setOpacity(GLubyte(int(255.0f - 255.0f * f) & 0xff));
    p.done = p.fadeElapsed >= p.fadeDuration;
    return !p.done;
}

void ParticlesFX::update(float dt) {
    if (finished) {
        particles.clear();
        removeAllChildren();
        unscheduleUpdate();
        removeFromParent();
        return;
    }
    bool alive = false;
    for (ParticleFX& p : particles) {
        if (fade(p, dt)) alive = true;
        p.velocity += p.acceleration * dt * 55.0f;
        p.position += p.velocity * dt * 55.0f;
        p.sprite->setPosition(p.position);
        if (p.spinning) {
            p.spinElapsed += dt;
            p.sprite->setRotation(dt * 360.0f * 55.0f * p.spinElapsed / p.spinPeriod);
        }
    }
    if (!alive && keepAlive == 0) finished = true;
}
