// ObjectRegistry: linear first-match lookups and the wholesale clearing of the registry.
#include "world/ObjectRegistry.h"

#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

// Searches the object registry, or a list given by the caller, by plain scans, and empties the
// registry when everything must go. The short overloads forward to the list versions with
// GameObject::allObjects. Lists hold raw pointers that are used unchecked, so they must contain no
// null.
USING_NS_CC;

GameObject* ObjectRegistry::findObjectByName(const std::string& name) {
    return findObjectByName(name, GameObject::allObjects);
}

GameObject* ObjectRegistry::findObjectByName(const std::string& name, const std::vector<GameObject*>& list) {
    for (GameObject* object : list)
        if (object->getName() == name) return object;
    return nullptr;
}

std::vector<GameObject*> ObjectRegistry::findObjectsByType(const std::string& type) {
    return findObjectsByType(type, GameObject::allObjects);
}

std::vector<GameObject*> ObjectRegistry::findObjectsByType(const std::string& type,
                                                           const std::vector<GameObject*>& list) {
    std::vector<GameObject*> found;
    for (GameObject* object : list)
        if (object->isType(type)) found.push_back(object);
    return found;
}

// Ids are not checked for uniqueness: with duplicates, the earliest in the registry wins.
GameObject* ObjectRegistry::findObjectById(int id) {
    for (GameObject* object : GameObject::allObjects)
        if (object->id == id) return object;
    return nullptr;
}

// Works in two passes: the first detaches and stops everything while the registry's references
// still keep the objects alive, the second gives those references up.
void ObjectRegistry::destroyAllObjects() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A copy: releasing an object may free it, and nothing here should see the registry change.
    const std::vector<GameObject*> listed = GameObject::allObjects;
    for (GameObject* object : listed) {
        if (object->sprite) {
            object->sprite->stopAllActions();
            scheduler->unscheduleAllForTarget(object->sprite);
            // False skips the cleanup; the sprite's own actions and schedules were already dropped
            // just above.
            object->sprite->removeFromParentAndCleanup(false);
            CC_SAFE_RELEASE_NULL(object->sprite);
        }
        if (object->collider) {
            scheduler->unscheduleAllForTarget(object->collider);
            // Taken out of the engine before the release, which may free the collider.
            PhysicEngine::getInstance()->removeCollider(object->collider);
            CC_SAFE_RELEASE_NULL(object->collider);
        }
        if (object->body) {
            scheduler->unscheduleAllForTarget(object->body);
            object->removeRigidBody();
        }
        scheduler->unscheduleAllForTarget(object);
        object->stopAllActions();
        object->unscheduleUpdate();
        object->onExit();
        object->pause();
    }
    // Emptied before the releases, so a destructor they trigger finds no dying objects listed.
    GameObject::allObjects.clear();
    for (GameObject* object : listed)
        object->release();
}
