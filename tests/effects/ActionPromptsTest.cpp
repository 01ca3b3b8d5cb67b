// Action icons: the picture chosen for the device in use and the pad layout, the key cap's name, and
// the prompt built around the icon.
#include "effects/ActionPrompts.h"
#include "input/InputFixture.h"
#include "input/InputNames.h"

#include "cocos2d.h"
#include "support/KeyCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks what createActionIcon and createActionPrompt build for an action, given the plugged pads,
// the last pad layout, the controller's bindings, the keyboard setting and the language. The
// fixture registers a distinguishable frame for each icon name, so a test can read back from a
// sprite which picture was chosen. A test sets the shared state first (device, lastPadLayout,
// gameSettings, languageIndex), then usually makes a controller, and builds the icon last. The
// icon functions get only the action, so controller and device reach them through that shared
// state.
USING_NS_CC;

namespace {

constexpr unsigned int kMicrosoft = 0x045E;
constexpr unsigned int kXboxPad = 0x028E;

class ActionPromptsTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // With these folders in the search order, bare file names resolve without their path.
        FileUtils::getInstance()->setSearchResolutionsOrder(
            {"Resources/Game", "Resources/Textes", "Resources/fonts"});
        // Every icon picture as a 16 x 16 frame at its own place on one texture, so they differ.
        std::vector<unsigned char> pixels(size_t(64 * 16) * 4, 255);
        auto* image = new Image();
        image->initWithRawData(pixels.data(), ssize_t(pixels.size()), 64, 16);
        image->autorelease();
        Texture2D* texture =
            Director::getInstance()->getTextureCache()->addImage(image, "input_icons_fixture");
        // Frames overlap and differ only by a one-pixel shift: the first covers x 0 to 16, the
        // second 1 to 17. That is enough because isFrameDisplayed compares rectangle and texture,
        // not pixels. The 64-pixel texture holds up to 49 such frames.
        float x = 0.0f;
        for (const char* name : inputIconFiles)
            SpriteFrameCache::getInstance()->addSpriteFrame(
                SpriteFrame::createWithTexture(texture, Rect(x++, 0, 16, 16)), name);
    }

    void TearDown() override {
        // The frame cache is a singleton that outlives the test, so its frames are dropped here.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        InputFixture::TearDown();
    }

    // The icon picture the sprite shows, or "" when it shows none of them.
    static std::string frameOf(Sprite* sprite) {
        // Relies on SetUp having registered each name, since the looked-up frame goes straight to
        // isFrameDisplayed.
        for (const char* name : inputIconFiles)
            if (sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(name)))
                return name;
        return "";
    }

    // A controller whose only bindings for Ok are the given ones.
    GameController* controllerWith(const std::vector<InputBinding>& bindings) {
        GameController* controller = makeController();
        // The default bindings must go first, or they would compete with the given ones for the
        // picture.
        controller->clearBindings();
        for (const InputBinding& binding : bindings)
            controller->bindings.push_back(binding);
        return controller;
    }

    static InputBinding button(int button, int profile) {
        InputBinding binding;
        binding.action = InputAction::Ok;
        binding.button = button;
        binding.isButton = true;
        binding.profile = profile;
        return binding;
    }
    static InputBinding axis(int profile) {
        InputBinding binding;
        binding.action = InputAction::Ok;
        binding.axis = PadAxis::Y;
        binding.direction = -1;
        binding.isAxis = true;
        binding.profile = profile;
        return binding;
    }
    static InputBinding key(int code) {
        InputBinding binding;
        binding.action = InputAction::Ok;
        binding.key = code;
        binding.isKey = true;
        return binding;
    }

    // The TrueType name label on a key cap ("KBControls" 1).
    static std::string capName(Sprite* cap) {
        for (Node* child : cap->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
        return "";
    }
};

TEST_F(ActionPromptsTest, PadPictureFollowsTheLayoutOfTheLastPad) {
    device.pads[0] = FakeInputDevice::pad(kMicrosoft, kXboxPad);
    struct Case {
        int layout;
        std::vector<InputBinding> bindings;
        std::string picture;
    };
    // The same button number means different pictures by layout: button 0 is A, triangle or square
    // in layouts 0, 1 and 2. An axis beats a button even when the button is bound after it. A
    // button of the current layout that has no picture leaves the icon empty, although a key is
    // bound too.
    const std::vector<Case> cases = {
        {0, {button(0, InputProfile::Xbox)}, "input_360_a.png"},
        {1, {button(0, InputProfile::PS3)}, "input_ps4_triangle.png"},
        {2, {button(0, InputProfile::PS4)}, "input_ps4_square.png"},
        {1, {button(8, InputProfile::PS3)}, "input_ps4_select.png"},
        {0, {axis(InputProfile::Xbox)}, "input_360_pad.png"},
        {2, {axis(InputProfile::PS4), button(1, InputProfile::PS4)}, "input_ps4_pad.png"},
        // The last button bound wins.
        {0, {button(0, InputProfile::Xbox), button(3, InputProfile::Xbox)}, "input_360_y.png"},
        // A button without a picture in its layout's row.
        {0, {button(8, InputProfile::Xbox), key(11)}, ""},
        // Bindings of another layout fall back to the keyboard.
        {0, {button(0, InputProfile::PS4), key(11)}, "input_key.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + " in layout " + std::to_string(c.layout));
        lastPadLayout = c.layout;
        controllerWith(c.bindings);
        EXPECT_EQ(frameOf(createActionIcon(InputAction::Ok)), c.picture);
        // Drops this case's controller so that its bindings can't decide the next case's picture.
        releaseControllers();
    }
}

TEST_F(ActionPromptsTest, DefaultBindingsOnPadAndOnKeyboard) {
    gameSettings["KBControls"] = Value(1);
    device.pads[0] = FakeInputDevice::pad(kMicrosoft, kXboxPad);
    makeController();
    EXPECT_EQ(frameOf(createActionIcon(InputAction::Ok)), "input_360_a.png");

    // Unplugged: the key cap of Ok's key, and the direction keys for Up.
    device.pads.clear();
    Sprite* cap = createActionIcon(InputAction::Ok);
    EXPECT_EQ(frameOf(cap), "input_key.png");
    EXPECT_EQ(capName(cap), "L");
    EXPECT_EQ(frameOf(createActionIcon(InputAction::Up)), "input_key_pad.png");
    // The shoulder action has no key: nothing to show.
    Sprite* shoulder = createActionIcon(InputAction::Shoulder);
    EXPECT_EQ(frameOf(shoulder), "");
    EXPECT_EQ(shoulder->getChildrenCount(), 0);
}

TEST_F(ActionPromptsTest, IgnoredPadCountsAsNoPad) {
    platform::JoystickReading pedals = FakeInputDevice::pad(kMicrosoft, kXboxPad);
    // With each axis resting at -100 the device lands in ignoredJoysticks when the controller is
    // made. The Xbox button binding would otherwise win over the key.
    for (float& position : pedals.axisPosition)
        position = -100.0f;
    device.pads[0] = pedals;
    controllerWith({button(0, InputProfile::Xbox), key(11)});
    ASSERT_EQ(ignoredJoysticks, std::vector<int>{0});
    EXPECT_EQ(frameOf(createActionIcon(InputAction::Ok)), "input_key.png");
}

TEST_F(ActionPromptsTest, KeyNamePastTheTableReadsUnknown) {
    gameSettings["KBControls"] = Value(1);
    controllerWith({key(150)});
    Sprite* cap = createActionIcon(InputAction::Ok);
    EXPECT_EQ(capName(cap), "Unknown");
    Node* label = cap->getChildren().at(0);
    // "Unknown" has seven letters, five past the two that fit at full size, so the scale is 0.25 /
    // 2.5 = 0.1.
    EXPECT_FLOAT_EQ(label->getScale(), 0.25f / (1.0f + 0.3f * 5.0f));
}

TEST_F(ActionPromptsTest, PixelFontKeyNameShrinksPastTwoLetters) {
    gameSettings["KBControls"] = Value(0);
    controllerWith({key(Key::Escape)});
    const std::string name = keyName(Key::Escape);
    ASSERT_EQ(name.size(), 3u);
    Sprite* cap = createActionIcon(InputAction::Ok);
    ASSERT_EQ(cap->getChildrenCount(), 1);
    Node* holder = cap->getChildren().at(0);
    // Three letters are one past two, which divides the scale by 1.5. The holder has one child per
    // letter and sits at the centre of the 16 x 16 cap.
    EXPECT_FLOAT_EQ(holder->getScale(), 1.0f / 1.5f);
    EXPECT_EQ(holder->getColor(), Color3B(95, 95, 95));
    EXPECT_EQ(holder->getChildrenCount(), 3);
    EXPECT_EQ(holder->getPosition(), Vec2(8, 8));
}

TEST_F(ActionPromptsTest, NoControllerGivesAnEmptyIcon) {
    device.pads[0] = FakeInputDevice::pad(kMicrosoft, kXboxPad);
    Sprite* icon = createActionIcon(InputAction::Ok);
    // Callers get a sprite even without a controller, so they can add it to a scene unchecked.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(frameOf(icon), "");
}

TEST_F(ActionPromptsTest, PromptPutsTheIconLeftOfThePixelCaption) {
    controllerWith({key(11)});
    languageIndex = 0;
    Sprite* prompt = createActionPrompt(InputAction::Ok, "Quit");
    Node* icon = prompt->getChildByTag(0);
    Node* text = prompt->getChildByTag(1);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getChildrenCount(), 4);
    // Four letters of 9 pixels, the 16-pixel icon and a 1-pixel gap make 53. The icon covers x 0
    // to 16 and the caption 17 to 53, so the caption's centre is 53 - 18 = 35.
    EXPECT_EQ(prompt->getContentSize(), Size(4 * 9 + 16 + 1, 12));
    EXPECT_EQ(icon->getPosition(), Vec2(8, 6));
    EXPECT_EQ(text->getPosition(), Vec2(53 - 18, 6));
    // Opacity must cascade through both levels for a fade of the prompt to reach the single
    // letters.
    EXPECT_TRUE(prompt->isCascadeOpacityEnabled());
    EXPECT_TRUE(text->isCascadeOpacityEnabled());

    // An unknown caption shows as an empty one.
    Sprite* bare = createActionPrompt(InputAction::Ok, "NoSuchCaption");
    EXPECT_EQ(bare->getChildByTag(1)->getChildrenCount(), 0);
    EXPECT_EQ(bare->getContentSize(), Size(17, 12));
}

TEST_F(ActionPromptsTest, PromptInATrueTypeLanguageUsesALabel) {
    controllerWith({key(11)});
    languageIndex = 13;
    Sprite* prompt = createActionPrompt(InputAction::Ok, "Return to main menu? Unsaved datas will be lost.");
    // Reset before the first ASSERT, which would leave the test early and keep language 13 set.
    languageIndex = 0;
    Node* text = prompt->getChildByTag(1);
    ASSERT_EQ(text->getChildrenCount(), 1);
    auto* label = dynamic_cast<Label*>(text->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    // The text file's backslash-n is one line break.
    EXPECT_EQ(label->getString(), "Return to the title screen?\nUnsaved progress will be lost.");
    EXPECT_FLOAT_EQ(label->getScale(), 0.25f);
    // getContentSize ignores the node's own scale, so the width is scaled by hand. A label 400
    // wide takes 100, giving a prompt of 117 with the text centred at 67.
    const float width = label->getContentSize().width * 0.25f;
    EXPECT_FLOAT_EQ(prompt->getContentSize().width, 16.0f + width + 1.0f);
    EXPECT_FLOAT_EQ(text->getPositionX(), prompt->getContentSize().width - width / 2.0f);
}

} // namespace
