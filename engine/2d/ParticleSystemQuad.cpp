// Particle quads: each particle a square of its size, turned by its spin.
#include "2d/ParticleSystemQuad.h"

#include "renderer/Quad.h"
#include "renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cocos2d {

// The count is passed to the virtual init; if that fails, the half-built object is deleted and
// null returned.
ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

// Turns and transforms every corner here on the CPU, so particles with different spins can share a
// single addQuads call.
void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& t, uint32_t) {
    if (!renderer || !_texture || _particles.empty()) return;
    const float opacity = _displayedOpacity / 255.0f;
    std::vector<V2F_C4B_T2F_Quad> quads;
    quads.reserve(_particles.size());
    for (const Particle& p : _particles) {
        const Vec2 centre = drawPosition(p);
        const float half = p.size / 2.0f;
        // Particle alpha and node opacity multiply: 0.5 at opacity 51 gives 0.1.
        const float a = std::clamp(p.color.a * opacity, 0.0f, 1.0f);
        // Colour is multiplied by alpha, as premultiplied blending expects; adding 0.5 rounds to
        // nearest. Full red at alpha 0.5 is stored as 128.
        auto channel = [a](float c) {
            return static_cast<GLubyte>(std::clamp(c, 0.0f, 1.0f) * a * 255.0f + 0.5f);
        };
        const Color4B color(channel(p.color.r), channel(p.color.g), channel(p.color.b),
                            static_cast<GLubyte>(a * 255.0f + 0.5f));
        // Spin is clockwise.
        const float r = -CC_DEGREES_TO_RADIANS(p.rotation);
        // For 90 degrees clockwise c is 0 and s is -1, so the top right corner (h, h) lands at (h,
        // -h).
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float dx, float dy, float u, float v) {
            const float x = centre.x + dx * c - dy * s, y = centre.y + dx * s + dy * c;
            V2F_C4B_T2F vertex;
            // The matrix is column-major: m[12] and m[13] hold the translation. The centre is in
            // node space until this point.
            vertex.x = t.m[0] * x + t.m[4] * y + t.m[12];
            vertex.y = t.m[1] * x + t.m[5] * y + t.m[13];
            vertex.color = color;
            vertex.u = u;
            vertex.v = v;
            return vertex;
        };
        V2F_C4B_T2F_Quad quad;
        // v is 1 along the bottom edge and 0 along the top, so the first row of the texture is
        // drawn uppermost.
        quad.bl = corner(-half, -half, 0.0f, 1.0f);
        quad.br = corner(half, -half, 1.0f, 1.0f);
        quad.tl = corner(-half, half, 0.0f, 0.0f);
        quad.tr = corner(half, half, 1.0f, 0.0f);
        quads.push_back(quad);
    }
    renderer->addQuads(_texture, _blendFunc, quads.data(), quads.size(), _glProgramState);
}

} // namespace cocos2d
