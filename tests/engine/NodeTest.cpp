// Node tree: z order, cascading opacity and colour, transforms, geometry and string parsers.
#include "support/RecordingNode.h"

#include <gtest/gtest.h>

// Small trees of nodes are built and the values the engine derives from them are checked: child
// order, displayed colour and opacity, and positions in world space. These tests read the nodes
// directly without running a frame. Only the last one runs frames, with nodes that write their
// calls to a shared log, which is cleared between steps so that a comparison sees one step's calls
// alone.
USING_NS_CC;

namespace {

class NodeTest : public DirectorTestBase {};

std::vector<std::string> childNames(Node* parent) {
    // Sorted explicitly, since the tests using this run no frame before reading the order.
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 2, "z2");
    parent->addChild(Node::create(), 0, "first0");
    parent->addChild(Node::create(), -1, "minus");
    parent->addChild(Node::create(), 0, "second0");
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"minus", "first0", "second0", "z2"}));
    // Reordering to an equal z puts the node after its new peers.
    parent->getChildByName("first0")->setLocalZOrder(0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"minus", "second0", "first0", "z2"}));
}

TEST_F(NodeTest, CascadingOpacityAndColour) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    leaf->setOpacity(128);
    root->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128); // nothing cascades by default

    root->setCascadeOpacityEnabled(true);
    mid->setCascadeOpacityEnabled(true);
    struct Case {
        GLubyte root, mid, leafDisplayed;
    };
    // Opacities multiply down the tree: 128 * 128 / 255 gives 64, and with mid at 128 as well 64 *
    // 128 / 255 gives 32. The leaf's own opacity stays 128 throughout.
    const Case cases[] = {{255, 255, 128}, {128, 255, 64}, {128, 128, 32}, {0, 255, 0}};
    for (const Case& c : cases) {
        root->setOpacity(c.root);
        mid->setOpacity(c.mid);
        EXPECT_EQ(leaf->getDisplayedOpacity(), c.leafDisplayed) << int(c.root) << " " << int(c.mid);
    }
    // The last case left root at 0, so getting 128 back shows that the chain is cut at mid.
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);

    // A child added to a cascading parent takes the parent's displayed values at once.
    root->setCascadeColorEnabled(true);
    root->setColor(Color3B(255, 128, 0));
    Node* late = Node::create();
    root->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 128, 0));
    // Only the displayed colour is derived from the parent; the child's own colour stays as it
    // was.
    EXPECT_EQ(late->getColor(), Color3B::WHITE);
}

TEST_F(NodeTest, TransformsWithAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // (5, 10) is the child's anchor, which sits at (10, 10) in the parent: 100 + 2 * 10 = 120 and
    // 50 + 2 * 10 = 70.
    const Vec2 centre = child->convertToWorldSpace(Vec2(5, 10));
    EXPECT_TRUE(centre.fuzzyEquals(Vec2(120, 70), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(120, 70)).fuzzyEquals(Vec2(5, 10), 1e-4f));
    // The box is in the parent's space, so the parent's scale is not in it: 10 - 0.5 * 10 = 5 and
    // 10 - 0.5 * 20 = 0.
    EXPECT_TRUE(child->getBoundingBox().equals(Rect(5, 0, 10, 20)));

    child->setRotation(90); // clockwise: the node's +x axis points down in the parent
    // Measured from the anchor: (5, 0) turns to (0, -5), doubles to (0, -10) and lands at (120,
    // 60).
    const Vec2 tip = child->convertToWorldSpaceAR(Vec2(5, 0));
    EXPECT_TRUE(tip.fuzzyEquals(Vec2(120, 60), 1e-4f));
}

TEST_F(NodeTest, RectEdgesTouchAndStringParsers) {
    const Rect box(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool intersects;
    };
    const Case cases[] = {
        {Rect(10, 0, 5, 5), true},      // touching the right edge
        {Rect(10, 10, 5, 5), true},     // touching a corner
        {Rect(10.01f, 0, 5, 5), false}, // just apart
        {Rect(-5, -5, 4.99f, 20), false},
        {Rect(2, 2, 1, 1), true}, // inside
    };
    for (const Case& c : cases) EXPECT_EQ(box.intersectsRect(c.other), c.intersects) << c.other.origin.x;
    EXPECT_TRUE(box.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(box.containsPoint(Vec2(10.01f, 5)));
    EXPECT_EQ(box.getMaxX(), 10);
    EXPECT_TRUE(Rect(1, 2, 3, 4).equals(Rect(1, 2, 3, 4.0000001f)));

    EXPECT_EQ(PointFromString("{12,-3.5}"), Vec2(12, -3.5f));
    EXPECT_EQ(PointFromString(" {1, 2}"), Vec2(1, 2));
    EXPECT_EQ(SizeFromString("{48,32}"), Size(48, 32));
    EXPECT_TRUE(RectFromString("{{1,2},{30,40}}").equals(Rect(1, 2, 30, 40)));
    // Both parsers must refuse the whole text instead of keeping the numbers that came before the
    // fault.
    for (const char* bad : {"", "12,3", "{12}", "{1,2,3}", "{{1,2}", "garbage", "{{1,2},{3}}"}) {
        EXPECT_EQ(PointFromString(bad), Vec2::ZERO) << bad;
        EXPECT_TRUE(RectFromString(bad).equals(Rect::ZERO)) << bad;
    }
}

TEST_F(NodeTest, RemovingAndCleaningUpStopsSchedules) {
    Scene* scene = startScene();
    log.clear();
    auto* parent = RecordingNode::create("parent", &log);
    auto* child = RecordingNode::create("child", &log);
    parent->addChild(child);
    scene->addChild(parent);
    child->scheduleUpdate();
    director()->runFrames(1, kFrame);

    // Removal gives up the tree's reference, so the test holds its own until the node is back in
    // the scene for the last time.
    parent->retain();
    parent->removeFromParentAndCleanup(false); // kept for later: schedules paused, not dropped
    log.clear();
    director()->runFrames(1, kFrame);
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    director()->runFrames(1, kFrame);
    // The child enters before its parent, and its update runs again without a new scheduleUpdate.
    EXPECT_EQ(log, (CallLog{"child.onEnter", "parent.onEnter", "child.update"}));

    log.clear();
    parent->removeFromParent();
    scene->addChild(parent);
    director()->runFrames(1, kFrame);
    // Exit and cleanup go from parent to child. No child.update follows the return, since cleanup
    // dropped the schedule.
    EXPECT_EQ(log, (CallLog{"parent.onExit", "child.onExit", "parent.cleanup", "child.cleanup", "child.onEnter",
                            "parent.onEnter"}));
    parent->release();
}

} // namespace
