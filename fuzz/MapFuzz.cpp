// Fuzzes map files: the map is read, every room it lists (up to a few) is entered and built, and
// the map is unloaded, as a door to it would.
#include "FuzzFiles.h"

#include "actors/GameObject.h"
#include "physics/PhysicEngine.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "effects/LayersGesture.h"
#include "shell/Brambleway.h"

#include <vector>

USING_NS_CC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_files::writeInput(data, size, "fuzz.plist");
    Director::getInstance()->reset();
    PhysicEngine::getInstance()->init();
    resetRunState();
    GameMap::applyMapStartData = true;
    if (GameMap* map = GameMap::create(path)) {
        map->retain();
        map->onEnter();
        std::vector<int> ids;
        for (GameRoom* room : map->rooms)
            if (ids.size() < 4) ids.push_back(room->roomId);
        map->startFromMapData();
        for (int id : ids) {
            map->enterRoom(id);
            Director::getInstance()->getScheduler()->update(1.0f / 60);
        }
        map->unload();
        map->onExit();
        map->release();
    }
    const std::vector<GameObject*> listed = GameObject::allObjects;
    for (GameObject* object : listed) {
        object->destroyObject();
        object->release();
    }
    PhysicEngine::removeAll();
    LayersGesture::current = nullptr;
    Camera2D::current = nullptr;
    AutoreleasePool::getInstance()->clear();
    SpriteFrameCache::destroyInstance();
    Director::getInstance()->reset();
    return 0;
}
