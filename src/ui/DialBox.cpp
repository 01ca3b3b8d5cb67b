// The message box: its three kinds, the answers' places and the polling of the answer.
#include "ui/DialBox.h"

#include "core/ResourceArchives.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "input/InputBinding.h"
#include "ui/MenuInput.h"

// Builds a framed message box, then watches it every frame until it is answered. The three
// creators share one path: each runs its own initialiser, which calls initBox() for the frame and
// the update, then adds its text, prompts and callbacks. From then on update() keeps the prompts
// in place, counts the time and polls the controller, and passes the chosen callback to answer().
// The box doesn't remove itself, so the callback must do that.
USING_NS_CC;

namespace {
// The initialiser runs before this returns, so the callers' lambdas can safely capture their
// parameters by reference. A box that fails to initialise is deleted here and the creator returns
// null.
template <class Init> DialBox* makeDialBox(DialBox* box, Init init) {
    if (!init(box)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}
} // namespace

DialBox* DialBox::createMessage(std::string text, std::string okText, std::function<void()> onOk) {
    return makeDialBox(new DialBox(), [&](DialBox* box) { return box->initWithMessage(text, okText, onOk); });
}

DialBox* DialBox::createQuestion(std::string text, std::string okText, std::function<void()> onOk,
                                 std::string backText, std::function<void()> onBack) {
    return makeDialBox(new DialBox(),
                   [&](DialBox* box) { return box->initWithQuestion(text, okText, onOk, backText, onBack); });
}

DialBox* DialBox::createTimed(float seconds, std::string text, std::function<void()> onClose) {
    return makeDialBox(new DialBox(), [&](DialBox* box) { return box->initTimed(seconds, text, onClose); });
}

// Runs first in each initialiser because it resets the prompts, controller and duration. The owner
// must therefore call setController() after creation; until then no key is read.
bool DialBox::initBox() {
    if (!Sprite::init()) return false;
    background = MenuInput::archivePicture("divers_menus.dat", "boite_dial.png");
    setContentSize(background->getContentSize());
    backgroundSize = background->getContentSize();
    background->setTag(kBackgroundTag);
    background->setPosition(centre());
    addChild(background);
    okPrompt = backPrompt = nullptr;
    controller = nullptr;
    elapsed = 0.0f;
    duration = kForever;
    scheduleUpdate();
    return true;
}

Vec2 DialBox::centre() const {
    return Vec2(backgroundSize.width / 2, backgroundSize.height / 2);
}

void DialBox::addText(const std::string& key, const Vec2& offset, float heightMargin) {
    text = MenuInput::label(key, 1);
    if (!text) return;
    text->setTag(kTextTag);
    text->setMaxSize(Size(backgroundSize.width - 24, backgroundSize.height - heightMargin));
    text->setPosition(centre() + offset);
    addChild(text);
}

bool DialBox::initWithMessage(std::string textKey, std::string okText, std::function<void()> ok) {
    if (!initBox()) return false;
    addText(textKey, Vec2(0, 14), 32);
    okPrompt = createActionPrompt(InputAction::Ok, okText);
    okPrompt->setPosition(centre() + Vec2(0, -14));
    addChild(okPrompt);
    onOk = std::move(ok);
    onBack = nullptr;
    return true;
}

bool DialBox::initWithQuestion(std::string textKey, std::string okText, std::function<void()> ok,
                               std::string backText, std::function<void()> back) {
    if (!initBox()) return false;
    addText(textKey, Vec2(0, 14), 32);
    okPrompt = createActionPrompt(InputAction::Ok, okText);
    okPrompt->setPosition(centre() + Vec2(-60, -14));
    addChild(okPrompt);
    backPrompt = createActionPrompt(InputAction::Back, backText);
    backPrompt->setPosition(centre() + Vec2(60, -14));
    addChild(backPrompt);
    onOk = std::move(ok);
    onBack = std::move(back);
    return true;
}

bool DialBox::initTimed(float seconds, std::string textKey, std::function<void()> onClose) {
    if (!initBox()) return false;
    addText(textKey, Vec2::ZERO, 20);
    // The closing callback takes the Ok slot, so a timed box that has been lent a controller can
    // also be closed early with the confirm key.
    onOk = std::move(onClose);
    onBack = nullptr;
    // Must follow initBox(), which sets the duration to kForever.
    duration = seconds;
    return true;
}

void DialBox::answer(const std::function<void()>& callback) {
    unscheduleUpdate();
    // The callback may remove the box: it runs on a copy.
    std::function<void()> call = callback;
    call();
}

void DialBox::update(float dt) {
    // The offset grows 1.5 times as fast as the frame: at a vertical scale of 1.4, k is 1.6 and
    // the prompts sit 22.4 below the centre instead of 14.
    if (okPrompt) {
        // An owner that enlarges the frame keeps the answers inside it.
        const float k = 1.0f + 1.5f * (background->getScaleY() - 1.0f);
        if (backPrompt) {
            okPrompt->setPosition(centre() + Vec2(-60, -14 * k));
            backPrompt->setPosition(centre() + Vec2(60, -14 * k));
        } else {
            okPrompt->setPosition(centre() + Vec2(0, -14 * k));
        }
    }
    elapsed += dt;
    // Messages and questions keep kForever and never pass this test. A timed box closes on the
    // first frame whose total exceeds its duration.
    if (duration < kForever && elapsed > duration && onOk) {
        answer(onOk);
        // The callback may have destroyed the box, so no member may be touched after answer().
        return;
    }
    if (!controller) return;
    // Confirm wins if both keys are pressed in one frame. A key whose callback is empty is
    // ignored, without a sound.
    if (MenuInput::confirmPressed(controller) && onOk) {
        MenuInput::play(MenuInput::kEffectValidate);
        answer(onOk);
    } else if (MenuInput::backPressed(controller) && onBack) {
        MenuInput::play(MenuInput::kEffectCancel);
        answer(onBack);
    }
}
