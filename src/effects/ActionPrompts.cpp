// Action icons and prompts: the picture set follows the pad that last drove an action, or the
// keyboard when no usable pad is plugged in.
#include "effects/ActionPrompts.h"

#include "base/LogOnce.h"

#include "JoystickSlots.h"
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "effects/PixelFontGlyphs.h"
#include "input/GameController.h"
#include "input/InputNames.h"
#include "core/GameGlobals.h"
#include "core/LanguageCodes.h"
#include "core/ResourceArchives.h"

#include <algorithm>

USING_NS_CC;

namespace {

const char* const kPromptFontArchive = "fonts.dat";
const char* const kFontSheet = "font_pxart2.png";
const char* const kKeyFont = "Pixel.ttf";
const char* const kCaptionFont = CustomLabel::kTrueTypeFont;
constexpr float kCellW = 9.0f;
constexpr float kCellH = 14.0f;
constexpr int kLastKeyName = 101;

// Pictures by button index, per pad layout; an empty name is a button without a picture.
struct PadPictures {
    const char* direction;
    const char* buttons[10];
};
const PadPictures kPadPictures[3] = {
    {"input_360_pad.png",
     {"input_360_a.png", "input_360_b.png", "input_360_x.png", "input_360_y.png", "", "",
      "input_360_select.png", "input_360_start.png", "", ""}},
    {"input_ps4_pad.png",
     {"input_ps4_triangle.png", "input_ps4_circle.png", "input_ps4_cross.png", "input_ps4_square.png", "", "",
      "", "", "input_ps4_select.png", "input_ps4_start.png"}},
    {"input_ps4_pad.png",
     {"input_ps4_square.png", "input_ps4_cross.png", "input_ps4_circle.png", "input_ps4_triangle.png", "", "",
      "", "", "input_ps4_select.png", "input_ps4_start.png"}},
};
const char* const kNeutralPad = "input_neutral_pad.png";
const char* const kNeutralButtons[6] = {"input_neutral_1.png", "input_neutral_2.png", "input_neutral_3.png",
                                        "input_neutral_4.png", "input_neutral_5.png", "input_neutral_6.png"};
const char* const kKeyCap = "input_key.png";
const char* const kKeyPad = "input_key_pad.png";

// A sprite of a cached frame; an empty sprite when the frame is not in the cache.
Sprite* promptFrameSprite(const std::string& name) {
    if (!name.empty()) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            return Sprite::createWithSpriteFrame(frame);
        if (firstReportOf("frame " + name)) CCLOG("createActionIcon: no sprite frame %s", name.c_str());
    }
    return Sprite::create();
}

// The glyph of one byte, searched column by column; -1 when the font has none.
int glyphOfByte(char byte) {
    if (byte == ' ') return -1;
    for (int column = 0; column < kPixelFontColumns; ++column)
        for (int row = 0; row < kPixelFontRows; ++row) {
            const std::string& entry = pixelFontGlyphs[static_cast<size_t>(row * kPixelFontColumns + column)];
            if (entry.size() == 1 && entry[0] == byte) return row * kPixelFontColumns + column;
        }
    return -1;
}

// One glyph cell per byte of `text` into `parent`, byte i at x = step x i + offset. Bytes without a
// glyph keep their place and draw nothing.
void drawPixelText(Node* parent, const std::string& text, float step, float offset) {
    Texture2D* sheet = getTextureFromArchive(kPromptFontArchive, kFontSheet);
    if (!sheet) {
        CCLOG("createActionIcon: no font sheet %s in %s", kFontSheet, kPromptFontArchive);
        return;
    }
    sheet->setAliasTexParameters();
    for (size_t i = 0; i < text.size(); ++i) {
        const int glyph = glyphOfByte(text[i]);
        if (glyph < 0) continue;
        const Rect cell((glyph % kPixelFontColumns) * kCellW, (glyph / kPixelFontColumns) * kCellH, kCellW,
                        kCellH);
        Sprite* sprite = Sprite::createWithTexture(sheet, cell);
        sprite->setPosition(step * static_cast<float>(i) + offset, 0.0f);
        parent->addChild(sprite);
    }
}

// The pad picture of an action, or "" when the layout has none for this button.
std::string padPicture(int layout, bool direction, int button) {
    if (layout >= 0 && layout < 3) {
        const PadPictures& pictures = kPadPictures[layout];
        if (direction) return pictures.direction;
        return button >= 0 && button < 10 ? pictures.buttons[button] : "";
    }
    if (direction) return kNeutralPad;
    return button >= 0 && button < 6 ? kNeutralButtons[button] : "";
}

// A key cap with the key's name centred on it.
Sprite* keyCap(int keyCode) {
    Sprite* cap = promptFrameSprite(kKeyCap);
    const std::string name = keyNames[std::min(keyCode, kLastKeyName)];
    const float n = static_cast<float>(name.size());
    const Vec2 centre(cap->getContentSize().width / 2.0f, cap->getContentSize().height / 2.0f);

    if (GameController::keyboardLayout() == 0) {
        Node* holder = Node::create();
        drawPixelText(holder, name, 170.0f / 24.0f, 170.0f / 24.0f * 0.5f - 170.0f / 48.0f * n);
        holder->setColor(Color3B(95, 95, 95));
        holder->setCascadeColorEnabled(true);
        holder->setCascadeOpacityEnabled(true);
        const float shrink = name.size() < 3 ? 1.0f : 1.0f + 0.5f * (n - 2.0f);
        holder->setScale(1.0f / shrink);
        holder->setPosition(centre);
        cap->addChild(holder);
    } else {
        const TTFConfig config(FileUtils::getInstance()->fullPathForFilename(kKeyFont).c_str(), 32);
        if (Label* label = Label::createWithTTF(config, name)) {
            label->setTextColor(Color4B::BLACK);
            const float shrink = name.size() < 3 ? 1.0f : 1.0f + 0.3f * (n - 2.0f);
            label->setScale(0.25f / shrink);
            label->setPosition(centre);
            cap->addChild(label);
        }
    }
    return cap;
}

// Whether a plugged-in pad that is not ignored can drive the prompts.
bool usablePadPresent() {
    platform::JoystickSlots::update();
    for (int slot = 0; slot < platform::JoystickSlots::kCount; ++slot) {
        if (std::find(ignoredJoysticks.begin(), ignoredJoysticks.end(), slot) != ignoredJoysticks.end())
            continue;
        if (platform::JoystickSlots::isConnected(slot)) return true;
    }
    return false;
}

} // namespace

Sprite* createActionIcon(int action) {
    const bool padPresent = usablePadPresent();

    // Without a controller there are no bindings: nothing to show.
    GameController* controller = GameController::first();
    const int joystick = controller ? controller->joystickIndex : -1;
    const std::vector<InputBinding> bindings =
        controller ? controller->getBindings() : std::vector<InputBinding>();

    const int padProfile = lastPadLayout + 2;
    bool direction = false;
    bool button = false;
    int buttonIndex = 0;
    int keyCode = -1;
    for (const InputBinding& binding : bindings) {
        if (binding.action != action) continue;
        if (binding.isAxis && binding.profile == padProfile) direction = true;
        if (binding.isButton && binding.profile == padProfile) {
            button = true;
            buttonIndex = binding.button;
        }
        if (binding.isKey) keyCode = binding.key;
    }

    if (padPresent && joystick != -1 && (direction || button))
        return promptFrameSprite(padPicture(lastPadLayout, direction, buttonIndex));
    if (direction) return promptFrameSprite(kKeyPad);
    // An action no key drives (the shoulder buttons) has no key to name.
    if (keyCode < 0) return Sprite::create();
    return keyCap(keyCode);
}

Sprite* createActionPrompt(int action, const std::string& textKey) {
    Sprite* node = Sprite::create();
    node->setCascadeOpacityEnabled(true);
    Sprite* icon = createActionIcon(action);
    icon->setTag(0);
    node->addChild(icon);

    // A missing caption shows as an empty one.
    const std::string caption = localizedText("Menus", textKey);
    Sprite* text = Sprite::create();
    text->setTag(1);
    text->setCascadeOpacityEnabled(true);
    node->addChild(text);

    const float iconWidth = icon->getContentSize().width;
    if (languageIndex >= kFirstTrueTypeLanguage) {
        // A backslash and the character after it make one line break.
        std::string lines;
        for (size_t i = 0; i < caption.size(); ++i) {
            if (caption[i] == '\\') {
                lines += '\n';
                ++i;
            } else {
                lines += caption[i];
            }
        }
        const TTFConfig config(FileUtils::getInstance()->fullPathForFilename(kCaptionFont).c_str(), 48,
                               GlyphCollection::DYNAMIC, nullptr, false, 0);
        const int lineWidth = static_cast<int>(Director::getInstance()->getWinSize().width * 0.75f);
        float labelWidth = 0.0f;
        if (Label* label = Label::createWithTTF(config, lines, TextHAlignment::CENTER, lineWidth)) {
            label->setScale(0.25f);
            label->enableShadow(Color4B::BLACK, Size(1, -1), 0);
            text->addChild(label);
            labelWidth = label->getContentSize().width * 0.25f;
        }
        node->setContentSize(Size(iconWidth + labelWidth + 1.0f, 12.0f));
        text->setPosition(node->getContentSize().width - labelWidth / 2.0f, 6.0f);
    } else {
        const float n = static_cast<float>(caption.size());
        drawPixelText(text, caption, 200.0f / 24.0f, 4.5f - 200.0f / 48.0f * n);
        node->setContentSize(Size(n * kCellW + iconWidth + 1.0f, 12.0f));
        text->setPosition(node->getContentSize().width - n * 4.5f, 6.0f);
    }
    icon->setPosition(iconWidth / 2.0f, 6.0f);
    return node;
}
