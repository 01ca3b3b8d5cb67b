// A particle system drawn as one textured quad per particle, all in one run of the renderer.
#pragma once

#include "2d/ParticleSystem.h"

namespace cocos2d {

class ParticleSystemQuad : public ParticleSystem {
public:
    // An emitter of room for numberOfParticles that emits nothing until given a rate.
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad() = default;
};

} // namespace cocos2d
