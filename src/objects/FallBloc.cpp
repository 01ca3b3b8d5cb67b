// Crumbling blocks.
#include "objects/FallBloc.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "objects/DestructibleFX.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <cmath>

// Makes a 12 x 12 block that cracks under the player, vanishes and later returns. The contact
// callbacks only set triggered; while it holds, update adds up crackTime, shows the matching stage
// and finally calls crumble. crumble disables the collider and schedules restore, which enables it
// and clears the timer. Stepping off only pauses the timer, so short visits add up.
USING_NS_CC;

FallBloc* FallBloc::create(ValueMap& data) {
    auto* block = new FallBloc();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool FallBloc::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    return init();
}

bool FallBloc::init() {
    const std::string sheet = "materialsSpriteSheet";
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    RigidBody* rigid = RigidBody::create();
    rigid->gravity = false;
    rigid->wholeMove = true;
    setRigidBody(rigid);

    Sprite* body = Sprite::create();
    body->setContentSize(Size(12, 12));
    // Lets restore fade the pieces in through the body alone.
    body->setCascadeOpacityEnabled(true);
    // The order must match the frame numbers and the same list in showStage: stage 1 is
    // bloc_weak_0001.png under kCrackedTag.
    const int tags[] = {kWholeTag, kCrackedTag, kBreakingTag};
    for (int stage = 0; stage < 3; ++stage) {
        const std::string frame = "bloc_weak_000" + std::to_string(stage) + ".png";
        Sprite* piece = Sprite::createWithSpriteFrameName(frame);
        if (!piece) {
            CCLOG("FallBloc: no frame \"%s\"", frame.c_str());
            piece = Sprite::create();
        }
        piece->setPosition(Vec2(6, 6));
        piece->setTag(tags[stage]);
        piece->setVisible(stage == 0);
        body->addChild(piece);
    }
    setSprite(body);
    setCollider(Collider::create(12, 12, "WeakBloc", "WeakBloc", this));
    setName("WeakBloc");
    addType("WeakBloc");
    return true;
}

// An index outside 0 to 2 hides all the pieces, which is how crumble empties the block with -1.
void FallBloc::showStage(int stage) {
    if (!sprite) return;
    const int tags[] = {kWholeTag, kCrackedTag, kBreakingTag};
    for (int i = 0; i < 3; ++i)
        if (Node* piece = sprite->getChildByTag(tags[i])) piece->setVisible(i == stage);
}

bool FallBloc::isPlayer(const ContactInfo& c) const {
    const Collider* other = c.colliderB;
    // The player's trigger zones do not count, only her solid collider.
    if (!other || other->trigger) return false;
    if (other->hasTag("Player")) return true;
    const auto* owner = static_cast<const GameObject*>(other->owner);
    return owner && owner->isType("Player");
}

// Reads colliderB without a check, so isPlayer must have passed first.
bool FallBloc::platformIsThis(const ContactInfo& c) const {
    const auto* owner = static_cast<const GameObject*>(c.colliderB->owner);
    return owner && owner->body && owner->body->platform == this;
}

bool FallBloc::standsOnTop(const ContactInfo& c) const {
    const float top = c.colliderA->getRect().getMaxY();
    const Rect other = c.colliderB->getRect();
    // The second bottom edge is worked out from c.positionB: a centre at 130 with a height of 20
    // gives 120. Either edge within kStandTolerance of the block's top is enough.
    const float bottomBefore = c.positionB.y - other.size.height / 2;
    return std::fabs(other.getMinY() - top) <= kStandTolerance || std::fabs(bottomBefore - top) <= kStandTolerance;
}

void FallBloc::onCollisionEnter(ContactInfo& c) {
    if (!isPlayer(c)) return;
    if (platformIsThis(c) || standsOnTop(c)) triggered = true;
}

void FallBloc::onCollisionStay(ContactInfo& c) {
    if (!isPlayer(c)) return;
    // Assigned rather than only set, so touching just the block's side stops the count.
    triggered = platformIsThis(c) || standsOnTop(c);
}

void FallBloc::onCollisionExit(ContactInfo& c) {
    if (!isPlayer(c)) return;
    triggered = false;
}

void FallBloc::update(float dt) {
    if (!triggered) return;
    crackTime += dt;
    // At 0.3 s stage 1 shows. Past 0.6 s the last picture stays until kBreakTime, and the enabled
    // check keeps crumble from running again while the block is gone.
    if (crackTime < 0.2f)
        showStage(0);
    else if (crackTime < 0.4f)
        showStage(1);
    else if (crackTime < 0.6f)
        showStage(2);
    else if (crackTime >= kBreakTime && collider && collider->enabled)
        crumble();
}

void FallBloc::crumble() {
    if (collider) collider->setEnabled(false);
    showStage(-1);
    DestructibleFX::create(DestructibleFX::kLayer, getPosition(), DestructibleFX::kBlockPiece);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::impact1);
    // Runs on the block itself, not on its sprite.
    runAction(Sequence::create(DelayTime::create(kRestoreDelay), CallFunc::create([this] { restore(); }), nullptr));
}

void FallBloc::restore() {
    if (collider) collider->setEnabled(true);
    showStage(0);
    if (sprite) {
        sprite->setOpacity(0);
        sprite->runAction(FadeIn::create(0.5f));
    }
    triggered = false;
    crackTime = 0.0f;
}

// Makes the block whole at once, without waiting for restore.
void FallBloc::activate() {
    GameObject::activate();
    if (collider) collider->setEnabled(true);
    showStage(0);
    triggered = false;
    crackTime = 0.0f;
}
