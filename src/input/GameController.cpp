// Input controller: binding tables, polling and per-action press state.
#include "input/GameController.h"

#include "InputDevice.h"
#include "JoystickSlots.h"
#include "input/PadProfile.h"
#include "core/GameGlobals.h"
#include "core/Settings.h"

#include <algorithm>

USING_NS_CC;
using platform::InputDevice;
using platform::JoystickSlots;

std::vector<GameController*> GameController::controllers;
int GameController::controllerCount = 0;

std::vector<int> connectedJoysticks;
std::vector<int> ignoredJoysticks;
int lastPadLayout = 0;

namespace {

// Keys in SFML's order.
namespace Key {
enum : int {
    A = 0,
    D = 3,
    I = 8,
    K = 10,
    L = 11,
    O = 14,
    P = 15,
    Q = 16,
    S = 18,
    W = 22,
    Z = 25,
    Escape = 36,
    Return = 58,
    LeftArrow = 71,
    RightArrow = 72,
    UpArrow = 73,
    DownArrow = 74,
};
} // namespace Key

// Button of each action on the Xbox-type, PS3-type and PS4-type pads.
struct PadButtonRow {
    int action;
    int button[3];
};

const PadButtonRow kPadButtons[] = {
    {InputAction::Ok, {0, 2, 1}},          {InputAction::Enter, {7, 9, 9}},
    {InputAction::Back, {1, 1, 2}},        {InputAction::Cancel, {6, 8, 8}},
    {InputAction::Copy, {2, 3, 0}},        {InputAction::Erase, {3, 0, 3}},
    {InputAction::PauseResume, {7, 9, 9}}, {InputAction::PauseQuitGame, {3, 0, 3}},
    {InputAction::PauseSave, {2, 3, 0}},   {InputAction::Jump, {0, 2, 1}},
    {InputAction::Attack, {2, 3, 0}},      {InputAction::Musicom, {3, 0, 3}},
    {InputAction::Lexicom, {2, 3, 0}},
};

// Directions: the hat (absent from the PS3-type pad's bindings), then the left stick.
struct PadDirectionRow {
    int action;
    int hatAxis;
    int hatDirection;
    int stickAxis;
    int stickDirection;
};

const PadDirectionRow kPadDirections[] = {
    {InputAction::Up, PadAxis::PovY, 1, PadAxis::Y, -1},
    {InputAction::Down, PadAxis::PovY, -1, PadAxis::Y, 1},
    {InputAction::Left, PadAxis::PovX, -1, PadAxis::X, -1},
    {InputAction::Right, PadAxis::PovX, 1, PadAxis::X, 1},
};

struct KeyRow {
    int action;
    int key;
};

const KeyRow kKeys[] = {
    {InputAction::Ok, Key::L},
    {InputAction::Enter, Key::Return},
    {InputAction::Cancel, Key::Escape},
    {InputAction::Back, Key::K},
    {InputAction::Copy, Key::P},
    {InputAction::Erase, Key::O},
    {InputAction::PauseResume, Key::Escape},
    {InputAction::PauseQuitGame, Key::O},
    {InputAction::PauseSave, Key::P},
    {InputAction::Jump, Key::L},
    {InputAction::Attack, Key::P},
    {InputAction::Musicom, Key::O},
    {InputAction::Lexicom, Key::I},
    // Arrows, then the ZQSD and WASD direction keys.
    {InputAction::Left, Key::LeftArrow},
    {InputAction::Right, Key::RightArrow},
    {InputAction::Up, Key::UpArrow},
    {InputAction::Down, Key::DownArrow},
    {InputAction::Left, Key::Q},
    {InputAction::Right, Key::D},
    {InputAction::Up, Key::Z},
    {InputAction::Down, Key::S},
    {InputAction::Left, Key::A},
    {InputAction::Up, Key::W},
};

// A double press: the second press starts less than this after a first press that lasted less than it.
constexpr float kDoublePressWindow = 0.2f;
// A release shorter than this is contact bounce, not a second press.
constexpr float kMinimumRelease = 0.01f;
// A stick counts as pushed past half way.
constexpr float kAxisThreshold = 50.0f;
// A pad with no axis inside this band is taken for pedals or a stuck device and ignored.
constexpr float kRestBand = 80.0f;
// What the maps start at for a new action, so the first press is never a double press.
constexpr float kLongAgo = 100.0f;

bool listContains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// --- life cycle
// ---------------------------------------------------------------------------------------------

GameController* GameController::create() {
    auto* controller = new (std::nothrow) GameController();
    if (!controller || !controller->init()) {
        delete controller;
        return nullptr;
    }
    // The list's reference; the construction reference is the caller's.
    controller->retain();
    return controller;
}

void GameController::purgeAll() {
    // Released from a copy: a release may run a destructor, which touches the process-wide lists.
    const std::vector<GameController*> purged = controllers;
    controllers.clear();
    connectedJoysticks.clear();
    controllerCount = 0;
    for (GameController* controller : purged)
        controller->release();
}

GameController* GameController::first() {
    return controllers.empty() ? nullptr : controllers.front();
}

GameController::~GameController() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    connectedJoysticks.erase(std::remove(connectedJoysticks.begin(), connectedJoysticks.end(), joystickIndex),
                             connectedJoysticks.end());
    // A controller freed while still listed (released once too often) must not stay behind in the list.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), this), controllers.end());
}

bool GameController::init() {
    index = controllerCount++;
    enabled = true;
    joystickIndex = -1;
    JoystickSlots::scanAndUpdate();
    JoystickSlots::update();
    scanJoysticks();
    controllers.push_back(this);
    // Before every priority-0 update of objects, bodies and physics; stops while the director is paused.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, -1, false);
    loadBindings();
    return true;
}

// --- settings
// -----------------------------------------------------------------------------------------------

int GameController::padLayout() {
    // Checked at start-up, but the options screen writes it too.
    return gamepadLayout >= 0 && gamepadLayout <= 2 ? gamepadLayout : 0;
}

int GameController::keyboardLayout() {
    return settingIndex("KBControls", 2);
}

// --- bindings
// -----------------------------------------------------------------------------------------------

void GameController::addKey(int action, int key) {
    InputBinding binding;
    binding.action = action;
    binding.key = key;
    binding.isKey = true;
    binding.profile = InputProfile::Keyboard;
    bindings.push_back(binding);
    registerAction(action);
}

void GameController::addAxis(int action, int axis, int direction, int profile) {
    InputBinding binding;
    binding.action = action;
    binding.axis = axis;
    binding.direction = direction;
    binding.isAxis = true;
    binding.profile = profile;
    bindings.push_back(binding);
    registerAction(action);
}

void GameController::addButton(int action, int button, int profile) {
    InputBinding binding;
    binding.action = action;
    binding.button = button;
    binding.isButton = true;
    binding.profile = profile;
    bindings.push_back(binding);
    registerAction(action);
}

void GameController::registerAction(int action) {
    heldFrames.emplace(action, 0);
    heldTime.emplace(action, 0.0f);
    releasedTime.emplace(action, kLongAgo);
    doublePressed.emplace(action, false);
    lastHoldTime.emplace(action, kLongAgo);
}

void GameController::loadBindings() {
    const int padProfiles[3] = {InputProfile::Xbox, InputProfile::PS3, InputProfile::PS4};
    for (int i = 0; i < 3; ++i) {
        const int profile = padProfiles[i];
        for (const PadButtonRow& row : kPadButtons)
            addButton(row.action, row.button[i], profile);
        addButton(InputAction::Shoulder, 4, profile);
        addButton(InputAction::Shoulder, 5, profile);
        for (const PadDirectionRow& row : kPadDirections) {
            if (profile != InputProfile::PS3) addAxis(row.action, row.hatAxis, row.hatDirection, profile);
            addAxis(row.action, row.stickAxis, row.stickDirection, profile);
        }
    }
    // One keyboard layout only for now; the setting is read all the same.
    (void)keyboardLayout();
    for (const KeyRow& row : kKeys)
        addKey(row.action, row.key);
}

void GameController::clearBindings() {
    bindings.clear();
    heldFrames.clear();
    heldTime.clear();
    releasedTime.clear();
    doublePressed.clear();
    lastHoldTime.clear();
}

// --- polling
// ------------------------------------------------------------------------------------------------

void GameController::scanJoysticks() {
    for (int slot = 0; slot < JoystickSlots::kCount; ++slot) {
        if (!JoystickSlots::isConnected(slot)) continue;
        joystickIndex = slot;
        if (!listContains(connectedJoysticks, slot)) connectedJoysticks.push_back(slot);
        break;
    }
    ignoredJoysticks.clear();
    if (joystickIndex == -1) return;
    for (int slot = 0; slot < JoystickSlots::kCount; ++slot) {
        if (!JoystickSlots::isConnected(slot)) continue;
        bool restsInside = false;
        for (int axis = 0; axis < platform::JoystickReading::kAxisCount && !restsInside; ++axis) {
            if (!JoystickSlots::hasAxis(slot, axis)) continue;
            const float position = JoystickSlots::getAxisPosition(slot, axis);
            restsInside = position > -kRestBand && position < kRestBand;
        }
        if (!restsInside) ignoredJoysticks.push_back(slot);
    }
}

bool GameController::padBindingActive(const InputBinding& binding) {
    const int layout = padLayout();
    for (int slot = 0; slot < JoystickSlots::kCount; ++slot) {
        if (listContains(ignoredJoysticks, slot) || !JoystickSlots::isConnected(slot)) continue;
        const int profile = padProfile(slot);
        const bool ownProfile = profile == binding.profile;
        const bool borrowedLayout = profile == InputProfile::Other && binding.profile == layout + 2;
        if (!ownProfile && !borrowedLayout) continue;

        bool satisfied = false;
        if (binding.isAxis) {
            if (JoystickSlots::hasAxis(slot, binding.axis)) {
                const float position = JoystickSlots::getAxisPosition(slot, binding.axis);
                satisfied = (binding.direction > 0 && position > kAxisThreshold) ||
                            (binding.direction < 0 && position < -kAxisThreshold);
            }
        } else {
            satisfied = JoystickSlots::isButtonPressed(slot, binding.button);
        }
        if (satisfied) {
            lastPadLayout = ownProfile ? profile - 2 : layout;
            return true;
        }
    }
    return false;
}

bool GameController::isActionActive(int action) {
    if (!enabled) return false;
    for (const InputBinding& binding : bindings) {
        if (binding.action != action) continue;
        if (binding.isKey) {
            if (InputDevice::current()->isKeyPressed(binding.key)) return true;
        } else if ((binding.isAxis || binding.isButton) && joystickIndex != -1) {
            if (padBindingActive(binding)) return true;
        }
    }
    return false;
}

void GameController::update(float dt) {
    JoystickSlots::update();
    scanJoysticks();

    for (auto& [action, frames] : heldFrames) {
        if (isActionActive(action)) {
            ++frames;
        } else {
            if (frames != 0) lastHoldTime[action] = heldTime[action];
            frames = 0;
        }
    }
    // releasedTime still holds last frame's value here: the gap before this press.
    for (auto& [action, pressed] : doublePressed) {
        const int frames = heldFrames[action];
        const float released = releasedTime[action];
        if (frames == 1 && lastHoldTime[action] < kDoublePressWindow && released > kMinimumRelease &&
            released < kDoublePressWindow) {
            pressed = true;
        } else if (frames == 0) {
            pressed = false;
        }
    }
    for (auto& [action, time] : releasedTime)
        time = heldFrames[action] < 1 ? time + dt : 0.0f;
    for (auto& [action, time] : heldTime)
        time = heldFrames[action] != 0 ? time + dt : 0.0f;
}
