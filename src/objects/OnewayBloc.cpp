// The shared base of the one-way platforms.
#include "objects/OnewayBloc.h"

USING_NS_CC;

void OnewayBloc::initOneway() {
    oneWayFlags.fill(false);
    cullable = false; // the room never pauses a platform out of view
    addType("OneWayBloc");
    setName("OneWayBloc");
}

bool OnewayBloc::initAtPosition(const Vec2& position) {
    GameObject::init();
    initOneway();
    setObjectPosition(position);
    return true;
}
