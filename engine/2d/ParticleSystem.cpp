// Particle emission and simulation.
#include "2d/ParticleSystem.h"

#include "renderer/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace cocos2d {

namespace {

// The engine's own generator: particles must not consume the game's random numbers.
float random11() {
    // Static, so the particle systems share one sequence; the fixed seed makes it the same on
    // every run.
    static std::minstd_rand generator(20260101u);
    static std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    return distribution(generator);
}

// A 16 x 16 soft round dot.
Texture2D* defaultParticleTexture() {
    // Built on the first call and shared by later ones; the reference from new is kept here, so no
    // emitter's release can free it.
    static Texture2D* texture = nullptr;
    if (!texture) {
        const int size = 16;
        std::vector<unsigned char> pixels(static_cast<size_t>(size * size) * 4, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Pixel centres map to -1..1 from the middle. For x = y = 8 both offsets are
                // 0.0625, the distance is about 0.088 and alpha comes to 232; in the corner the
                // distance is about 1.33, clamped to alpha 0.
                const float dx = (static_cast<float>(x) + 0.5f - size / 2.0f) / (size / 2.0f);
                const float dy = (static_cast<float>(y) + 0.5f - size / 2.0f) / (size / 2.0f);
                const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Only alpha is written: red, green and blue stay 255, so the particle's own
                // colour tints the dot.
                pixels[static_cast<size_t>(y * size + x) * 4 + 3] =
                    static_cast<unsigned char>(falloff * 255.0f);
            }
        texture = new Texture2D();
        texture->initWithData(pixels.data(), size, size);
        texture->setAntiAliasTexParameters();
    }
    return texture;
}

Color4F clampColor(const Color4F& c) {
    return Color4F(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                   std::clamp(c.a, 0.0f, 1.0f));
}

Color4F varied(const Color4F& base, const Color4F& variance) {
    return clampColor(Color4F(base.r + variance.r * random11(), base.g + variance.g * random11(),
                              base.b + variance.b * random11(), base.a + variance.a * random11()));
}

} // namespace

ParticleSystem::~ParticleSystem() {
    CC_SAFE_RELEASE(_texture);
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    // A negative count becomes 0, which makes the system permanently full until setTotalParticles
    // raises it.
    _totalParticles = std::max(0, numberOfParticles);
    _particles.reserve(static_cast<size_t>(_totalParticles));
    setTexture(defaultParticleTexture());
    return true;
}

// Lowering the limit drops live particles from the back of the list at once.
void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    if (static_cast<int>(_particles.size()) > _totalParticles)
        _particles.resize(static_cast<size_t>(_totalParticles));
}

// Retains the new texture before releasing the old. Null is accepted and leaves nothing to draw.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
}

// Does not look at _active, so a stopped system can still be given single particles by hand.
bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    Particle p;
    p.timeToLive = std::max(0.0f, _life + _lifeVar * random11());
    p.pos.x = _sourcePosition.x + _posVar.x * random11();
    p.pos.y = _sourcePosition.y + _posVar.y * random11();
    // Remembers where the emitter was at birth, so drawPosition can cancel its later movement.
    // GROUPED needs no such record.
    if (_positionType == PositionType::FREE)
        p.startPos = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE)
        p.startPos = _position;

    const Color4F start = varied(_startColor, _startColorVar);
    const Color4F end = varied(_endColor, _endColorVar);
    p.color = start;
    // The divisor for the per-second changes below; 1 stands in for a zero life, which would
    // otherwise divide by zero.
    const float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    p.size = std::max(0.0f, _startSize + _startSizeVar * random11());
    // With the marker value deltaSize stays 0 and the particle keeps its birth size.
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, _endSize + _endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    const float startSpin = _startSpin + _startSpinVar * random11();
    const float endSpin = _endSpin + _endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    // Angle and speed become a velocity: -90 degrees at speed 35 gives (0, -35). A variance larger
    // than the speed can turn it negative, sending the particle the opposite way.
    const float angle = CC_DEGREES_TO_RADIANS(_angle + _angleVar * random11());
    const float speed = _speed + _speedVar * random11();
    p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.radialAccel = _radialAccel + _radialAccelVar * random11();
    p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random11();
    _particles.push_back(p);
    return true;
}

// Ends emission only; particles already born live on in update.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _particles.clear();
}

// Updates run only between onEnter and onExit, so a system taken off the scene freezes with its
// particles in place.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    // With a rate of 0 the elapsed time stands still too, so a finite duration never runs out.
    if (_active && _emissionRate > 0.0f) {
        const float interval = 1.0f / _emissionRate;
        // Time left over carries to the next frame: at 10 per second, a 0.25 s frame emits two and
        // keeps 0.05 s. Time spent full is not counted.
        if (!isFull()) _emitCounter += dt;
        while (!isFull() && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }
    // The index moves on only past a survivor, because the particle moved into a dead one's slot
    // still needs its own step.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Order does not matter for particles: the last one takes the dead one's place.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        Vec2 radial;
        // At the exact centre there is no direction outwards; radial stays zero and only gravity
        // acts.
        if (p.pos.x != 0.0f || p.pos.y != 0.0f) radial = p.pos.getNormalized();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 acceleration = radial * p.radialAccel + tangential + _gravity;
        p.dir += acceleration * dt;
        p.pos += p.dir * dt;
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (!_active && _particles.empty() && _autoRemoveOnFinish) {
        unscheduleUpdate();
        // Removing ourselves may free us: nothing touches this afterwards.
        if (_parent) _parent->removeChild(this, true);
    }
}

// Subtracts the emitter's movement since birth. Born at offset 5 with the emitter at x = 100, now
// at 130: 5 - 30 = -25, which is still 105 outside.
Vec2 ParticleSystem::drawPosition(const Particle& p) const {
    switch (_positionType) {
    case PositionType::FREE:
        return p.pos - (convertToWorldSpace(Vec2::ZERO) - p.startPos);
    case PositionType::RELATIVE:
        return p.pos - (_position - p.startPos);
    case PositionType::GROUPED:
        break;
    }
    return p.pos;
}

} // namespace cocos2d
