// Grass strips.
#include "objects/Grass.h"

#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/CustomAnimate.h"
#include "effects/LayersGesture.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/GameRoom.h"
#include "world/TiledSprite.h"

#include <algorithm>
#include <cmath>

// Lays out a row of blade sprites under one body sprite and animates each by its index. A blade is
// either in an endless sway or in a tagged bend whose last step calls startIdle again. Contacts
// with an owner of type Player become a range of indices through bladesUnder, and bend runs on the
// part of it inside the strip. The blades share one Animation, so startIdle and bend each set its
// delay just before making their animates.
USING_NS_CC;

Grass* Grass::create(ValueMap& data) {
    auto* grass = new Grass();
    if (!grass->initWithData(data)) {
        delete grass;
        return nullptr;
    }
    grass->autorelease();
    return grass;
}

bool Grass::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    // Both sizes are needed by init: the width of tiledSize is the number of blades, while
    // spriteSize gives the body and the trigger their extent.
    tiledSize = SizeFromString(data["TiledSize"].asString());
    spriteSize = SizeFromString(data["SpriteSize"].asString());
    return init();
}

bool Grass::init() {
    RigidBody* rigid = RigidBody::create();
    rigid->gravity = false;
    rigid->wholeMove = true;
    setRigidBody(rigid);
    const std::string sheet = "materialsSpriteSheet";
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    animation = buildAnimation("grass", sheet);
    animation->setDelayPerUnit(kIdleDelay);

    Sprite* body = Sprite::create();
    // The body has no picture to take a size from, so it is set by hand. The blades are placed
    // from its lower left corner.
    body->setContentSize(spriteSize);
    // One blade a tile, as many as a tiled piece holds a side; a damaged width (NaN reads as none)
    // is logged once naming the strip.
    const int count = int(clampedFloat(Value(tiledSize.width), 0.0f, float(TiledSprite::kMaxTilesPerAxis),
                                       GameRoom::objectSource(id), "TiledSize"));
    for (int i = 0; i < count; ++i) {
        // The ten pictures repeat along the strip: blade 13 shows grass_0003.png.
        const std::string frame = "grass_000" + std::to_string(i % 10) + ".png";
        Sprite* blade = Sprite::createWithSpriteFrameName(frame);
        if (!blade) {
            CCLOG("Grass: no frame \"%s\"", frame.c_str());
            // An empty sprite takes the place, so that index i in the list still means the i-th
            // blade.
            blade = Sprite::create();
        }
        const Size s = blade->getContentSize();
        // Spaced by the picture's own width, whereas bladesUnder counts in steps of kBladeWidth;
        // the two agree while the pictures are 12 wide. Blade 3 is then centred at 36 + 6 = 42.
        blade->setPosition(Vec2(s.width * i + s.width / 2, s.height / 2));
        body->addChild(blade);
        blades.push_back(blade);
        // Must follow the push_back, because startIdle refuses an index beyond the list.
        startIdle(i);
    }
    setSprite(body);
    setTriggerCollider(Collider::create(spriteSize.width, spriteSize.height, "Grass", "Grass", this));
    setName("Grass");
    addType("Grass");
    fireflyCount = 0;
    onEnter();
    return true;
}

void Grass::startIdle(int i) {
    if (i < 0 || i >= int(blades.size())) return;
    Sprite* blade = blades[i];
    // As the last step of a bend this also removes the bend's own tagged action, which lets the
    // blade bend again.
    blade->stopAllActions();
    animation->setDelayPerUnit(kIdleDelay);
    Animate* sway = Animate::create(animation);
    blade->runAction(RepeatForever::create(sway));
    const int frames = int(animation->getFrames().size());
    // A random start keeps neighbours from swaying in step. The second remainder keeps it inside
    // the animation: with 8 frames, a 9 becomes frame 1.
    if (frames > 0) sway->gotoFrame(GameRandom::next() % 10 % frames);
}

void Grass::bend(int i) {
    if (i < 0 || i >= int(blades.size())) return;
    Sprite* blade = blades[i];
    // A blade in mid-bend is left to finish; otherwise repeated contacts would restart it over and
    // over.
    if (blade->getActionByTag(kBendTag)) return;
    blade->stopAllActions();
    // Each animate takes the delay it is made with, so the blades still swaying keep theirs.
    animation->setDelayPerUnit(kBendDelay);
    Action* bendAction = Sequence::create(CustomAnimate::create(animation, 0), Repeat::create(Animate::create(animation), 1),
                                          CallFunc::create([this, i] { startIdle(i); }), nullptr);
    bendAction->setTag(kBendTag);
    blade->runAction(bendAction);

    // About one bend in twenty, up to a limit set by the strip's width: 25 tiles allow three
    // fireflies, since 2 is below 2.5 and 3 is not.
    if (GameRandom::next() % 20 == 0 && fireflyCount < tiledSize.width / 10.0f) {
        if (auto* room = dynamic_cast<GameRoom*>(LayersGesture::current)) {
            // The centre less half the size is the strip's lower left corner, from which the
            // blade's own position is measured.
            const Vec2 at = (sprite ? sprite->getPosition() : getPosition()) -
                            Vec2(spriteSize.width / 2, spriteSize.height / 2) + blade->getPosition();
            room->addLucioleDeco(false, at);
            ++fireflyCount;
        }
    }
}

// Rounds each edge of the body to the nearest blade border. With left 100, x 130 and w 20, the
// edges 120 and 140 give 2.17 and 3.83, so blades 2 to 3. The span is not clipped to the strip;
// bendUnder does that.
std::pair<int, int> Grass::bladesUnder(float x, float w, float left) {
    const float first = std::floor((x - w / 2 - left) / kBladeWidth + 0.5f);
    const float last = std::floor((x + w / 2 - left) / kBladeWidth + 0.5f);
    // A strip or a body at no real place (NaN) is under no blade; far off, the index saturates.
    if (std::isnan(first) || std::isnan(last)) return {0, -1};
    return {Value(first).asInt(), Value(last).asInt()};
}

void Grass::bendUnder(const ContactInfo& c) {
    const Collider* other = c.colliderB;
    if (!other || !triggerCollider) return;
    const float left = getPosition().x - triggerCollider->getRect().size.width / 2;
    const auto span = bladesUnder(other->getPosition().x, other->getRect().size.width, left);
    // Only the strip's own blades, however wide the span.
    for (int i = std::max(span.first, 0), last = std::min(span.second, int(blades.size()) - 1); i <= last; ++i)
        bend(i);
}

void Grass::onTriggerEnter(ContactInfo& c) {
    const auto* owner = c.colliderB ? static_cast<const GameObject*>(c.colliderB->owner) : nullptr;
    if (owner && owner->isType("Player")) bendUnder(c);
}

void Grass::onTriggerStay(ContactInfo& c) {
    const auto* owner = c.colliderB ? static_cast<const GameObject*>(c.colliderB->owner) : nullptr;
    // Unlike the entry, which bends at any speed, a stay needs sideways movement, so the blades
    // under a heroine standing still return to their sway.
    if (owner && owner->isType("Player") && owner->body && owner->body->velocity.x != 0.0f) bendUnder(c);
}
