// The companion's capture: once she carries the green crystal egg, the villain's figure waits in
// the room in silence; when she steps into the area he laughs, casts the spell that makes the
// companion vanish, laughs again, turns about and glides off to the right, and the music comes
// back. The figure only plays animations. Played once per save.
#pragma once

#include "actors/GameObject.h"
#include "actors/StandingTrigger.h"

class PlayerObject;
class Plimbo;

class KillPlimboEvent final : public GameObject, public StandingTrigger {
public:
    static KillPlimboEvent* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void activate() override;
    void deactivate() override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    // She stands in the area (the heroine's trigger handlers, grounded).
    void trigger();
    void heroineStands() override { trigger(); }
    void playAnim(int index, bool loop);
    void finish();
    void loadResources();
    void unloadResources();

    static bool holdsGreenEgg();

    PlayerObject* player = nullptr;
    Plimbo* companion = nullptr;
    bool armed = true;
    bool done = false;
    bool resourcesLoaded = false;

private:
    KillPlimboEvent() = default;
    void findActors();
    int frameCount(int index) const;
};
