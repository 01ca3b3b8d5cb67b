// The slider: its pictures, the knob's place for a value, and the Left and Right steps.
#include "ui/SliderValue.h"

#include "core/ResourceArchives.h"
#include "effects/CustomLabel.h"
#include "input/InputBinding.h"
#include "ui/MenuInput.h"

#include <algorithm>

// An integer is kept between two bounds and shown by a knob along a track, with the number as a
// child of the knob so that both move together. init and the key steps in update go through
// setValue, which clamps and redraws. The owner must schedule the update and lend a controller
// before keys have an effect.
USING_NS_CC;

namespace {
Sprite* menuPicture(const char* file) {
    Sprite* sprite = MenuInput::archivePicture("divers_menus.dat", file);
    sprite->setCascadeColorEnabled(true);
    sprite->setCascadeOpacityEnabled(true);
    return sprite;
}
} // namespace

SliderValue* SliderValue::create(int lowest, int highest, int stepSize, int initial) {
    auto* slider = new SliderValue();
    if (!slider->init(lowest, highest, stepSize, initial)) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

bool SliderValue::init(int lowest, int highest, int stepSize, int initial) {
    Texture2D* track = getTextureFromArchive("divers_menus.dat", "slide.png");
    // Without the track picture the slider is a plain sprite of zero width: it still counts, but
    // its knob stays at x 0.
    if (track ? !initWithTexture(track) : !Sprite::init()) return false;
    if (track) track->setAliasTexParameters();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    knob = menuPicture("cursor.png");
    knob->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(knob);

    const Size knobSize = knob->getContentSize();
    label = CustomLabel::createBitmapOnly(std::to_string(initial), 0);
    if (label) {
        label->setPosition(knobSize.width / 2, knobSize.height / 2 - knobSize.height);
        knob->addChild(label);
    }
    min = lowest;
    max = highest;
    step = stepSize;
    value = initial;
    // The bounds must be stored before this call, which clamps against them.
    setValue(initial);
    return true;
}

void SliderValue::setValue(int v) {
    // A slider whose bounds meet holds one value, with its knob at the left end.
    value = max > min ? std::min(std::max(v, min), max) : min;
    // With bounds 0 and 10 on a track 100 wide, the value 3 puts the knob at 3 * 100 / 10 = 30.
    const float x = max > min ? float(value - min) * getContentSize().width / float(max - min) : 0.0f;
    if (knob) knob->setPositionX(x > 0 ? x : 0.0f);
    if (!label || !knob) return;
    label->setString(std::to_string(value));
    const Size knobSize = knob->getContentSize();
    label->setPosition(knobSize.width / 2 + 0.5f, knobSize.height / 2 - knobSize.height);
}

void SliderValue::update(float) {
    if (!controller) return;
    if (MenuInput::pressed(controller, InputAction::Left)) {
        // A step past a bound is cut back by setValue, yet the cursor sound still plays.
        setValue(value - step);
    } else if (MenuInput::pressed(controller, InputAction::Right)) {
        setValue(value + step);
    } else {
        return;
    }
    MenuInput::play(MenuInput::kEffectCursor);
}
