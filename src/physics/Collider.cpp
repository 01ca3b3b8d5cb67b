// Collider: creation, placement with the owner's mirror flags, tags; and the contact record.
#include "physics/Collider.h"

#include "physics/PhysicEngine.h"
#include "physics/PhysicsOwner.h"

#include <algorithm>
#include <cstddef>

// Makes colliders and keeps their rectangle in step with the owner's position, the offset and the
// owner's flips. The create functions return an autoreleased collider whose position is still
// zero; setPosition then places it, and setOffset goes through the same path. Changes of the
// rectangle end in rectChanged and changes of the trigger switch in its assignment operator, and
// both tell the engine only while the collider holds a slot there. ContactInfo records two
// partners and where they stood.
USING_NS_CC;

int Collider::nextId = 0;

namespace {

// Where the trigger switch sits inside a collider: the same for every one, taken when one is made.
std::ptrdiff_t triggerOffset = 0;

// A negative width or height moves the origin back by it.
Rect normalised(const Rect& r) {
    Rect out = r;
    // x 10 with width -4 becomes x 6 with width 4: the same area.
    if (out.size.width < 0) {
        out.origin.x += out.size.width;
        out.size.width = -out.size.width;
    }
    if (out.size.height < 0) {
        out.origin.y += out.size.height;
        out.size.height = -out.size.height;
    }
    return out;
}

} // namespace

Collider* Collider::create(float width, float height, const std::string& name, const std::string& tag,
                           PhysicsOwner* owner) {
    auto* collider = new (std::nothrow) Collider();
    if (collider &&
        collider->initWithRect(Rect(0, 0, width, height), name, tag, owner, ColliderShapeBox, SlopeNone)) {
        collider->autorelease();
        return collider;
    }
    delete collider;
    return nullptr;
}

Collider* Collider::createSlope(float x, float y, float width, float height, const std::string& name,
                                const std::string& tag, PhysicsOwner* owner, int orientation) {
    auto* collider = new (std::nothrow) Collider();
    if (collider && collider->initWithRect(Rect(x, y, width, height), name, tag, owner, ColliderShapeSlope,
                                           orientation)) {
        collider->autorelease();
        return collider;
    }
    delete collider;
    return nullptr;
}

Collider::Collider() {
    // Measured on the live object; holding subtracts it to get from a flag back to its collider.
    triggerOffset = reinterpret_cast<const char*>(&trigger) - reinterpret_cast<const char*>(this);
}

Collider* Collider::holding(TriggerFlag* flag) {
    return reinterpret_cast<Collider*>(reinterpret_cast<char*>(flag) - triggerOffset);
}

Collider::~Collider() {
    // Its partners keep its id in their own lists until they part, as when it is merely unregistered.
    if (contactsEntry >= 0) PhysicEngine::getInstance()->dropContactList(this);
}

bool Collider::init() {
    position = Vec2::ZERO;
    offset = Vec2::ZERO;
    id = nextId++;
    enabled = true;
    // Goes through TriggerFlag's assignment, which returns at once on a new collider, its switch
    // being false already.
    trigger = false;
    return true;
}

bool Collider::initWithRect(const Rect& r, const std::string& colliderName, const std::string& tag,
                            PhysicsOwner* colliderOwner, int colliderShape, int colliderOrientation) {
    init();
    owner = colliderOwner;
    tags.push_back(tag);
    name = colliderName;
    rect = normalised(r);
    size = Vec2(rect.getMaxX() - rect.getMinX(), rect.getMaxY() - rect.getMinY());
    shape = colliderShape;
    orientation = colliderOrientation;
    rectChanged();
    return true;
}

bool Collider::hasTag(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void Collider::addTag(const std::string& tag) {
    if (!hasTag(tag)) tags.push_back(tag);
}

void Collider::setPosition(const Vec2& p) {
    // With p (100, 50), offset (3, -7) and flipX set, the position is (97, 43), and a 24 x 10 box
    // gets its origin at (85, 38). A corner shape keeps its origin on the position.
    const Vec2 mirrored(offset.x * (owner && owner->flipX ? -1.0f : 1.0f),
                        offset.y * (owner && owner->flipY ? -1.0f : 1.0f));
    position = p + mirrored;
    const Vec2 before = rect.origin;
    rect.origin = position;
    if (shape == ColliderShapeSlope || shape == ColliderShapeBox) {
        rect.origin.x -= rect.size.width / 2.0f;
        rect.origin.y -= rect.size.height / 2.0f;
    }
    // Most placements of a resting body land where it already was.
    if (rect.origin != before) rectChanged();
}

void Collider::setOffset(float x, float y) {
    const Vec2 mirrored(offset.x * (owner && owner->flipX ? -1.0f : 1.0f),
                        offset.y * (owner && owner->flipY ? -1.0f : 1.0f));
    // Taking off the old mirrored offset gives back the p of the last setPosition, provided the
    // owner's flips are still the same as then.
    const Vec2 ownerPosition = position - mirrored;
    offset = Vec2(x, y);
    setPosition(ownerPosition);
}

void Collider::setRect(const Rect& r) {
    rect = normalised(r);
    rect.origin = position;
    size = Vec2(rect.getMaxX() - rect.getMinX(), rect.getMaxY() - rect.getMinY());
    rectChanged();
}

void Collider::rectChanged() {
    // The engine files registered colliders by where they stand.
    if (engineSlot >= 0) PhysicEngine::getInstance()->colliderMoved(this);
}

TriggerFlag& TriggerFlag::operator=(bool v) {
    if (v == value) return *this;
    // Stored before the engine is told, so the collider already reads as its new kind during that
    // call.
    value = v;
    Collider* collider = Collider::holding(this);
    if (collider->engineSlot >= 0) PhysicEngine::getInstance()->colliderChangedKind(collider);
    return *this;
}

// The positions are copies, so a later move of either collider leaves them as they were; a null
// collider gives zero.
ContactInfo::ContactInfo(Collider* a, Collider* b)
    : colliderA(a), positionA(a ? a->getPosition() : Vec2::ZERO), colliderB(b),
      positionB(b ? b->getPosition() : Vec2::ZERO) {}
