// The teleporter pad: a faint column of light that carries the heroine between a world and the
// library. A world pad sends her to the library's pad; the library pad, once an arrival has linked
// it, sends her back to the pad she came from.
#pragma once

#include "actors/GameObject.h"
#include "actors/UpPlace.h"
#include "events/HoldUpPrompt.h"
#include "events/LightColumn.h"
#include "world/GameMap.h"

#include <string>

class GameController;
class PlayerObject;

class Teleporter final : public GameObject, public UpPlace {
public:
    static constexpr int kShimmerTag = 333;
    static constexpr int kColumnFadeTag = 36;
    static constexpr float kColumnOpacity = 76.5f;
    // She is put this high over the pad and sinks at this speed, a pixel every two frames.
    static constexpr float kArrivalHeight = 240.0f;
    static constexpr float kFloatSpeed = 0.5f;
    // Within this distance of the pad her feet become solid again, to land on it.
    static constexpr float kLandingReach = GameMap::kPadLandingReach;
    // The rays of its column of light; the beam they sweep as they sway stands on flat ground.
    static const std::vector<LightRay> kLightRays;

    static Teleporter* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;
    void deactivate() override;
    void saveState(cocos2d::ValueMap& roomState) override;
    void loadState(cocos2d::ValueMap& roomState) override;

    // The pad answers Up over its trigger; the library's once an arrival has linked it.
    Collider* upArea() const override { return triggerCollider; }
    bool answersUpNow() const override { return !isLibrary || activated; }
    void upGoesElsewhere() override { prompt.withdraw(); }

    // An arrival on this pad: she sinks from high above and lands on it.
    void startTeleport();
    // The library pad now leads back to that pad of that map and room; her arrival starts.
    void activateLink(int roomId, int tpId, std::string mapName);

    bool arrived = true;
    PlayerObject* player = nullptr;
    GameController* controller = nullptr;
    HoldUpPrompt prompt;
    cocos2d::Sprite* lightColumn = nullptr; // owned by its layer
    bool columnSeated = false; // set down on the floor under the pad, once the room's pieces are all in
    bool isLibrary = false;
    bool activated = false;
    std::string linkedMapName;
    int linkedRoomID = 0;
    int linkedTPID = 0;

private:
    Teleporter() = default;
    void buildLightColumn();
    bool heroineOnPad() const;
    void updatePrompt();
    void depart();
    void updateArrival();
    // Every arrival ends here, landed on the pad or sunk past it.
    void endArrival();
    void land();
};
