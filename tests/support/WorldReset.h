// Test teardown shared by the fixtures that build game objects: every listed object is destroyed
// and released, and the collision engine forgets whatever is left.
#pragma once

#include "actors/GameObject.h"
#include "physics/PhysicEngine.h"

#include <vector>

inline void destroyListedObjects() {
    // A copy: destroying an object takes it out of the list.
    const std::vector<GameObject*> listed = GameObject::allObjects;
    for (GameObject* object : listed) {
        object->destroyObject();
        object->release();
    }
    PhysicEngine::removeAll();
}
