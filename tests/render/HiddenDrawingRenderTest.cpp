// What later opaque drawing hides is left out, and the clear where the frame covers it: the frame
// must come out pixel for pixel as when everything is drawn whole, at fractional positions, through
// a render texture drawn mid-frame and with bars around the design area.
#include "RenderFixture.h"

#include <vector>

USING_NS_CC;

namespace {

// Texels from rows of letters, top row first: '.' clear, 'h' half-opaque white, 'r', 'g', 'b', 'y', 'w'
// opaque colours.
Texture2D* picture(const std::string& key, const std::vector<std::string>& rows) {
    const int width = int(rows[0].size()), height = int(rows.size());
    std::vector<unsigned char> pixels;
    for (const std::string& row : rows)
        for (char c : row) {
            switch (c) {
            case 'r': pixels.insert(pixels.end(), {220, 40, 30, 255}); break;
            case 'g': pixels.insert(pixels.end(), {40, 200, 60, 255}); break;
            case 'b': pixels.insert(pixels.end(), {30, 60, 210, 255}); break;
            case 'y': pixels.insert(pixels.end(), {230, 220, 40, 255}); break;
            case 'w': pixels.insert(pixels.end(), {250, 250, 250, 255}); break;
            case 'h': pixels.insert(pixels.end(), {255, 255, 255, 128}); break;
            default: pixels.insert(pixels.end(), {0, 0, 0, 0}); break;
            }
        }
    Image* image = new Image();
    image->initWithRawData(pixels.data(), pixels.size(), width, height);
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    image->release();
    return texture;
}

Sprite* placed(Node* parent, Texture2D* texture, float x, float y, float scale, const Rect* frame = nullptr) {
    Sprite* sprite = frame ? Sprite::createWithTexture(texture, *frame) : Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

// Draws its children into a render texture mid-frame, then shows the texture.
class ThroughTexture final : public Node {
public:
    static ThroughTexture* create() {
        auto* node = new ThroughTexture();
        node->init();
        node->target = RenderTexture::create(120, 68);
        node->target->retain();
        node->autorelease();
        return node;
    }
    ~ThroughTexture() override { CC_SAFE_RELEASE(target); }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t flags) override {
        target->beginWithClear(0.1f, 0.2f, 0.3f, 1.0f);
        Node::visit(renderer, Mat4::IDENTITY, flags);
        target->end();
        Sprite* shown = target->getSprite();
        shown->setPosition(300.3f, 180.6f);
        shown->visit(renderer, parentTransform, flags);
    }
    RenderTexture* target = nullptr;
};

// A backdrop as the rooms have it: an opaque sky, two parallax layers opaque at the bottom and clear
// or half-opaque above, panels side by side at fractional places; a ground of tiles from a sheet
// (opaque frames and a notched one); opaque and see-through things in front, and a render texture.
Scene* backdropScene() {
    Scene* scene = Scene::create();
    Texture2D* sky = picture("sky.png", {"bbbb", "bgbb", "gggg", "wwyw"});
    Texture2D* far = picture("far.png", {"........", "..hh....", ".hhhh.h.", "gggggggg", "grggggrg", "gggggggg"});
    Texture2D* near = picture("near.png", {"..r....r", "rrrrr.rr", "ybyyyyyy", "yyyyyyby"});
    // Frames: an opaque 3 x 3 at (1, 1), another at (5, 1), a notched one at (9, 1); clear gaps.
    Texture2D* sheet = picture("tiles.png", {".............", ".rrr.gyg.bbb.", ".rbr.ggg.b.b.",
                                             ".rrr.gyg.bbb.", "............."});
    placed(scene, sky, -0.37f, -0.21f, 120.4f);
    for (int i = 0; i < 4; ++i)
        placed(scene, far, -21.63f + 160.0f * float(i), 40.45f, 20.0f);
    for (int i = 0; i < 4; ++i)
        placed(scene, near, -70.28f + 160.0f * float(i), 10.2f, 20.0f);
    const Rect frames[3] = {Rect(1, 1, 3, 3), Rect(5, 1, 3, 3), Rect(9, 1, 3, 3)};
    for (int i = 0; i < 34; ++i)
        for (int row = 0; row < 2; ++row)
            placed(scene, sheet, -3.17f + 15.0f * float(i), 0.5f + 15.0f * float(row), 5.0f,
                   &frames[(i + row) % 5 == 4 ? 2 : (i + row) % 2]);
    // A wall of tiles at the side, one tile wide, over the whole height.
    for (int row = 2; row < 19; ++row)
        placed(scene, sheet, 465.5f, 0.5f + 15.0f * float(row), 5.0f, &frames[0]);
    LayerColor* opaque = LayerColor::create(Color4B(90, 10, 120, 255), 40.5f, 30.25f);
    opaque->setPosition(200.2f, 120.7f);
    scene->addChild(opaque);
    Sprite* faded = placed(scene, near, 120.6f, 90.3f, 10.0f);
    faded->setOpacity(140);
    ThroughTexture* through = ThroughTexture::create();
    placed(through, sky, 3.3f, 2.2f, 10.0f);
    scene->addChild(through);
    // In front of the render texture's picture, and over pixels that inside the render texture
    // hold its own drawing: that drawing must not be left out.
    placed(scene, sheet, 295.0f, 170.0f, 10.0f, &frames[1]);
    placed(scene, sheet, 10.2f, 5.1f, 4.0f, &frames[1]);
    return scene;
}

class HiddenDrawingRenderTest : public render_test::RenderTest {
protected:
    struct Frame {
        std::vector<unsigned char> pixels;
        unsigned long long filled = 0, cleared = 0;
    };

    Frame drawn(bool skipsHidden) {
        Director* director = Director::getInstance();
        Renderer* renderer = director->getRenderer();
        renderer->setSkipsHidden(skipsHidden);
        Image* image = nullptr;
        renderer->addAfterRenderCallback([&image]() {
            image = utils::captureFramebuffer();
            CC_SAFE_RETAIN(image);
        });
        // A focus change of the window may make the next frame one that is skipped.
        for (int i = 0; i < 5 && !image; ++i)
            director->mainLoop(1.0f / 60.0f);
        Frame frame;
        frame.filled = renderer->getFilledPixels();
        frame.cleared = renderer->getClearedPixels();
        if (image) {
            frame.pixels.assign(image->getData(), image->getData() + image->getDataLen());
            image->release();
        }
        renderer->setSkipsHidden(true);
        return frame;
    }

    // The scene drawn both ways: the same pixels; returns the two frames.
    void expectSameBothWays(Frame& skipping, Frame& whole) {
        drawScene(backdropScene());
        skipping = drawn(true);
        whole = drawn(false);
        ASSERT_FALSE(skipping.pixels.empty());
        ASSERT_EQ(skipping.pixels.size(), whole.pixels.size());
        const int width = _frame->getWidth();
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < whole.pixels.size(); i += 4)
            if (skipping.pixels[i] != whole.pixels[i] || skipping.pixels[i + 1] != whole.pixels[i + 1] ||
                skipping.pixels[i + 2] != whole.pixels[i + 2]) {
                if (differing++ == 0) first = i / 4;
            }
        EXPECT_EQ(differing, 0u) << "first at x " << first % size_t(width) << ", y " << first / size_t(width);
        // The sky behind the layers' opaque rows, and the far layer behind the near one's.
        EXPECT_LT(skipping.filled, whole.filled * 9 / 10) << "the hidden rows are left out";
    }
};

TEST_F(HiddenDrawingRenderTest, BackdropShowsTheSameWithHiddenPartsLeftOut) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Frame skipping, whole;
    expectSameBothWays(skipping, whole);
    EXPECT_EQ(skipping.cleared, 0u) << "the opaque sky covers the whole frame";
    EXPECT_EQ(whole.cleared, 1440u * 810u);
}

TEST_F(HiddenDrawingRenderTest, BarsAroundACoveredFrameAreStillCleared) {
    OPEN_WINDOW_OR_SKIP(960, 600);
    Frame skipping, whole;
    expectSameBothWays(skipping, whole);
    EXPECT_EQ(skipping.cleared, 960u * 60u) << "the bars above and below, 30 rows each";
    EXPECT_EQ(at(480, 10), (render_test::RGB{0, 0, 0}));
    EXPECT_EQ(at(480, 590), (render_test::RGB{0, 0, 0}));
}

} // namespace
