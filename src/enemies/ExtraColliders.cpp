// Keeping and registering an enemy's extra colliders.
#include "enemies/ExtraColliders.h"

#include "physics/Collider.h"
#include "physics/PhysicEngine.h"

// Holds one reference to each extra collider and passes them to the physics engine as a group. The
// destructor only drops references, so the owner must call setRegistered(false) beforehand.
ExtraColliders::~ExtraColliders() {
    for (Collider* c : kept)
        c->release();
}

Collider* ExtraColliders::add(Collider* c) {
    if (!c) return nullptr;
    c->retain();
    kept.push_back(c);
    PhysicEngine::getInstance()->addCollider(c);
    return c;
}

void ExtraColliders::setRegistered(bool on) {
    PhysicEngine* engine = PhysicEngine::getInstance();
    for (Collider* c : kept) {
        if (on)
            engine->addCollider(c);
        else
            engine->removeCollider(c);
    }
}
