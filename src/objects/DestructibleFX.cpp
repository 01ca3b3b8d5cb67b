// Debris bursts.
#include "objects/DestructibleFX.h"

#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"

// Fills one `ParticlesFX` with four pieces and hangs it in the batch of the wanted layer. The
// batch keeps its child alive, so the burst outlasts this short-lived builder.
USING_NS_CC;

DestructibleFX* DestructibleFX::create(int layer, const Vec2& position, const std::string& pieceName) {
    auto* fx = new DestructibleFX();
    if (!fx->init(position, pieceName, layer)) {
        delete fx;
        return nullptr;
    }
    fx->autorelease();
    return fx;
}

ParticleFX DestructibleFX::makePiece(const Vec2& start, const Vec2& velocity, const Vec2& acceleration) {
    ParticleFX piece;
    piece.sprite = Sprite::createWithSpriteFrameName(pieceName + ".png");
    piece.velocity = velocity;
    piece.acceleration = acceleration;
    piece.position = start;
    piece.delay = 0.5f;
    piece.time = 0.0f;
    piece.fadeDuration = 0.5f;
    piece.fadeElapsed = 0.0f;
    piece.done = false;
    piece.spinPeriod = -0.3f;
    piece.spinElapsed = 0.0f;
    piece.spinning = true;
    return piece;
}

bool DestructibleFX::init(const Vec2& position, const std::string& name, int layer) {
    // Must come before the loop: `makePiece` builds its frame name from this field.
    pieceName = name;
    burst = ParticlesFX::create(position, 0, 1.0f, 1.0f);
    if (!burst) return false;
    // Two pieces thrown high and two low, to either side.
    const Vec2 pull(0.0f, -0.3f);
    // All four start at the burst's own origin and share one downward pull, so only the launch
    // speed tells them apart.
    for (const Vec2& velocity : {Vec2(1.5f, 5.0f), Vec2(-1.5f, 5.0f), Vec2(1.5f, 2.5f), Vec2(-1.5f, 2.5f)}) {
        ParticleFX piece = makePiece(Vec2::ZERO, velocity, pull);
        // A piece without a sprite is logged and left out, and the burst goes on with the others.
        if (!piece.sprite) {
            CCLOG("DestructibleFX: no frame \"%s.png\"", pieceName.c_str());
            continue;
        }
        burst->addParticle(piece);
    }
    const std::string sheet = "materialsSpriteSheet";
    // Layer 50 asks for the batch "materialsSpriteSheet50".
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(layer, sheet + std::to_string(layer), sheet))
        batch->addChild(burst, layer);
    return true;
}
