// Frames drawn in a real window and read back: design-area scaling and letterboxing, sheet sprites
// landing on exact pixels with nearest filtering, premultiplied opacity.
#include "RenderFixture.h"

#include <cmath>

USING_NS_CC;

namespace {

using render_test::RGB;
using render_test::RenderTest;

const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

// A red design area with a 10 x 10 green square in its bottom-left and a blue one in its top-right corner.
Scene* cornerScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    LayerColor* bottomLeft = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    scene->addChild(bottomLeft);
    LayerColor* topRight = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    topRight->setPosition(470, 260);
    scene->addChild(topRight);
    return scene;
}

TEST_F(RenderTest, WindowOfThreeDesignSizesScalesTheSceneThreeTimes) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    drawScene(cornerScene());
    ASSERT_EQ(_frame->getWidth(), 1440);
    ASSERT_EQ(_frame->getHeight(), 810);
    struct Case {
        int x, y;
        RGB expected;
    } cases[] = {
        {0, 809, kGreen}, {29, 780, kGreen}, {30, 780, kRed},  {29, 779, kRed}, // 10 design px = 30 frame px
        {1439, 0, kBlue}, {1410, 29, kBlue}, {1409, 29, kRed}, {1410, 30, kRed}, {720, 405, kRed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawCalls(), 1u)
        << "three coloured layers, one batch";
}

TEST_F(RenderTest, WiderAspectIsLetterboxedWithBlackBars) {
    OPEN_WINDOW_OR_SKIP(960, 600);
    drawScene(cornerScene());
    // Scale 2 (limited by the width): 960 x 540 centred, bars of 30 rows above and below.
    struct Case {
        int x, y;
        RGB expected;
    } cases[] = {
        {0, 0, kBlack},   {959, 29, kBlack}, {480, 29, kBlack}, {480, 570, kBlack}, {0, 599, kBlack},
        {0, 569, kGreen}, {19, 550, kGreen}, {20, 550, kRed},   {19, 549, kRed},    {959, 30, kBlue},
        {940, 49, kBlue}, {939, 49, kRed},   {480, 300, kRed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
}

TEST_F(RenderTest, SheetSpritesLandOnExactPixelsWithNearestFiltering) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    // A 4 x 2 sheet. Frame "pair": the 2 x 1 picture [red green] at (0,0). Frame "turned": the same
    // picture stored a quarter turn clockwise at (3,0), one texel wide and two high.
    const unsigned char R[4] = {255, 0, 0, 255}, G[4] = {0, 255, 0, 255}, K[4] = {0, 0, 0, 0};
    const unsigned char* texels[8] = {R, G, K, R, K, K, K, G};
    unsigned char pixels[32];
    for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 4; ++c)
            pixels[i * 4 + c] = texels[i][c];
    Image* image = new Image();
    ASSERT_TRUE(image->initWithRawData(pixels, sizeof(pixels), 4, 2));
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "sheet.png");
    image->release();
    ValueMap frames;
    ValueMap pair, turned;
    pair["frame"] = "{{0,0},{2,1}}";
    pair["offset"] = "{0,0}";
    pair["sourceSize"] = "{2,1}";
    turned["frame"] = "{{3,0},{2,1}}";
    turned["rotated"] = true;
    turned["offset"] = "{0,0}";
    turned["sourceSize"] = "{2,1}";
    frames["pair.png"] = Value(pair);
    frames["turned.png"] = Value(turned);
    ValueMap metadata;
    metadata["format"] = 2;
    ValueMap list;
    list["frames"] = Value(frames);
    list["metadata"] = Value(metadata);
    SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(list, texture);

    Scene* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    scene->addChild(batch);
    // Scaled 10 times in design pixels so each texel covers 30 x 30 frame pixels.
    const struct {
        const char* frame;
        float x, y;
        bool flipped;
    } placed[] = {{"pair.png", 100, 50, false}, {"turned.png", 200, 50, false}, {"pair.png", 300, 50, true}};
    for (const auto& p : placed) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(p.frame);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setScale(10);
        sprite->setPosition(p.x, p.y);
        sprite->setFlippedX(p.flipped);
        batch->addChild(sprite);
    }
    // A white square at half opacity over the red background shows half-bright pink.
    Sprite* faded = Sprite::createWithTexture(Director::getInstance()->getRenderer()->getWhiteTexture());
    faded->setScale(20);
    faded->setPosition(400, 200);
    faded->setOpacity(128);
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)), -1);
    scene->addChild(faded);
    drawScene(scene);

    // Frame y of design y: 810 - 1 - 3 * y. Sprite at design x spans frame x 3x .. 3x + 59.
    const int row = 809 - 3 * 50 - 15; // the middle of the one texel row
    struct Case {
        int x;
        RGB expected;
    } cases[] = {
        {300, kRed},   {329, kRed},   {330, kGreen}, {359, kGreen}, {360, kRed}, // pair, sharp edges
        {600, kRed},   {629, kRed},   {630, kGreen}, {659, kGreen},              // turned shows the same
        {900, kGreen}, {929, kGreen}, {930, kRed},   {959, kRed},                // flipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, row), c.expected) << "at x " << c.x;
    EXPECT_EQ(at(300, 809 - 150), kRed) << "bottom row of the pair";
    EXPECT_EQ(at(300, 809 - 180), kRed) << "the layer above the one-texel-high pair";
    const RGB pink = at(1200, 809 - 600);
    EXPECT_EQ(pink[0], 255);
    EXPECT_NEAR(pink[1], 128, 2);
    EXPECT_NEAR(pink[2], 128, 2);
}

TEST_F(RenderTest, BatchTextureSwitchesEveryChildsPicture) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    auto solid = [](const char* key, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char pixels[16];
        for (int i = 0; i < 4; ++i) {
            pixels[i * 4] = r;
            pixels[i * 4 + 1] = g;
            pixels[i * 4 + 2] = b;
            pixels[i * 4 + 3] = 255;
        }
        Image* image = new Image();
        image->initWithRawData(pixels, sizeof(pixels), 2, 2);
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
        image->release();
        return texture;
    };
    Texture2D* red = solid("red.png", 255, 0, 0);
    Texture2D* blue = solid("blue.png", 0, 0, 255);
    Scene* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(red);
    scene->addChild(batch);
    for (int i = 0; i < 2; ++i) {
        Sprite* sprite = Sprite::createWithTexture(red);
        sprite->setScale(10);
        sprite->setPosition(100 + 100 * i, 100);
        batch->addChild(sprite);
    }
    batch->setTexture(blue);
    drawScene(scene);
    EXPECT_EQ(at(100, 269 - 100), kBlue);
    EXPECT_EQ(at(200, 269 - 100), kBlue);
    EXPECT_EQ(at(150, 269 - 100), kBlack);
}

// Large pictures are drawn cut to their visible part, their fully opaque rows without blending:
// every band must still show exactly as blended drawing shows it, also at fractional positions.
TEST_F(RenderTest, PictureWithClearHalfAndOpaqueRowsShowsEachBandAsBlended) {
    OPEN_WINDOW_OR_SKIP(1440, 810);
    // 8 x 8, top to bottom: two clear rows, two half-opaque green rows, four opaque blue rows.
    unsigned char pixels[8 * 8 * 4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = pixels + (y * 8 + x) * 4;
            const bool half = y == 2 || y == 3, opaque = y >= 4;
            p[0] = 0;
            p[1] = half ? 255 : 0;
            p[2] = opaque ? 255 : 0;
            p[3] = opaque ? 255 : half ? 128 : 0;
        }
    Image* image = new Image();
    image->initWithRawData(pixels, sizeof(pixels), 8, 8);
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "bands.png");
    image->release();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    // 80 x 80 design pixels each; the second at half opacity.
    for (int i = 0; i < 2; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setScale(10);
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(100.4f + 200 * i, 50.2f);
        if (i == 1) sprite->setOpacity(128);
        scene->addChild(sprite);
    }
    drawScene(scene);
    // Frame rows from the top: design y 50.2 .. 130.2 is frame rows 419 .. 659; each texture row is
    // 30 frame rows.
    auto row = [](int textureRow) { return 809 - int((50.2f + 80.0f - 10.0f * (textureRow + 0.5f)) * 3.0f); };
    const int x0 = int((100.4f + 40.0f) * 3.0f), x1 = int((300.4f + 40.0f) * 3.0f);
    EXPECT_EQ(at(x0, row(0)), kRed) << "clear rows leave the frame alone";
    const RGB greenOverRed = at(x0, row(2));
    EXPECT_NEAR(greenOverRed[0], 127, 2) << "half-opaque rows blend";
    EXPECT_NEAR(greenOverRed[1], 128, 2);
    EXPECT_EQ(at(x0, row(3)), greenOverRed);
    EXPECT_EQ(at(x0, row(4)), kBlue);
    EXPECT_EQ(at(x0, row(7)), kBlue);
    // At half opacity the opaque rows blend too.
    const RGB blueOverRed = at(x1, row(6));
    EXPECT_NEAR(blueOverRed[0], 127, 2);
    EXPECT_NEAR(blueOverRed[2], 128, 2);
    EXPECT_EQ(at(x1, row(0)), kRed);
    // The edges of the picture, one frame pixel inside and outside.
    const int left = int(std::ceil(100.4f * 3.0f - 0.5f)), bottom = 809 - int(std::ceil(50.2f * 3.0f - 0.5f));
    EXPECT_EQ(at(left, row(5)), kBlue);
    EXPECT_EQ(at(left - 1, row(5)), kRed);
    EXPECT_EQ(at(x0, bottom), kBlue);
    EXPECT_EQ(at(x0, bottom + 1), kRed);
}

TEST_F(RenderTest, FocusCallbackPausesAndResumesTheDirector) {
    OPEN_WINDOW_OR_SKIP(480, 270);
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    GLView::onWindowFocusChanged(view->getWindow(), 0);
    EXPECT_TRUE(director->isPaused());
    GLView::onWindowFocusChanged(view->getWindow(), 1);
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(view->windowShouldClose());
    view->end();
    EXPECT_TRUE(view->windowShouldClose());
}

} // namespace
