// Sprites on sheet frames (trim offsets, flipping, texture coordinates, colour), batch nodes drawing
// their children in z order, and the renderer joining quads into as few draw calls as it may.
#include "DrawingFixtures.h"

#include <gtest/gtest.h>

// Checks sprites at two levels: the quad a single sprite builds from its frame, flip, colour and
// opacity, and the quads and draw calls a whole scene leaves in the renderer. Quad tests call
// makeQuad with an identity matrix, so positions come out in the sprite's own space. Scene tests
// build a tree, pass it to drawOnce and then read the fixture's renderer, which does its counting
// without a graphics context. Quads are joined only while neighbours in drawing order agree, so
// the order in which nodes are added is part of what is tested.
USING_NS_CC;
using namespace drawing_test;

namespace {

class SpriteTest : public testing::Test {
protected:
    void SetUp() override { resetEngine(); }
    void TearDown() override { resetEngine(); }

    // Draws the scene once (headless renderer: queued and counted, no GL).
    void drawOnce(Scene* scene) {
        Director* director = Director::getInstance();
        director->setRenderer(&renderer);
        // The director can start a first scene only when none is running; after that a scene has
        // to be replaced. A test that draws several scenes passes through both branches.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->runFrames(2, 1.0f / 60.0f);
    }

    // The director is given only a pointer to this. As a fixture member it lives until after
    // TearDown, so it is still there while the engine is reset.
    Renderer renderer;
};

TEST_F(SpriteTest, TrimmedFramePlacesThePictureInItsOriginalBoxAndFlipMirrorsIt) {
    Texture2D* texture = numberedTexture("sheet.png", 4, 2);
    // A 2 x 1 picture at (2,0), trimmed from a 6 x 3 original, moved 1 pixel right of centre.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, Rect(2, 0, 2, 1), false, Vec2(1, 0), Size(6, 3));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "trim.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(Size(6, 3)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(Vec2::ANCHOR_MIDDLE));
    // Half the trimmed margin plus the frame's offset: (6 - 2) / 2 + 1 = 3 across and (3 - 1) / 2
    // + 0 = 1 up.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(3, 1)));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    V2F_C4B_T2F_Quad quad = sprite->makeQuad(Mat4::IDENTITY);
    EXPECT_FLOAT_EQ(quad.bl.x, 3.0f);
    // The left edge at 3 plus the picture's width of 2, not the original width of 6.
    EXPECT_FLOAT_EQ(quad.tr.x, 5.0f);
    EXPECT_FLOAT_EQ(quad.bl.u, 0.5f); // texel column 2 of 4
    EXPECT_FLOAT_EQ(quad.tr.u, 1.0f);
    EXPECT_FLOAT_EQ(quad.tr.v, 0.0f); // top row of the texture
    // The rect is one row high in a texture of two, so its lower edge is at 1 / 2. Here v grows
    // downwards while the sprite's y grows upwards.
    EXPECT_FLOAT_EQ(quad.bl.v, 0.5f);

    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    // The margin stays at 2 but the offset changes sign: 2 - 1 = 1. Mirroring only the texture
    // coordinates would leave the picture on the wrong side of its box.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(1, 1))) << "the offset is mirrored too";
    quad = sprite->makeQuad(Mat4::IDENTITY);
    EXPECT_FLOAT_EQ(quad.bl.u, 1.0f);
    EXPECT_FLOAT_EQ(quad.br.u, 0.5f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame)) << "flipping keeps the frame";

    sprite->setFlippedY(true);
    quad = sprite->makeQuad(Mat4::IDENTITY);
    EXPECT_FLOAT_EQ(quad.bl.v, 0.0f);
    // The vertical offset is 0, so mirroring it leaves the position as it was.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(1, 1)));
}

TEST_F(SpriteTest, SpriteFrameByNameAndTextureRectChangeThePicture) {
    Texture2D* texture = numberedTexture("sheet.png", 8, 4);
    SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(
        frameList({{"a.png", "{{0,0},{2,2}}"}, {"b.png", "{{4,0},{3,1}}"}}), texture);
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setSpriteFrame("b.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("b.png")));
    EXPECT_FALSE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png")));
    // The size follows the new frame, from 2 by 2 to 3 by 1.
    EXPECT_TRUE(sprite->getContentSize().equals(Size(3, 1)));
    SpriteFrame* shown = sprite->getSpriteFrame();
    EXPECT_TRUE(shown->getRect().equals(Rect(4, 0, 3, 1)));
    EXPECT_EQ(shown->getTexture(), texture);

    sprite->setSpriteFrame("no-such-frame.png");
    EXPECT_TRUE(sprite->getTextureRect().equals(Rect(4, 0, 3, 1))) << "an unknown name changes nothing";
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);

    Sprite* whole = Sprite::createWithTexture(texture);
    EXPECT_TRUE(whole->getContentSize().equals(Size(8, 4)));
    whole->setTextureRect(Rect(1, 1, 2, 2));
    EXPECT_TRUE(whole->getContentSize().equals(Size(2, 2)));
    EXPECT_EQ(Sprite::create()->getTexture(), nullptr);
}

TEST_F(SpriteTest, QuadColourIsPremultipliedByTheDisplayedOpacity) {
    Sprite* sprite = Sprite::createWithTexture(numberedTexture("sheet.png"));
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    const V2F_C4B_T2F_Quad quad = sprite->makeQuad(Mat4::IDENTITY);
    // Each channel is scaled by opacity / 255: 255 becomes 128, and 128 * 128 / 255 is about 64.
    // The alpha stays at 128.
    EXPECT_EQ(quad.tl.color, Color4B(128, 64, 0, 128));
}

TEST_F(SpriteTest, BatchDrawsItsChildrenInZOrderInOneCall) {
    Texture2D* texture = numberedTexture("sheet.png");
    Scene* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    scene->addChild(batch);
    // Each sprite is told apart by its x position, which is its expected place in the drawing order.
    auto add = [&](Node* parent, float order, int z) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 1, 1));
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(order * 10, 0);
        parent->addChild(sprite, z);
        return sprite;
    };
    // Added out of order, so that only sorting by z can give the expected result.
    add(batch, 4, 2);
    Sprite* parent = add(batch, 2, 0);
    add(parent, 1, -1); // below its parent
    add(parent, 3, 1);  // above its parent, below the z 2 sibling
    add(batch, 0, -5);
    // Counts as a child of the batch but must leave no quad behind.
    Sprite* hidden = add(batch, 99, 0);
    hidden->setVisible(false);
    // A node that is not a sprite cannot join.
    batch->addChild(Node::create());
    // The four sprites added directly, hidden one included; the two grandchildren and the plain
    // node are not counted.
    EXPECT_EQ(batch->getChildrenCount(), 4);
    EXPECT_EQ(parent->getBatchNode(), batch);

    drawOnce(scene);
    const std::vector<V2F_C4B_T2F_Quad>& quads = renderer.getQueuedQuads();
    ASSERT_EQ(quads.size(), 5u);
    // A child's position is relative to its parent (at 20).
    const float expectedX[] = {0, 30, 20, 50, 40};
    for (size_t i = 0; i < quads.size(); ++i)
        EXPECT_FLOAT_EQ(quads[i].bl.x, expectedX[i]) << "quad " << i;
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
    EXPECT_EQ(renderer.getQuadCount(), 5u);

    // Keeps the sprite alive past its removal so that its batch link can still be read.
    parent->retain();
    batch->removeChild(parent, true);
    EXPECT_EQ(parent->getBatchNode(), nullptr);
    parent->release();
}

TEST_F(SpriteTest, QuadsShareADrawCallWhileTextureAndBlendStayTheSame) {
    Texture2D* a = numberedTexture("a.png");
    Texture2D* b = numberedTexture("b.png");
    const BlendFunc additive = BlendFunc::ADDITIVE;
    const struct {
        const char* name;
        // Sprites in the order they are added, which is also the drawing order; a null blend
        // leaves the sprite's default.
        std::vector<std::pair<Texture2D*, const BlendFunc*>> sprites;
        unsigned int drawCalls;
    } cases[] = {
        {"one texture", {{a, nullptr}, {a, nullptr}, {a, nullptr}}, 1},
        {"texture changes", {{a, nullptr}, {b, nullptr}, {a, nullptr}}, 3},
        {"blend changes", {{a, nullptr}, {a, &additive}, {a, nullptr}}, 3},
        {"grouped", {{a, nullptr}, {a, nullptr}, {b, nullptr}, {b, nullptr}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        for (const auto& s : c.sprites) {
            Sprite* sprite = Sprite::createWithTexture(s.first);
            if (s.second) sprite->setBlendFunc(*s.second);
            scene->addChild(sprite);
        }
        drawOnce(scene);
        // Quads are not regrouped to save calls: a, b, a costs 3 although only two textures are
        // used. The counts are also per scene and do not add up over the cases.
        EXPECT_EQ(renderer.getDrawCalls(), c.drawCalls);
        EXPECT_EQ(renderer.getQuadCount(), c.sprites.size());
    }
}

TEST_F(SpriteTest, CustomCommandsRunInOrderAndSplitRuns) {
    Texture2D* texture = numberedTexture("sheet.png");
    std::vector<std::string> order;
    struct Custom : Node {
        std::vector<std::string>* log = nullptr;
        void draw(Renderer* r, const Mat4&, uint32_t) override {
            // The callback runs when the renderer reaches the command, after draw has returned, so
            // the node and the log it points to must still exist then. The scene holds the node.
            r->addCustomCommand([this](Renderer*) { log->push_back("custom"); });
        }
    };
    Scene* scene = Scene::create();
    scene->addChild(Sprite::createWithTexture(texture));
    auto* custom = new Custom();
    custom->log = &order;
    custom->autorelease();
    scene->addChild(custom);
    scene->addChild(Sprite::createWithTexture(texture));
    drawOnce(scene);
    // Both sprites share a texture and would join into one call, but the custom command between
    // them splits the run: sprite, custom, sprite.
    EXPECT_EQ(renderer.getDrawCalls(), 3u);
    ASSERT_EQ(order.size(), 1u);
}

} // namespace
