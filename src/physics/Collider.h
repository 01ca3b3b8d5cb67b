// The collision shape of a game object: a world rectangle read as a box or a right-triangle slope,
// with tags, a name, an ignore list and the enabled and trigger switches; and the contact record the
// physics engine hands to an owner's contact callbacks.
#pragma once

#include "cocos2d.h"
#include "physics/ContactList.h"

#include <string>
#include <vector>

class PhysicsOwner;

// How a collider's rectangle is read.
enum ColliderShape {
    // Anchored at its bottom-left corner; never makes a contact and is never pushed against.
    ColliderShapeCorner = 1,
    // A right triangle inside the rectangle, chosen by the orientation.
    ColliderShapeSlope = 2,
    // A box centred on the position.
    ColliderShapeBox = 3,
};

// Where a slope collider's right angle sits, which says which side of the rectangle is solid and
// which way its surface runs (rising: from low on the left to high on the right).
enum SlopeOrientation : int {
    // Right angle top left: a ceiling whose underside rises.
    SlopeCeilingRising = 0,
    // Right angle top right: a ceiling whose underside falls.
    SlopeCeilingFalling = 1,
    // Right angle bottom left: a floor that falls to the right.
    SlopeFloorFalling = 2,
    // Right angle bottom right: a floor that rises to the right.
    SlopeFloorRising = 3,
    // Not a slope.
    SlopeNone = 4,
};

enum ContactState { Enter = 0, Stay = 1, Exit = 2 };

// Which partners a contact query reports.
enum ContactFilter { ContactFilterTriggers = 0, ContactFilterSolids = 1, ContactFilterBoth = 2 };

class Collider;

// The trigger switch: reads and assigns as a bool, and tells the engine when a registered
// collider changes kind, so its queries keep looking in the right place. It is one byte, a member
// of its collider only, and finds the collider from its own place inside it.
class TriggerFlag {
public:
    TriggerFlag(const TriggerFlag&) = delete;
    TriggerFlag& operator=(const TriggerFlag& other) { return *this = other.value; }
    TriggerFlag& operator=(bool v);
    operator bool() const { return value; }

private:
    friend class Collider;
    TriggerFlag() = default;

    bool value = false;
};

// Aligned to a cache line, with what a contact query reads of every nearby partner (id, owner,
// rectangle, position, shape, enabled and trigger switches) in the first one, and what it reads of
// the querying collider itself in the second: a step reads thousands of them.
class alignas(64) Collider : public cocos2d::Ref {
public:
    // A box of the given size centred on its position.
    static Collider* create(float width, float height, const std::string& name, const std::string& tag,
                            PhysicsOwner* owner);
    // A slope inside the rectangle (x, y, width, height); the orientation says where the right angle is.
    static Collider* createSlope(float x, float y, float width, float height, const std::string& name,
                                 const std::string& tag, PhysicsOwner* owner, int orientation);
    ~Collider() override;

    virtual bool initWithRect(const cocos2d::Rect& rect, const std::string& name, const std::string& tag,
                              PhysicsOwner* owner, int shape, int orientation);
    virtual bool init();

    bool hasTag(const std::string& tag) const;
    void addTag(const std::string& tag);

    // Places the collider at the owner position p: offset mirrored by the owner's flips, and for
    // slopes and boxes the rectangle centred there.
    void setPosition(const cocos2d::Vec2& p);
    // Moves the collider at once to the same owner position with the new offset.
    void setOffset(float x, float y);
    cocos2d::Vec2 getOffset() const { return offset; }
    cocos2d::Vec2 getPosition() const { return position; }
    cocos2d::Rect getRect() const { return rect; }
    // The rectangle normalised; its origin goes to the position, uncentred, until the next setPosition.
    void setRect(const cocos2d::Rect& r);
    cocos2d::Vec2 getSize() const { return size; }
    std::vector<std::string> getTags() const { return tags; }
    std::string getName() const { return name; }
    std::vector<std::string> getIgnoreList() const { return ignoreList; }
    void setEnabled(bool value) { enabled = value; }

    // The rectangle without a copy, for the engine's own tests.
    const cocos2d::Rect& rectRef() const { return rect; }

    int id = 0;
    PhysicsOwner* owner = nullptr;

private:
    cocos2d::Rect rect;
    cocos2d::Vec2 position;

public:
    int shape = ColliderShapeBox;
    int orientation = SlopeNone;
    bool enabled = true;
    TriggerFlag trigger;

private:
    // Whether the owner has a rigid body, kept by the engine while the collider is registered: a
    // query then reads a partner's owner only when it has one.
    bool ownerHasBody = false;

public:
    // The engine's bookkeeping slot while registered (-1 otherwise); only PhysicEngine touches it.
    int engineSlot = -1;

private:
    cocos2d::Vec2 offset;
    // The engine's record of the partners this collider is in contact with.
    ContactList contacts;

public:
    // Tags or owner types whose colliders this one never reports.
    std::vector<std::string> ignoreList;
    std::vector<std::string> tags;
    std::string name;

protected:
    Collider();

private:
    static int nextId;

    friend class TriggerFlag;
    friend class PhysicEngine;
    static Collider* holding(TriggerFlag* flag);
    void rectChanged();

    cocos2d::Vec2 size;
    // Where the collider stands in the engine's list of those with contacts (-1 when not listed).
    int contactsEntry = -1;
};

// One contact between the collider whose contacts were gathered (A) and a partner (B).
struct ContactInfo {
    ContactInfo(Collider* a, Collider* b);

    Collider* colliderA = nullptr;
    // Where A stood before the movement that produced the contact.
    cocos2d::Vec2 positionA;
    Collider* colliderB = nullptr;
    cocos2d::Vec2 positionB;
    int state = Enter;
    // Both rectangles' union for Enter and Stay; all zero for Exit.
    cocos2d::Rect rect;
    // Set by a callback to let the pair pass this time: no push-out, a platform link cut.
    bool ignore = false;
    // Set by an enter callback to silence the pair until it separates.
    bool suppress = false;
};
