// The "Hold Up" prompt of a pad the heroine can leave from (the start point's way back to the
// library, a teleporter): shown in the HUD while she stands on the pad, faded out as she leaves it,
// and answered once she holds Up long enough.
#pragma once

#include "cocos2d.h"

class GameController;

class HoldUpPrompt final {
public:
    // How long Up must be held for the pad to answer.
    static constexpr float kHoldTime = 0.5f;

    HoldUpPrompt() = default;
    ~HoldUpPrompt();
    HoldUpPrompt(const HoldUpPrompt&) = delete;
    HoldUpPrompt& operator=(const HoldUpPrompt&) = delete;

    // Makes the prompt's picture (a pad that offers no way out never makes one).
    void build();
    // One frame: `standing`, she stands on the pad (the prompt shows); `away`, she has left it (the
    // prompt goes). True when Up has been held past kHoldTime while she stands there.
    bool update(bool standing, bool away, GameController* controller);
    // The departure: the prompt fades out.
    void dismiss();
    // She has left the pad by other means (a door, a death, a cut-scene, the room left behind): a
    // prompt on the HUD fades out; nothing happens when none shows.
    void hide();
    // Her Up goes to another place: the prompt leaves the HUD at once, shown or still fading out.
    void withdraw();

    bool isShown() const { return shown; }
    cocos2d::Node* node() const { return prompt; }

private:
    cocos2d::Node* prompt = nullptr; // retained
    bool shown = false;
};
