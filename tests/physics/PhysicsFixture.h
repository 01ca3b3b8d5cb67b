// A fresh physics engine and object registry for each test, with small helpers to make blocks and
// bodies and an object that writes the contacts it hears about into a shared log.
#pragma once

#include "support/RecordingNode.h"
#include "support/WorldReset.h"

#include "actors/GameObject.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <functional>
#include <string>
#include <vector>

// Logs "<object> <Callback> <partner collider>" for every contact callback.
class ContactObject final : public GameObject {
public:
    static ContactObject* create(const std::string& objectName, CallLog* log) {
        auto* object = new ContactObject();
        object->init();
        object->setName(objectName);
        object->log = log;
        object->autorelease();
        return object;
    }

    void onCollisionEnter(ContactInfo& c) override { hear("CollisionEnter", c); }
    void onCollisionStay(ContactInfo& c) override { hear("CollisionStay", c); }
    void onCollisionExit(ContactInfo& c) override { hear("CollisionExit", c); }
    void onTriggerEnter(ContactInfo& c) override { hear("TriggerEnter", c); }
    void onTriggerStay(ContactInfo& c) override { hear("TriggerStay", c); }
    void onTriggerExit(ContactInfo& c) override { hear("TriggerExit", c); }

    // Runs after logging, with the record, so a test can set its flags or take objects away.
    std::function<void(ContactInfo&)> reaction;
    CallLog* log = nullptr;

private:
    ContactObject() = default;
    void hear(const char* what, ContactInfo& c) {
        if (log) log->push_back(getName() + " " + what + " " + c.colliderB->getName());
        if (reaction) reaction(c);
    }
};

class PhysicsFixture : public DirectorTestBase {
protected:
    void SetUp() override {
        DirectorTestBase::SetUp();
        // The director's reset dropped the step from the scheduler; init empties the engine and
        // schedules it again.
        engine()->init();
        engine()->setBroadPhase(true);
    }

    void TearDown() override {
        destroyListedObjects();
        cocos2d::AutoreleasePool::getInstance()->clear();
        DirectorTestBase::TearDown();
    }

    static PhysicEngine* engine() { return PhysicEngine::getInstance(); }

    // A static block: an object at the box's centre with a centred solid collider.
    ContactObject* block(const std::string& name, float x, float y, float w, float h) {
        ContactObject* o = ContactObject::create(name, &log);
        o->setObjectPosition(cocos2d::Vec2(x, y));
        o->setCollider(Collider::create(w, h, name, "Wall", o));
        o->syncPosition();
        return o;
    }

    // A slope block whose triangle fills the rectangle (x, y, w, h).
    ContactObject* slope(const std::string& name, float x, float y, float w, float h, int orientation) {
        ContactObject* o = ContactObject::create(name, &log);
        o->setObjectPosition(cocos2d::Vec2(x + w / 2, y + h / 2));
        o->setCollider(Collider::createSlope(x, y, w, h, name, "Sol", o, orientation));
        o->syncPosition();
        return o;
    }

    // A body of size w x h centred at (x, y) with wide velocity limits and gravity off.
    ContactObject* mover(const std::string& name, float x, float y, float w, float h) {
        ContactObject* o = ContactObject::create(name, &log);
        o->setObjectPosition(cocos2d::Vec2(x, y));
        o->setCollider(Collider::create(w, h, name, "Body", o));
        RigidBody* b = RigidBody::create();
        b->setMaxVelocity(100, 100);
        b->direction.y = 1;
        o->setRigidBody(b);
        o->syncPosition();
        return o;
    }

    // One frame of the director at 1/60 s: bodies integrate, then the step runs.
    void frame() { cocos2d::Director::getInstance()->getScheduler()->update(1.0f / 60.0f); }

    CallLog log;
};
