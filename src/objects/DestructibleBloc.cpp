// Breakable blocks.
#include "objects/DestructibleBloc.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "objects/DestructibleFX.h"
#include "physics/Collider.h"

// Builds a block with one life from its map data and turns it into debris when it dies. Creation
// runs through `initWithData` and `init` to `buildBlock`, which sets the picture, the solid
// collider and the name. `die` undoes the first two and hands over to `DestructibleFX`.
USING_NS_CC;

DestructibleBloc* DestructibleBloc::create(ValueMap& data) {
    auto* block = new DestructibleBloc();
    block->setMaxLife(1);
    block->setLife(1);
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool DestructibleBloc::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    return init();
}

bool DestructibleBloc::init() {
    if (!buildBlock("destructible_small.png", 12.0f, "DestructibleBloc")) return false;
    addType("DestructibleBloc");
    return true;
}

bool DestructibleBloc::buildBlock(const std::string& frame, float side, const std::string& name) {
    const std::string sheet = "materialsSpriteSheet";
    // The batch name carries `zDepth`, so the depth must be settled before this runs: depth 3
    // gives "materialsSpriteSheet3".
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    if (Sprite* body = Sprite::createWithSpriteFrameName(frame))
        setSprite(body);
    else
        CCLOG("DestructibleBloc: no frame \"%s\"", frame.c_str());
    setCollider(Collider::create(side, side, "DestructibleBloc", "DestructibleBloc", this));
    setName(name);
    addType("Hittable");
    return true;
}

// The object itself stays: its collider and sprite are switched off, not freed. Both are tested
// first because a missing frame leaves a block without a picture.
void DestructibleBloc::die() {
    if (collider) {
        collider->trigger = true;
        collider->setEnabled(false);
    }
    if (sprite) sprite->setVisible(false);
    DestructibleFX::create(DestructibleFX::kLayer, getPosition(), DestructibleFX::kBlockPiece);
    // Broken for the rest of the room's life, whatever its size: a later activation of the room
    // leaves it out rather than showing a block she would walk through.
    disabled = true;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::impact1);
}
