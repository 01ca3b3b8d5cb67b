// Scene objects that the run makes itself (no map object names them) still belong to a room: the
// room keeps them and destroys them with its other objects when the map goes.
#pragma once

class GameObject;
class GameRoom;

// The room takes its own reference to `object`; nothing when either is null.
void keepInRoom(GameRoom* room, GameObject* object);
