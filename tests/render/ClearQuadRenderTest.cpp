// Quads whose colour is fully clear are left out of the drawing where they cannot change a pixel:
// a frame with them must be the very frame without them, and a blend that writes even a clear
// source must still draw it.
#include "RenderFixture.h"

#include <cstring>

USING_NS_CC;

namespace {

using render_test::RGB;

class ClearQuadRenderTest : public render_test::RenderTest {
protected:
    void TearDown() override {
        CC_SAFE_RELEASE_NULL(_reference);
        render_test::RenderTest::TearDown();
    }

    // How the full-screen white overlay of a scene is drawn, at opacity 0.
    struct Overlay {
        bool layer; // a coloured layer (straight colour); else a sprite (premultiplied)
        BlendFunc blend;
    };

    // A red area with a half-clear green square (straight and turned) over its middle, and, when
    // `overlay` is given, the overlay on top.
    Scene* room(const Overlay* overlay) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
        for (int i = 0; i < 2; ++i) {
            LayerColor* square = LayerColor::create(Color4B(0, 255, 0, 128), 60, 40);
            square->setPosition(150.5f + 120 * i, 100.25f);
            square->setRotation(i * 30.0f);
            scene->addChild(square);
        }
        if (!overlay) return scene;
        if (overlay->layer) {
            LayerColor* veil = LayerColor::create(Color4B(255, 255, 255, 255));
            veil->setOpacity(0);
            veil->setBlendFunc(overlay->blend);
            scene->addChild(veil);
        } else {
            const unsigned char white[4] = {255, 255, 255, 255};
            Image* image = new Image();
            image->initWithRawData(white, sizeof white, 1, 1);
            Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "white1.png");
            image->release();
            Sprite* veil = Sprite::createWithTexture(texture);
            veil->setScale(600);
            veil->setPosition(240, 135);
            veil->setOpacity(0);
            veil->setBlendFunc(overlay->blend);
            scene->addChild(veil);
        }
        return scene;
    }

    // Shows the scene (in place of the one running) for two frames and keeps the last one.
    void show(Scene* scene) {
        Director* director = Director::getInstance();
        CC_SAFE_RELEASE_NULL(_frame);
        if (!director->getRunningScene()) {
            drawScene(scene);
            return;
        }
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60.0f);
        director->getRenderer()->addAfterRenderCallback([this]() {
            _frame = utils::captureFramebuffer();
            CC_SAFE_RETAIN(_frame);
        });
        // A frame right after the window gains its focus is not drawn: the next one is.
        for (int tries = 0; tries < 5 && !_frame; ++tries)
            director->mainLoop(1.0f / 60.0f);
        ASSERT_NE(_frame, nullptr);
    }

    void keepReference() {
        _reference = _frame;
        _frame = nullptr;
    }

    bool sameAsReference() const {
        return _frame && _reference && _frame->getDataLen() == _reference->getDataLen() &&
               std::memcmp(_frame->getData(), _reference->getData(), _frame->getDataLen()) == 0;
    }

    Image* _reference = nullptr;
};

TEST_F(ClearQuadRenderTest, ClearOverlayLeavesEveryPixelAsItWas) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    drawScene(room(nullptr));
    keepReference();
    const Overlay overlays[] = {
        {true, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {true, BlendFunc::ADDITIVE},
        {false, BlendFunc::ALPHA_PREMULTIPLIED},
        {false, BlendFunc::ADDITIVE},
        {false, {blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA}},
        {false, {blend::ONE, blend::ONE}},
        {false, {blend::ONE, blend::ONE_MINUS_SRC_COLOR}},
    };
    for (const Overlay& overlay : overlays) {
        show(room(&overlay));
        EXPECT_TRUE(sameAsReference()) << (overlay.layer ? "layer" : "sprite") << ", blend " << overlay.blend.src
                                       << " " << overlay.blend.dst;
    }
}

// A clear source still writes where the blend does not keep the frame for it.
TEST_F(ClearQuadRenderTest, ClearOverlayStillDrawsWhereItsBlendWritesIt) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    struct Case {
        Overlay overlay;
        RGB expected;
    } cases[] = {
        {{false, {blend::ONE, blend::ZERO}}, {0, 0, 0}},                  // replaces with nothing
        {{true, BlendFunc::ALPHA_PREMULTIPLIED}, {255, 255, 255}},        // straight white added
        {{true, {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_COLOR}}, {0, 0, 0}}, // white takes the frame away
    };
    for (const Case& c : cases) {
        show(room(&c.overlay));
        EXPECT_EQ(at(30, 30), c.expected) << c.overlay.blend.src << " " << c.overlay.blend.dst;
    }
}

} // namespace
