// The game's input controller: actions bound to keys, pad buttons and pad axes, polled every frame,
// with per-action press state (held frames and time, release time, double presses).
#pragma once

#include "cocos2d.h"
#include "input/InputBinding.h"

#include <map>
#include <vector>

class GameController final : public cocos2d::Ref {
public:
    // Every controller made and not yet purged; the list holds one reference on each.
    static std::vector<GameController*> controllers;
    // The index the next controller gets.
    static int controllerCount;

    // A new controller, initialised and scheduled. The caller owns the construction reference and
    // releases it when it stops polling; the list of controllers holds a second one.
    static GameController* create();
    // Drops the list's reference on every controller and empties the list and the connected pads.
    // A controller a screen still holds stays alive (and keeps updating) until that screen releases it.
    static void purgeAll();
    // The first controller of the list, or null when there is none.
    static GameController* first();

    // The pad layout setting (0 Xbox, 1 PS3, 2 PS4); a value out of range reads as 0.
    static int padLayout();
    // The keyboard layout setting "KBControls" (0 or 1); a value out of range reads as 0.
    static int keyboardLayout();

    ~GameController() override;
    virtual bool init();
    virtual void update(float dt);

    bool isActionActive(int action);

    void addKey(int action, int key);
    void addAxis(int action, int axis, int direction, int profile);
    void addButton(int action, int button, int profile);
    void registerAction(int action);
    void loadBindings();
    void clearBindings();
    // Takes the first connected slot as this controller's pad and rebuilds the ignored slots.
    void scanJoysticks();

    std::vector<InputBinding> getBindings() const { return bindings; }

    // Read directly by game objects and screens, keyed by action id.
    std::vector<InputBinding> bindings;
    std::map<int, int> heldFrames;
    std::map<int, float> heldTime;
    std::map<int, float> releasedTime;
    std::map<int, bool> doublePressed;
    std::map<int, float> lastHoldTime;
    int index = 0;
    bool enabled = true;
    int joystickIndex = -1;

private:
    GameController() = default;

    // Whether a pad binding is satisfied on some connected, not ignored slot.
    bool padBindingActive(const InputBinding& binding);
};

// Slots scanJoysticks found connected, each once.
extern std::vector<int> connectedJoysticks;
// Connected slots whose axes all rest at an extreme (pedals and the like): no input is read from them.
extern std::vector<int> ignoredJoysticks;
// Layout (0 Xbox, 1 PS3, 2 PS4) of the pad that last satisfied a pad binding; the prompts show its pictures.
extern int lastPadLayout;
