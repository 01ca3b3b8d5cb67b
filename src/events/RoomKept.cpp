#include "events/RoomKept.h"

#include "actors/GameObject.h"
#include "world/GameRoom.h"

#include <algorithm>

void keepInRoom(GameRoom* room, GameObject* object) {
    if (!room || !object) return;
    auto& objects = room->objects;
    if (std::find(objects.begin(), objects.end(), object) != objects.end()) return;
    object->retain(); // the room's own reference, as for every object of its list
    objects.push_back(object);
}
