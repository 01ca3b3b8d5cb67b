// A particle emitter: particles are born at a steady rate around the source position, fly off at
// an angle and speed, fall under gravity, and change size, colour and spin over their life.
//
// The system updates itself each frame while it is running (priority 1). Emission stops when the
// duration has passed (never for DURATION_INFINITY); with auto-remove on, the system then leaves its
// parent once its last particle has died. Where particles live: FREE in the world (they stay where
// they were born when the emitter moves), RELATIVE to the emitter's parent, GROUPED with the
// emitter (they move with it). Randomness comes from the engine's own generator, so the game's
// random numbers are never drawn here.
#pragma once

#include "2d/Node.h"
#include "base/Types.h"

#include <vector>

namespace cocos2d {

class Texture2D;

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static const int DURATION_INFINITY = -1;
    static const int START_SIZE_EQUAL_TO_END_SIZE = -1;

    ~ParticleSystem() override;
    virtual bool initWithTotalParticles(int numberOfParticles);

    // One particle now; false when the system is full.
    bool addParticle();
    void stopSystem();
    // Starts emitting again and kills every live particle.
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return getParticleCount() >= _totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    int getTotalParticles() const { return _totalParticles; }
    void setTotalParticles(int total);
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // --- emission ---
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // Particles per second.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& variance) { _posVar = variance; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    // --- motion (angles in degrees, counter-clockwise from +x) ---
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float variance) { _lifeVar = variance; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float variance) { _angleVar = variance; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float variance) { _speedVar = variance; }
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float variance) { _radialAccelVar = variance; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float variance) { _tangentialAccelVar = variance; }

    // --- looks (sizes in pixels, spins in degrees clockwise) ---
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float variance) { _startSizeVar = variance; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float variance) { _endSizeVar = variance; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& variance) { _startColorVar = variance; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& variance) { _endColorVar = variance; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float variance) { _startSpinVar = variance; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float variance) { _endSpinVar = variance; }

    // The picture of every particle; a soft round dot of the engine's own until one is set.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // A live particle, for drawing.
    struct Particle {
        Vec2 pos;      // from the emitter, in the space its position type says
        Vec2 startPos; // where the emitter was when it was born (FREE and RELATIVE)
        Vec2 dir;      // pixels per second
        Color4F color, deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
    };
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Where a particle is drawn, in the emitter's node space.
    Vec2 drawPosition(const Particle& particle) const;

protected:
    ParticleSystem() = default;

    std::vector<Particle> _particles;
    int _totalParticles = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;

    float _duration = DURATION_INFINITY;
    float _emissionRate = 0.0f;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    PositionType _positionType = PositionType::FREE;
    float _life = 1.0f, _lifeVar = 0.0f;
    float _angle = 90.0f, _angleVar = 0.0f;
    float _speed = 0.0f, _speedVar = 0.0f;
    Vec2 _gravity;
    float _radialAccel = 0.0f, _radialAccelVar = 0.0f;
    float _tangentialAccel = 0.0f, _tangentialAccelVar = 0.0f;
    float _startSize = 8.0f, _startSizeVar = 0.0f;
    float _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVar = 0.0f;
    Color4F _startColor{1, 1, 1, 1}, _startColorVar;
    Color4F _endColor{1, 1, 1, 1}, _endColorVar;
    float _startSpin = 0.0f, _startSpinVar = 0.0f;
    float _endSpin = 0.0f, _endSpinVar = 0.0f;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace cocos2d
