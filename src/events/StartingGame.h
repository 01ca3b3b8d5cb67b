// The start point of a map: where the heroine drops in slowly when she does not come through a
// door, with three swinging light shafts over it.
#pragma once

#include "actors/GameObject.h"
#include "actors/UpPlace.h"
#include "events/HoldUpPrompt.h"
#include "events/LightColumn.h"
#include "world/StartPoint.h"

class GameController;
class PlayerObject;

class StartingGame final : public GameObject, public StartPoint, public UpPlace {
public:
    static constexpr float kGlowOpacity = 76.5f;
    static constexpr float kGlowFade = 3.0f;
    static constexpr float kSinkSpeed = 0.5f;
    static constexpr float kFallSpeed = 6.0f;
    // The rays of its column of light; the beam they sweep as they sway stands on flat ground.
    static const std::vector<LightRay> kLightRays;

    static StartingGame* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;
    void deactivate() override;

    void playPlayerArrival() override;
    void setArrived() override;
    bool hasArrived() const override { return arrived; }

    // Its beam answers Up where it leads back to the library, once she has come down it, and in no
    // map that has the book stand.
    Collider* upArea() const override;
    bool answersUpNow() const override;
    // The map lets it lead back to the library, and it is not the library's own (where the book
    // stand is): only then is its beam lit once she is down, and only then does Up answer it.
    bool leadsToLibrary() const;
    void upGoesElsewhere() override { prompt.withdraw(); }

    // The heroine ends crouched, without animation, her posture change cleared; and back up.
    static void holdCrouch(PlayerObject* heroine);
    static void releaseCrouch(PlayerObject* heroine);

    bool arrived = false;
    PlayerObject* player = nullptr;
    GameController* controller = nullptr;
    // The way back to the library, while she stands in the beam.
    HoldUpPrompt prompt;
    bool canGoBiblio = true;
    cocos2d::Sprite* glow = nullptr;
    bool glowSeated = false; // set down on the floor under it, once the room's pieces are all in
    bool glowLit = false;    // faded in since the start point was made

private:
    StartingGame() = default;
    void buildGlow();
    void lightGlow();
    void land();
    // The "Hold Up" prompt in the beam, and the lift back to the library.
    void updateLibraryPrompt();
    void leaveForLibrary();
};
