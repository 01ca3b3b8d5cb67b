// The red knight's sheet, numbers and touch boxes.
#include "enemies/RedKnight.h"

#include "physics/Collider.h"

// Gives Fishkid the red knight's record and adds two touch boxes, one solid and one a trigger.
// init builds them, updateBehaviour carries them along, and reset, deactivate and die switch them;
// walking and attacking stay with Fishkid.
USING_NS_CC;

const std::string RedKnight::animationNames[3] = {"redknight_stand", "redknight_walk", "redknight_attack"};

namespace {
const Fishkid::Kind kRedKind{
    "redknights", "RedKnight", RedKnight::animationNames, 3, 2, true, Vec2(0, -18), Size(32, 32), "HitBox",
    Size(38, 52), Vec2(24, -4)};
} // namespace

RedKnight::RedKnight() : Fishkid(kRedKind) {}

RedKnight* RedKnight::create(ValueMap& data) {
    auto* knight = new RedKnight();
    if (!knight->initWithData(data)) {
        delete knight;
        return nullptr;
    }
    knight->autorelease();
    return knight;
}

bool RedKnight::init() {
    if (!Fishkid::init()) return false;
    const std::vector<std::string> others = {"Ennemi", "NPC", "Collectible"};
    // `extras` keeps both boxes, so the members are plain pointers and are not released here.
    bodyTouchBox = Collider::create(22, 32, "TouchBox", "RedKnight", this);
    bodyTouchBox->setOffset(0, -18);
    bodyTouchBox->setPosition(getPosition());
    bodyTouchBox->addTag("Ennemi");
    bodyTouchBox->ignoreList = others;
    extras.add(bodyTouchBox);
    frontTouchBox = Collider::create(12, 56, "TouchBox", "TouchBox", this);
    // A trigger, unlike the body box, so it reports a touch without blocking.
    frontTouchBox->trigger = true;
    frontTouchBox->setOffset(16, 4);
    frontTouchBox->setPosition(getPosition());
    frontTouchBox->addTag("Ennemi");
    frontTouchBox->ignoreList = others;
    extras.add(frontTouchBox);
    return true;
}

void RedKnight::updateBehaviour(float dt) {
    // The base step comes first, so that the boxes are placed where the knight stands after it.
    Fishkid::updateBehaviour(dt);
    for (Collider* box : {frontTouchBox, bodyTouchBox})
        box->setPosition(getPosition());
}

void RedKnight::reset() {
    Fishkid::reset();
    // The body box stays as a death left it.
    frontTouchBox->setEnabled(!disabled);
}

void RedKnight::deactivate() {
    Fishkid::deactivate();
    // Only the front box is switched off here, matching reset, which sets only that one again.
    frontTouchBox->setEnabled(false);
}

void RedKnight::die() {
    Fishkid::die();
    frontTouchBox->setEnabled(false);
    bodyTouchBox->setEnabled(false);
}
