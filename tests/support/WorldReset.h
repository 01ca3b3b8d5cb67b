// Test teardown shared by the fixtures that build game objects: every listed object is destroyed
// and released, and the collision engine forgets whatever is left.
#pragma once

#include "actors/GameObject.h"
#include "physics/PhysicEngine.h"

#include <algorithm>
#include <vector>

inline void destroyListedObjects() {
    // A copy: destroying an object takes it out of the list.
    const std::vector<GameObject*> listed = GameObject::allObjects;
    for (GameObject* object : listed) {
        // One that another took with it on the way (a boss goes with its parts) gave the
        // registry's reference back then, as the game's own room teardown expects.
        const auto& all = GameObject::allObjects;
        if (std::find(all.begin(), all.end(), object) == all.end()) continue;
        object->destroyObject();
        object->release();
    }
    PhysicEngine::removeAll();
}
