// The world layer: batch nodes and layers by name on the current layer, moving batch nodes between
// layers, clearing, and what happens without a current layer.
#include "shell/SheetFixture.h"

#include "effects/SpriteBatchShader.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"

// Checks the static functions of LayersGesture, which work on whichever instance the current
// pointer names. Batch nodes and layers are kept twice, as children of that instance and in maps
// by name, so the tests compare both sides. Each test starts with a fresh current layer; one that
// switches to another must do so before the static call meant for it, and the pointer must not
// outlive the layer.
USING_NS_CC;

namespace {

class LayersGestureTest : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        archive("a.dat", {{"playerSpriteSheet.png", png(4, 4)}, {"fxsSpriteSheet.png", png(4, 4)}});
        // Batch nodes are asked for by sheet name without an extension, while the cache knows the
        // texture as name plus ".png". Both sheets must be cached before a test can get a node.
        cacheTextureFromArchive("a.dat", "playerSpriteSheet.png");
        cacheTextureFromArchive("a.dat", "fxsSpriteSheet.png");
        world = LayersGesture::create();
        // create leaves the layer to the autorelease pool, and one test clears that pool, so the
        // fixture needs a reference of its own.
        world->retain();
        LayersGesture::current = world;
    }
    void TearDown() override {
        // Cleared before the release, so the static pointer does not name a layer that is going
        // away.
        LayersGesture::current = nullptr;
        world->release();
        SheetFixture::TearDown();
    }
    LayersGesture* world = nullptr;
};

TEST_F(LayersGestureTest, BatchNodeIsMadeOnceUnderItsKey) {
    SpriteBatchShader* batch = LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), world);
    EXPECT_EQ(batch->getLocalZOrder(), 6);
    EXPECT_EQ(batch->getTexture(), textures()->getTextureForKey("playerSpriteSheet.png"));

    // Another z or texture does not matter once the key is known.
    EXPECT_EQ(LayersGesture::getBatchNode(2, "playerSpriteSheet6", "fxsSpriteSheet"), batch);
    EXPECT_EQ(batch->getLocalZOrder(), 6);
    // A single child shows that the second request, with another z and texture, added nothing to
    // the layer.
    EXPECT_EQ(world->getChildrenCount(), 1);

    // Same z as the first node but another key, so a second node is made: the key alone tells
    // nodes apart.
    SpriteBatchShader* other = LayersGesture::getBatchNode(6, "fxsSpriteSheet6", "fxsSpriteSheet");
    EXPECT_NE(other, batch);
    EXPECT_EQ(world->batchNodes.size(), 2u);

    // A texture found nowhere gives no node and leaves no entry.
    EXPECT_EQ(LayersGesture::getBatchNode(1, "nothing1", "nothing"), nullptr);
    // Looked up with count, since operator[] would itself add the entry whose absence is checked.
    EXPECT_EQ(world->batchNodes.count("nothing1"), 0u);
}

TEST_F(LayersGestureTest, LayerIsMadeOnceUnderItsName) {
    Layer* layer = LayersGesture::getLayer("backdrop", 3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), world);
    EXPECT_EQ(layer->getLocalZOrder(), 3);
    // The z value counts only when the layer is made; asking again with 9 leaves it at 3.
    EXPECT_EQ(LayersGesture::getLayer("backdrop", 9), layer);
    EXPECT_EQ(layer->getLocalZOrder(), 3);
}

TEST_F(LayersGestureTest, NoCurrentLayerGivesNothing) {
    LayersGesture::current = nullptr;
    EXPECT_EQ(LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet"), nullptr);
    EXPECT_EQ(LayersGesture::getLayer("backdrop", 3), nullptr);
    LayersGesture::clearAll();
    // The world still exists but is not current, so none of the three calls may touch it.
    EXPECT_TRUE(world->batchNodes.empty());
}

TEST_F(LayersGestureTest, BatchNodeMovesToTheNextLayerWithItsSprites) {
    SpriteBatchShader* batch = LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet");
    Sprite* heroine = Sprite::createWithTexture(batch->getTexture());
    batch->addChild(heroine);

    // A stale node of the same key on the next layer.
    LayersGesture* next = LayersGesture::create();
    next->retain();
    LayersGesture::current = next;
    // Each layer has its own map, so the same key gives a different node here.
    ASSERT_NE(LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet"), batch);
    LayersGesture::current = world;

    // The move a room makes on entry: take, drop the stale entry, switch, attach.
    ASSERT_EQ(LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet"), batch);
    // The stale node has to go first, or the next layer would end up with two children for one
    // key. Detaching a key that is not there, as on the line after, does nothing.
    next->detachBatchNode("playerSpriteSheet6", false);
    next->detachBatchNode("absent", true);
    EXPECT_EQ(next->getChildrenCount(), 0);
    // attachBatchNode puts the node on the current layer, so the switch must come before it.
    LayersGesture::current = next;
    LayersGesture::attachBatchNode(batch, "playerSpriteSheet6");

    EXPECT_EQ(batch->getParent(), next);
    EXPECT_EQ(batch->getLocalZOrder(), 6);
    EXPECT_EQ(heroine->getParent(), batch);
    // The z and the texture name are useless on purpose: only an entry under the key can give the
    // node back.
    EXPECT_EQ(LayersGesture::getBatchNode(0, "playerSpriteSheet6", "x"), batch);
    EXPECT_EQ(world->getChildrenCount(), 0);

    // Current moves back to the world before the next layer loses the test's reference.
    LayersGesture::current = world;
    next->release();
}

TEST_F(LayersGestureTest, DetachRemovesTheNodeWithOrWithoutCleanup) {
    // The first round removes the map entry, so the second gets a newly made node and not one left
    // over with its action.
    for (const bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup);
        SpriteBatchShader* node = LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet");
        node->retain();
        // The long action shows whether cleanup ran: cleanup stops it and the count is 0, while
        // without cleanup it stays attached and the count is 1.
        node->runAction(DelayTime::create(5.0f));
        world->detachBatchNode("playerSpriteSheet6", cleanup);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(world->batchNodes.count("playerSpriteSheet6"), 0u);
        EXPECT_EQ(node->getNumberOfRunningActions(), cleanup ? 0 : 1);
        node->release();
    }
}

TEST_F(LayersGestureTest, ClearAllEmptiesTheCurrentLayer) {
    LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet");
    LayersGesture::getLayer("backdrop", 3);
    LayersGesture::clearAll();
    // Maps and children must be emptied together, since a leftover entry would keep handing out a
    // node that is no longer on the layer.
    EXPECT_TRUE(world->batchNodes.empty());
    EXPECT_TRUE(world->layers.empty());
    EXPECT_EQ(world->getChildrenCount(), 0);
    // Made again on demand.
    EXPECT_NE(LayersGesture::getBatchNode(6, "playerSpriteSheet6", "playerSpriteSheet"), nullptr);
}

TEST_F(LayersGestureTest, FreedCurrentLayerIsNoLongerCurrent) {
    // Not retained, so clearing the pool frees this layer, and its end must reset the static
    // pointer. The fixture's world survives through its own reference.
    LayersGesture* passing = LayersGesture::create();
    LayersGesture::current = passing;
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(LayersGesture::current, nullptr);
}

} // namespace
