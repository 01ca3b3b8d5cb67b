// What later opaque drawing hides is left out, and the clear where the frame covers it: the frame
// must come out pixel for pixel as when everything is drawn whole, at fractional positions, through
// a render texture drawn mid-frame and with bars around the design area.
#include "RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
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

// Queues a picture as the lit rooms queue theirs: cut along a grid of 16 design pixels, each cell a
// quad of its own, white but for one darker cell; upright, or turned by `turn` degrees about its
// lower left corner (cells over its whole box, sampling the picture's edges beyond it).
class CellsNode final : public Node {
public:
    static CellsNode* create(Texture2D* texture, const Vec2& corner, float scale, float turn) {
        auto* node = new CellsNode();
        node->init();
        node->texture = texture;
        node->corner = corner;
        node->scale = scale;
        node->turn = turn;
        node->autorelease();
        return node;
    }
    void visit(Renderer* renderer, const Mat4&, uint32_t) override {
        const float w = float(texture->getPixelsWide()) * scale, h = float(texture->getPixelsHigh()) * scale;
        const float c = std::cos(turn * 3.14159265f / 180.0f), s = std::sin(turn * 3.14159265f / 180.0f);
        // Design position to texture coordinates, through the picture's turned plane.
        const auto corner_ = [&](float x, float y, const Color4B& colour) {
            const float dx = x - corner.x, dy = y - corner.y;
            const float px = c * dx + s * dy, py = -s * dx + c * dy;
            V2F_C4B_T2F v;
            v.x = x;
            v.y = y;
            v.color = colour;
            v.u = px / w;
            v.v = 1.0f - py / h;
            return v;
        };
        float left = corner.x, right = corner.x, bottom = corner.y, top = corner.y;
        for (const Vec2& p : {Vec2(w, 0.0f), Vec2(0.0f, h), Vec2(w, h)}) {
            const float x = corner.x + c * p.x - s * p.y, y = corner.y + s * p.x + c * p.y;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
        std::vector<V2F_C4B_T2F_Quad> cells;
        int index = 0;
        for (float y0 = bottom; y0 < top;) {
            const float y1 = std::min(top, (std::floor(y0 / 16.0f) + 1.0f) * 16.0f);
            for (float x0 = left; x0 < right; ++index) {
                const float x1 = std::min(right, (std::floor(x0 / 16.0f) + 1.0f) * 16.0f);
                const Color4B colour = index == 7 ? Color4B(160, 160, 160, 255) : Color4B(255, 255, 255, 255);
                cells.push_back({corner_(x0, y0, colour), corner_(x1, y0, colour), corner_(x0, y1, colour),
                                 corner_(x1, y1, colour)});
                x0 = x1;
            }
            y0 = y1;
        }
        renderer->addQuads(texture, BlendFunc::ALPHA_PREMULTIPLIED, cells.data(), cells.size());
    }

    Texture2D* texture = nullptr;
    Vec2 corner;
    float scale = 1.0f, turn = 0.0f;
};

class HiddenDrawingRenderTest : public render_test::RenderTest {
protected:
    struct Frame {
        std::vector<unsigned char> pixels;
        unsigned long long filled = 0, blended = 0, cleared = 0;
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
        frame.blended = renderer->getBlendedPixels();
        frame.cleared = renderer->getClearedPixels();
        if (image) {
            frame.pixels.assign(image->getData(), image->getData() + image->getDataLen());
            image->release();
        }
        renderer->setSkipsHidden(true);
        return frame;
    }

    // The pixels of two frames that differ; the first one's place in `where`.
    size_t differingPixels(const Frame& a, const Frame& b, std::string& where) const {
        const int width = _frame->getWidth();
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i += 4)
            if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2]) {
                if (differing++ == 0) first = i / 4;
            }
        where = "first at x " + std::to_string(first % size_t(width)) + ", y " + std::to_string(first / size_t(width));
        return differing;
    }

    // The scene drawn both ways: the same pixels; returns the two frames.
    void expectSameBothWays(Frame& skipping, Frame& whole) {
        drawScene(backdropScene());
        skipping = drawn(true);
        whole = drawn(false);
        ASSERT_FALSE(skipping.pixels.empty());
        ASSERT_EQ(skipping.pixels.size(), whole.pixels.size());
        std::string where;
        EXPECT_EQ(differingPixels(skipping, whole, where), 0u) << where;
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

// The cells a lit room cuts its pictures into are drawn joined, in rows and blocks of one colour:
// upright, the very pixels of the cells drawn one by one, at a fractional place and scale; turned,
// the same but where a pixel's centre falls within a hair of a texel's edge.
TEST_F(HiddenDrawingRenderTest, PictureCutInCellsShowsTheSameDrawnJoined) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Texture2D* far = picture("far.png", {"........", "..hh....", ".hhhh.h.", "gggggggg", "grggggrg", "gggggggg"});
    Texture2D* sky = picture("sky.png", {"bbbb", "bgbb", "gggg", "wwyw"});
    Scene* scene = Scene::create();
    scene->addChild(CellsNode::create(sky, Vec2(-3.37f, -5.21f), 130.4f, 0.0f));
    scene->addChild(CellsNode::create(far, Vec2(20.63f, 40.45f), 20.3f, 0.0f));
    CellsNode* turned = CellsNode::create(far, Vec2(300.3f, 30.7f), 17.1f, 33.0f);
    scene->addChild(turned);
    drawScene(scene);
    Frame joined = drawn(true), cells = drawn(false);
    ASSERT_FALSE(joined.pixels.empty());
    std::string where;
    const size_t turnedDiffering = differingPixels(joined, cells, where);
    EXPECT_LE(turnedDiffering, 40u) << where;
    turned->setVisible(false);
    joined = drawn(true);
    cells = drawn(false);
    EXPECT_EQ(differingPixels(joined, cells, where), 0u) << where;
}

// An opaque board over all but a margin of the window (the pause's board over its still): what lies
// under it is drawn only in the margin, all round, and the frame shows the same.
TEST_F(HiddenDrawingRenderTest, UnderAnOpaqueBoardOnlyTheMarginIsDrawn) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    // The still: a sky and a layer in front of it, the board's frame seen through its clear parts.
    Scene* scene = Scene::create();
    placed(scene, picture("sky.png", {"bbbb", "bgbb", "gggg", "wwyw"}), -0.37f, -0.21f, 120.4f);
    Texture2D* far = picture("far.png", {"........", "..hh....", ".hhhh.h.", "gggggggg", "grggggrg", "gggggggg"});
    for (int i = 0; i < 4; ++i)
        placed(scene, far, -21.63f + 160.0f * float(i), 40.45f, 20.0f);
    Sprite* board = placed(scene, picture("board.png", {"rb", "br"}), 4.2f, 3.9f, 1.0f);
    board->setScaleX(236.0f);
    board->setScaleY(131.0f);
    drawScene(scene);
    const Frame skipping = drawn(true), whole = drawn(false);
    ASSERT_FALSE(skipping.pixels.empty());
    std::string where;
    EXPECT_EQ(differingPixels(skipping, whole, where), 0u) << where;
    // The board and, under it, no more than a few screens' margins.
    EXPECT_LT(skipping.filled, 1440ull * 810ull * 13 / 10) << "drawn " << skipping.filled << " of " << whole.filled;
}

// A plain white picture gives its quads their colour alone, and is drawn so: the grey fade of a
// map change over the whole window, a coloured layer half see-through, a white picture added
// tinted, and one opaque, each under another blend, over the backdrop: the same pixels as drawn
// through the picture.
TEST_F(HiddenDrawingRenderTest, PlainWhitePicturesShowTheSameDrawnWithTheirColourAlone) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    const std::vector<unsigned char> texels(4 * 4 * 4, 255);
    Image* image = new Image();
    image->initWithRawData(texels.data(), texels.size(), 4, 4);
    Texture2D* white = Director::getInstance()->getTextureCache()->addImage(image, "white.png");
    image->release();
    Scene* scene = backdropScene();
    Sprite* added = placed(scene, white, 100.3f, 60.7f, 20.2f);
    added->setColor(Color3B(200, 60, 20));
    added->setOpacity(180);
    added->setBlendFunc(BlendFunc::ADDITIVE);
    Sprite* opaque = placed(scene, white, 300.6f, 20.1f, 10.0f);
    opaque->setColor(Color3B(20, 90, 160));
    LayerColor* layer = LayerColor::create(Color4B(30, 200, 90, 100), 200.5f, 120.25f);
    layer->setPosition(150.2f, 100.7f);
    scene->addChild(layer);
    Sprite* fade = placed(scene, white, -1.0f, -1.0f, 130.0f);
    fade->setColor(Color3B(177, 177, 177));
    fade->setOpacity(140);
    fade->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    drawScene(scene);
    const Frame colourAlone = drawn(true), throughPicture = drawn(false);
    ASSERT_FALSE(colourAlone.pixels.empty());
    std::string where;
    EXPECT_EQ(differingPixels(colourAlone, throughPicture, where), 0u) << where;
    // And the fade is drawn at all: without it, the whole window differs.
    fade->setVisible(false);
    const Frame unfaded = drawn(true);
    EXPECT_GT(differingPixels(colourAlone, unfaded, where), size_t(1440 * 810 * 9 / 10));
}

// A ground of tiles from a sheet over an opaque sky, as the rooms' floors and walls are: the frames
// opaque all over are drawn without blending, the same pixels. A notched frame, one with a linear
// filter, one faded, one under an additive blend, and an opaque one whose edges fall on the pixels'
// centres (where a rounding may sample the clear texels around it) still blend, and they alone.
TEST_F(HiddenDrawingRenderTest, OpaqueFramesOfASheetAreDrawnWithoutBlending) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    Scene* scene = Scene::create();
    placed(scene, picture("sky.png", {"bbbb", "bgbb", "gggg", "wwyw"}), -0.37f, -0.21f, 120.4f);
    Texture2D* sheet = picture("tiles.png", {".............", ".rrr.gyg.bbb.", ".rbr.ggg.b.b.",
                                             ".rrr.gyg.bbb.", "............."});
    Texture2D* smooth = picture("smooth_tiles.png", {".....", ".rrr.", ".rbr.", ".rrr.", "....."});
    smooth->setAntiAliasTexParameters();
    const Rect opaque(1, 1, 3, 3), notched(9, 1, 3, 3);
    for (int i = 0; i < 30; ++i)
        placed(scene, sheet, -3.1f + 15.0f * float(i), 0.6f, 5.0f, &opaque);
    // Each of these five covers 15 x 15 design pixels, 45 x 45 of the window.
    placed(scene, sheet, 40.3f, 30.6f, 5.0f, &notched);
    placed(scene, smooth, 80.3f, 30.6f, 5.0f, &opaque);
    placed(scene, sheet, 120.3f, 30.6f, 5.0f, &opaque)->setOpacity(200);
    placed(scene, sheet, 160.3f, 30.6f, 5.0f, &opaque)->setBlendFunc(BlendFunc::ADDITIVE);
    placed(scene, sheet, 200.5f, 30.5f, 5.0f, &opaque);
    drawScene(scene);
    const Frame skipping = drawn(true), whole = drawn(false);
    ASSERT_FALSE(skipping.pixels.empty());
    std::string where;
    EXPECT_EQ(differingPixels(skipping, whole, where), 0u) << where;
    EXPECT_EQ(skipping.blended, 5ull * 45ull * 45ull) << "of " << whole.blended << " drawn whole";
}

} // namespace
