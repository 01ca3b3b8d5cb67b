// The snow settings.
#include "2d/ParticleSnow.h"

#include "base/Director.h"

namespace cocos2d {

ParticleSnow* ParticleSnow::create() {
    return createWithTotalParticles(DEFAULT_PARTICLES);
}

ParticleSnow* ParticleSnow::createWithTotalParticles(int numberOfParticles) {
    auto* snow = new (std::nothrow) ParticleSnow();
    if (snow && snow->initWithTotalParticles(numberOfParticles)) {
        snow->autorelease();
        return snow;
    }
    delete snow;
    return nullptr;
}

bool ParticleSnow::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    const Size area = Director::getInstance()->getWinSize();
    _duration = DURATION_INFINITY;
    // Born along a line just above the top edge, as wide as the design area.
    setPosition(area.width / 2.0f, area.height + 10.0f);
    _posVar = Vec2(area.width / 2.0f, 0.0f);
    // A slow fall with a slight pull downwards and a little sway either way.
    _gravity = Vec2(0.0f, -4.0f);
    _angle = -90.0f;
    _angleVar = 8.0f;
    _speed = 35.0f;
    _speedVar = 10.0f;
    _radialAccel = 0.0f;
    _radialAccelVar = 1.5f;
    _tangentialAccel = 0.0f;
    _tangentialAccelVar = 1.5f;
    _life = 7.0f;
    _lifeVar = 2.0f;
    _startSize = 5.0f;
    _startSizeVar = 2.5f;
    _endSize = START_SIZE_EQUAL_TO_END_SIZE;
    _startColor = Color4F(1.0f, 1.0f, 1.0f, 0.95f);
    _startColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.05f);
    _endColor = Color4F(1.0f, 1.0f, 1.0f, 0.0f);
    _endColorVar = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    _startSpin = 0.0f;
    _startSpinVar = 30.0f;
    _endSpin = 0.0f;
    _endSpinVar = 60.0f;
    _emissionRate = static_cast<float>(_totalParticles) / _life;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    return true;
}

} // namespace cocos2d
