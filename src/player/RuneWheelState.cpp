// The hooks the rune board calls on the heroine, who is the registered object named "Player", and
// on the current camera.
#include "player/RuneWheelState.h"

#include "player/PlayerObject.h"
#include "ui/MusicomHooks.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

// Lets the rune board stop, lock and locate the heroine and read the camera bounds, through one
// hooks object that looks up its target on each call.
USING_NS_CC;

namespace {

PlayerObject* heroine() {
    // Gives null when no such object is registered or it is not a PlayerObject, so each hook
    // checks the result.
    return dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
}

class HeroineMusicomHooks final : public MusicomHooks {
public:
    bool stopForMusicom() override {
        PlayerObject* player = heroine();
        return player && player->stopForMusicom();
    }
    void lockControls() override {
        if (PlayerObject* player = heroine()) player->lockControls();
    }
    void unlockControls() override {
        if (PlayerObject* player = heroine()) player->unlockControls();
    }
    bool heroinePosition(Vec2& position) override {
        PlayerObject* player = heroine();
        // On false the caller's position is left untouched.
        if (!player) return false;
        position = player->getPosition();
        return true;
    }
    bool cameraBounds(Rect& bounds) override {
        if (!Camera2D::current) return false;
        bounds = Camera2D::current->getBounds();
        return true;
    }
};

} // namespace

void installHeroineMusicomHooks() {
    // Static, because the board is handed its address and the object must outlive this call.
    static HeroineMusicomHooks hooks;
    MusicomHooks::install(&hooks);
}
