// The pads' "Hold Up" prompt.
#include "events/HoldUpPrompt.h"

#include "effects/ActionPrompts.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "ui/GameHUD.h"

// build makes the picture once and update decides from her place on the pad whether it shows. The
// other calls end the showing: dismiss and hide fade it out, withdraw takes it off at once. shown
// records that it is up, so one stay on the pad shows it once.
USING_NS_CC;

namespace {
constexpr float kPromptFadeTime = 0.5f;
const Vec2 kPlace(-16, -115);
} // namespace

HoldUpPrompt::~HoldUpPrompt() {
    if (prompt) {
        prompt->removeFromParent();
        prompt->release();
    }
}

void HoldUpPrompt::build() {
    if (prompt) return;
    prompt = createActionPrompt(InputAction::Up, "Hold Up");
    // Retained to outlive its removals from the HUD.
    if (prompt) prompt->retain();
}

bool HoldUpPrompt::update(bool standing, bool away, GameController* controller) {
    if (standing) {
        if (!shown) {
            shown = true;
            if (GameHUD* hud = GameHUD::getInstance()) hud->showFading(prompt, kPlace, kPromptFadeTime, -1);
        }
        return controller && controller->isActionActive(InputAction::Up) &&
               controller->heldTime[InputAction::Up] > kHoldTime;
    }
    // Neither standing nor away leaves the prompt as it is.
    if (shown && away) dismiss();
    return false;
}

void HoldUpPrompt::hide() {
    if (shown) dismiss();
}

void HoldUpPrompt::withdraw() {
    shown = false;
    GameHUD::withdrawPrompt(prompt);
}

void HoldUpPrompt::dismiss() {
    shown = false;
    GameHUD::fadeOutAndRemove(kPromptFadeTime, prompt);
}
