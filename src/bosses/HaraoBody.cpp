// A segment of Harao's body: its set-up, the sword it turns away, its collapse and its white cover.
#include "bosses/HaraoBody.h"

#include "actors/Hittable.h"
#include "bosses/Harao.h"
#include "core/AnimationBuilder.h"
#include "effects/LayersGesture.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"

// Builds the segments that the head moves and animates; a segment chooses no route itself. It
// shares the head's state names and setHaraoState, and its player pointer is filled in by the head
// when the fight starts. collapse and whiten serve the end of the fight.
USING_NS_CC;

namespace {
constexpr int kCollapseDamage = 100;
}

HaraoBody* HaraoBody::create() {
    auto* segment = new HaraoBody();
    if (!segment->init()) {
        delete segment;
        return nullptr;
    }
    segment->autorelease();
    return segment;
}

bool HaraoBody::init() {
    if (!initWithPower(1)) return false;
    pathIndex = 0;
    zDepth = 5;
    if (!body) {
        RigidBody* b = RigidBody::create();
        b->wholeMove = true;
        setRigidBody(b);
    }
    // Enabled or not, this collider is steered by the head, which switches it off right after
    // creation and on reset.
    setTriggerCollider(Collider::create(48, 48, "Harao", "HitZone", this));
    setSpriteSheet(true, "harao" + std::to_string(zDepth), "harao");
    setSprite(Sprite::create());
    if (sprite) sprite->setVisible(true);
    for (const char* name : Harao::stateNames)
        if (Animation* animation = buildAnimation(name, "harao")) addAnimation(animation, name);
    setHaraoState(this, BodyNormal);
    setName("Harao");
    addType("Boss");
    addType("HitZone");
    addType("Harao");
    if (!isRunning()) onEnter();
    return true;
}

void HaraoBody::update(float dt) {
    GameObject::update(dt);
}

void HaraoBody::onTriggerEnter(ContactInfo& contact) {
    // Until the head has set player, a sword contact does nothing.
    if (contact.colliderB && contact.colliderB->hasTag("Sword") && player) player->deflectSword();
}

void HaraoBody::collapse() {
    if (sprite) sprite->setVisible(false);
    if (triggerCollider) {
        triggerCollider->setEnabled(false);
    }
    // The cast gives null when the current layer is not a game room; the segment is then already
    // hidden and its collider off, and no heads are struck.
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    if (!room) return;
    // The light heads are another family's enemies: found by their type, struck as anything hurt.
    for (const char* kind : {"DarkHead", "LightHead"})
        for (GameObject* head : room->findObjectsByType(kind))
            if (auto* hittable = dynamic_cast<Hittable*>(head)) hittable->takeDamage(kCollapseDamage);
}

void HaraoBody::whiten() {
    if (!sprite) return;
    if (Sprite* white = Sprite::createWithSpriteFrameName("white_harao_head.png")) {
        // Flipping a sprite does not flip its children, so the cover copies the flip itself. Its
        // position is half the content size because a child is placed from its parent's lower left
        // corner.
        white->setFlippedX(flipX);
        const Size size = sprite->getContentSize();
        white->setPosition(size.width / 2, size.height / 2);
        white->setOpacity(0);
        sprite->addChild(white);
        white->runAction(FadeIn::create(0.7f));
    }
    // Raises the whole parent node, and with it everything else drawn under that node.
    if (Node* parent = sprite->getParent()) parent->setLocalZOrder(99);
}
