// The rooms' parallax backgrounds in a real window: drawn trimmed (clear parts left out, opaque
// parts unblended, hidden parts skipped) they show pixel for pixel what every layer drawn whole and
// blended shows, and a layer that shows nothing costs nothing.
#include "RenderFixture.h"

#include "shell/AppDelegate.h"
#include "world/SpriteBackgrounds.h"

#include <algorithm>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// Every background the maps name, skies and backdrops alike.
const char* const kBackgrounds[] = {"forest",      "swamp",       "snow",   "volcano", "night",
                                    "house",       "mossycave",   "serpentcave", "grotto",  "oldcave",
                                    "iceburrow",   "waterhall",   "glasshall",   "earthhall", "darkhall",
                                    "shrine"};

class BackgroundRenderTest : public render_test::RenderTest {
protected:
    void SetUp() override { FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders()); }

    struct Frame {
        std::vector<unsigned char> pixels;
        unsigned long long filled = 0, blended = 0;
    };

    // The background with its layers where a camera at a fractional place puts them.
    static Scene* sceneOf(const std::string& name, int onlyLayer = -1) {
        Scene* scene = Scene::create();
        SpriteBackgrounds* background = SpriteBackgrounds::create(name);
        if (!background) return nullptr;
        for (int i = 0; i < SpriteBackgrounds::kLayers; ++i) {
            Node* layer = background->getChildByTag(i);
            const Size& panel = layer->getChildren().at(0)->getContentSize();
            layer->setPosition(SpriteBackgrounds::layerPosition(Vec2(1234.37f, 161.6f), i, SpriteBackgrounds::kLayers,
                                                                panel.width, panel.height, 1.0f));
            layer->setVisible(onlyLayer < 0 || onlyLayer == i);
        }
        scene->addChild(background);
        return scene;
    }

    // Runs the scene for two frames (the first after a start is skipped).
    static void show(Scene* scene) {
        Director::getInstance()->replaceScene(scene);
        for (int i = 0; i < 2; ++i)
            Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    Frame drawn(bool trimmed) {
        Director* director = Director::getInstance();
        Renderer* renderer = director->getRenderer();
        renderer->setSkipsHidden(trimmed);
        Image* image = nullptr;
        renderer->addAfterRenderCallback([&image]() {
            image = utils::captureFramebuffer();
            CC_SAFE_RETAIN(image);
        });
        for (int i = 0; i < 5 && !image; ++i)
            director->mainLoop(1.0f / 60.0f);
        Frame frame;
        frame.filled = renderer->getFilledPixels();
        frame.blended = renderer->getBlendedPixels();
        if (image) {
            frame.pixels.assign(image->getData(), image->getData() + image->getDataLen());
            image->release();
        }
        renderer->setSkipsHidden(true);
        return frame;
    }
};

TEST_F(BackgroundRenderTest, TrimmedBackgroundsShowWhatWholeLayersShow) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    const unsigned long long screen = 1440ull * 810ull;
    for (const char* name : kBackgrounds) {
        SCOPED_TRACE(name);
        Scene* scene = sceneOf(name);
        ASSERT_NE(scene, nullptr);
        show(scene);
        const Frame trimmed = drawn(true);
        const Frame whole = drawn(false);
        ASSERT_FALSE(trimmed.pixels.empty());
        ASSERT_EQ(trimmed.pixels.size(), whole.pixels.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < whole.pixels.size(); i += 4)
            if (!std::equal(&trimmed.pixels[i], &trimmed.pixels[i] + 3, &whole.pixels[i]) && differing++ == 0)
                first = i / 4;
        EXPECT_EQ(differing, 0u) << "first at x " << first % 1440 << ", y " << first / 1440;
        // Every background's back layer is opaque: what the layers in front add, blended, stays
        // well under a screen.
        EXPECT_LT(trimmed.blended, screen / 2);
        EXPECT_LE(trimmed.filled, whole.filled);
    }
}

TEST_F(BackgroundRenderTest, LayerThatShowsNothingDrawsNothing) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    for (const char* name : {"waterhall", "earthhall", "darkhall", "shrine", "house"}) {
        SCOPED_TRACE(name);
        Scene* scene = sceneOf(name, 2);
        ASSERT_NE(scene, nullptr);
        show(scene);
        EXPECT_EQ(drawn(true).filled, 0u) << "its front layer is clear all over";
        EXPECT_GT(drawn(false).filled, 1440ull * 810ull / 3) << "drawn whole, it fills a good part of the screen";
    }
}

} // namespace
