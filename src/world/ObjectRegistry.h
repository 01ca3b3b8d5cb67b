// Lookups over the process-wide object registry (or over one room's object list) by name, type tag
// and id, first match in list order, and the clearing of the registry that ends a game run.
// The map's and the room's lookups are these.
#pragma once

#include "actors/GameObject.h"

#include <string>
#include <vector>

class ObjectRegistry {
public:
    // The first object named exactly so; null when none.
    static GameObject* findObjectByName(const std::string& name);
    static GameObject* findObjectByName(const std::string& name, const std::vector<GameObject*>& list);
    // Every object carrying the type tag, in list order.
    static std::vector<GameObject*> findObjectsByType(const std::string& type);
    static std::vector<GameObject*> findObjectsByType(const std::string& type,
                                                      const std::vector<GameObject*>& list);
    // The first object with that id; null when none.
    static GameObject* findObjectById(int id);
    // Takes every listed object apart (sprite, main collider, body, schedules), drops the registry's
    // reference on each and empties the registry. Trigger colliders go with the physics engine's own
    // clearing.
    static void destroyAllObjects();
};
