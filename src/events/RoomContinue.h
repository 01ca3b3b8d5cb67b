// The game's last scene, in the house after the companion's ending: it takes her controls, walks
// her across the room, switches the room's picture off with the television's sound and the retro
// tune, walks her on while the screen goes black, shows "The End", unlocks the end-of-game
// achievement, waits for any key or button, offers to save, and returns to the start-up scene.
#pragma once

#include "actors/GameObject.h"

class PlayerObject;

class RoomContinue final : public GameObject {
public:
    static RoomContinue* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void update(float dt) override;

    void start();
    void turnOnScreen();
    void showTheEnd();
    void awaitKey();
    void onAnyKey();
    void askSave();
    void onSaveYes();
    void onSaveNo();
    // Writes the end-of-game marks; whether the slot was written.
    bool saveEndGame();
    void leave();

    // The end-of-game achievement for the save as last written: "ACH_ENDNGP_<difficulty>" after a
    // New Game+, else "ACH_ENDGAME".
    static std::string endAchievement(const cocos2d::ValueMap& endGame);

    static constexpr int kTheEndTag = 88;
    static constexpr int kDialogTag = 94;

    bool waitingForKey = false;
    bool armed = true;
    PlayerObject* player = nullptr;
    cocos2d::Sprite* picture = nullptr;

private:
    RoomContinue() = default;
    bool anyKeyDown() const;
    void placePicture();
};
