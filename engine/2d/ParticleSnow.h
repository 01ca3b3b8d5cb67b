// Snow: flakes that drift down from a line across the top of the design area, swaying a little,
// and fade out at the end of their life.
#pragma once

#include "2d/ParticleSystemQuad.h"

namespace cocos2d {

class ParticleSnow final : public ParticleSystemQuad {
public:
    static const int DEFAULT_PARTICLES = 500;

    static ParticleSnow* create();
    static ParticleSnow* createWithTotalParticles(int numberOfParticles);

    // The snow settings; the rate keeps numberOfParticles alive at once.
    bool initWithTotalParticles(int numberOfParticles) override;

private:
    ParticleSnow() = default;
};

} // namespace cocos2d
