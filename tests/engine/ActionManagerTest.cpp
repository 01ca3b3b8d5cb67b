// The action manager: pausing, nodes that are not running, tags, and callbacks that change the actions
// (or the very node) being stepped.
#include "ActionTestScene.h"

#include <string>
#include <vector>

USING_NS_CC;

namespace {

// A node that reports its destruction.
class ProbeNode final : public Node {
public:
    static ProbeNode* create(bool* destroyed) {
        ProbeNode* node = new ProbeNode();
        node->init();
        node->autorelease();
        node->_destroyed = destroyed;
        return node;
    }
    ~ProbeNode() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
};

using ManagerTest = ActionTestScene;

TEST_F(ManagerTest, PauseHoldsAndResumeContinues) {
    node->runAction(MoveBy::create(kD, Vec2(4, 0)));
    frames(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    node->pause();
    node->runAction(RotateBy::create(kD, 40));
    frames(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    node->resume();
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);

    // Leaving the scene without cleanup holds the actions too; coming back continues them.
    node->retain();
    node->removeFromParentAndCleanup(false);
    frames(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);
    scene->addChild(node);
    node->release();
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);
}

TEST_F(ManagerTest, ActionsOfANodeNotRunningWaitForOnEnter) {
    Node* loose = Node::create();
    loose->retain();
    loose->runAction(MoveBy::create(kD, Vec2(4, 0)));
    frames(3);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    EXPECT_TRUE(Director::getInstance()->getActionManager()->isTargetPaused(loose));
    // The game enters objects by hand that never join the tree.
    loose->onEnter();
    frames(2);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 1);
    loose->onExit();
    loose->release();

    Node* late = Node::create();
    late->retain();
    late->runAction(MoveBy::create(kD, Vec2(4, 0)));
    frames(2);
    EXPECT_FLOAT_EQ(late->getPositionX(), 0);
    scene->addChild(late);
    late->release();
    frames(2);
    EXPECT_FLOAT_EQ(late->getPositionX(), 1);
}

TEST_F(ManagerTest, CallbackStopsAllActionsOfItsOwnNode) {
    node->runAction(Sequence::create(DelayTime::create(kD / 2),
                                     CallFunc::create([this] { node->stopAllActions(); }),
                                     MoveBy::create(kD, Vec2(100, 0)), nullptr));
    node->runAction(RotateBy::create(kD, 40));
    frames(2);
    EXPECT_FLOAT_EQ(node->getRotation(), 10);
    frames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // The rotation, after the sequence in the same turn, was not stepped again.
    EXPECT_FLOAT_EQ(node->getRotation(), 10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
}

TEST_F(ManagerTest, NodeRemovedByItsOwnActionGoesAwaySafely) {
    enum class Removal { CallbackWithCleanup, CallbackWithoutCleanup, RemoveSelfAction };
    for (Removal removal :
         {Removal::CallbackWithCleanup, Removal::CallbackWithoutCleanup, Removal::RemoveSelfAction}) {
        SCOPED_TRACE(static_cast<int>(removal));
        bool destroyed = false;
        ProbeNode* probe = ProbeNode::create(&destroyed);
        scene->addChild(probe);
        FiniteTimeAction* remove = nullptr;
        if (removal == Removal::RemoveSelfAction)
            remove = RemoveSelf::create();
        else
            remove = CallFuncN::create([removal](Node* target) {
                target->removeFromParentAndCleanup(removal == Removal::CallbackWithCleanup);
            });
        probe->runAction(
            Sequence::create(DelayTime::create(kD / 2), remove, MoveBy::create(kD, Vec2(100, 0)), nullptr));
        // Steps after the sequence in the same turn, on the node just removed.
        probe->runAction(RotateBy::create(kD, 40));
        frames(2);
        EXPECT_FALSE(destroyed);
        frames(1);
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(scene->getChildrenCount(), 1);
        frames(2);
    }
}

TEST_F(ManagerTest, ActionsAddedDuringThePass) {
    std::vector<std::string> log;
    auto note = [&log](const char* what) { return CallFunc::create([&log, what] { log.push_back(what); }); };
    Node* first = Node::create();
    Node* later = Node::create();
    scene->addChild(first);
    scene->addChild(later);
    first->runAction(DelayTime::create(1));
    node->runAction(Sequence::create(DelayTime::create(kDt), CallFunc::create([&] {
                                         log.push_back("frame 2");
                                         node->runAction(note("own node, same pass"));
                                         later->runAction(note("node not yet visited, same pass"));
                                         first->runAction(note("node already visited, next frame"));
                                     }),
                                     nullptr));
    frames(2);
    EXPECT_EQ(
        log, (std::vector<std::string>{"frame 2", "own node, same pass", "node not yet visited, same pass"}));
    frames(1);
    EXPECT_EQ(log.back(), "node already visited, next frame");
}

TEST_F(ManagerTest, CallbackReplacesTheActionsOfItsNode) {
    // Stop everything and start afresh: the new action takes its first step in the next frame.
    node->runAction(Sequence::create(DelayTime::create(kDt), CallFunc::create([this] {
                                         node->stopAllActions();
                                         node->runAction(MoveBy::create(kD, Vec2(4, 0)));
                                     }),
                                     nullptr));
    node->runAction(RotateBy::create(kD, 40));
    frames(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    // The rotation came after the sequence in the turn that stopped it: it never got its second step.
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
}

TEST_F(ManagerTest, CallbackRemovesAnActionThatComesLater) {
    Action* later = MoveBy::create(kD, Vec2(4, 0));
    node->runAction(CallFunc::create([this, later] { node->stopAction(later); }));
    node->runAction(later);
    frames(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// Tearing down a large scene drops one target after another. Those left keep their turns in order,
// whether the others go outside a pass or from a callback within it, and a target that starts again
// takes its turn at the back.
TEST_F(ManagerTest, ManyTargetsDroppedLeaveTheOthersInOrder) {
    constexpr int kCount = 20000;
    std::vector<int> turns;
    std::vector<Node*> nodes;
    auto noteAfterAFrame = [&turns](int i) {
        return Sequence::create(DelayTime::create(kDt), CallFunc::create([&turns, i] { turns.push_back(i); }),
                                nullptr);
    };
    for (int i = 0; i < kCount; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
        nodes.back()->runAction(noteAfterAFrame(i));
    }
    // Outside the pass: all but every thousandth, from both ends towards the middle; some by
    // stopping, some by leaving the scene.
    for (int k = 0; k < kCount / 2; ++k)
        for (int i : {k, kCount - 1 - k}) {
            if (i % 1000 == 0) continue;
            if (i % 2) nodes[i]->stopAllActions();
            else nodes[i]->removeFromParentAndCleanup(true);
        }
    // Within the pass: the first target's turn drops the second half of those left.
    nodes[0]->runAction(CallFunc::create([&] {
        for (int i = kCount / 2; i < kCount; i += 1000) nodes[i]->stopAllActions();
    }));
    nodes[1]->runAction(noteAfterAFrame(1));
    frames(2);
    EXPECT_EQ(turns, (std::vector<int>{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 1}));
    EXPECT_EQ(scene->getChildrenCount(), 1 + kCount / 2 + kCount / 1000); // the odd ones and every thousandth
}

TEST_F(ManagerTest, Tags) {
    ActionManager* manager = Director::getInstance()->getActionManager();
    Action* a = node->runAction(MoveBy::create(kD, Vec2(4, 0)));
    Action* b = node->runAction(RotateBy::create(kD, 40));
    Action* c = node->runAction(DelayTime::create(kD));
    a->setTag(1313);
    b->setTag(7);
    c->setTag(1313);
    EXPECT_EQ(node->getActionByTag(1313), a);
    EXPECT_EQ(node->getActionByTag(99), nullptr);
    node->stopActionByTag(1313);
    EXPECT_EQ(node->getActionByTag(1313), c);
    node->runAction(ScaleTo::create(kD, 2))->setTag(1313);
    manager->removeAllActionsByTag(1313, node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(node->getActionByTag(7), b);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(manager->getActionByTag(7, node), nullptr);
}

TEST_F(ManagerTest, FollowKeepsTheFollowedNodeCentredWithinTheWorld) {
    Node* world = Node::create();
    Node* hero = Node::create();
    scene->addChild(world);
    world->addChild(hero);
    // The screen is 480 x 270; the world twice as wide and as high as the screen.
    world->runAction(Follow::create(hero, Rect(0, 0, 960, 270)));
    struct Case {
        Vec2 hero;
        Vec2 world;
    };
    const Case cases[] = {{{300, 100}, {-60, 0}}, {{100, 0}, {0, 0}}, {{900, 200}, {-480, 0}}};
    for (const Case& c : cases) {
        hero->setPosition(c.hero);
        frames(1);
        EXPECT_EQ(world->getPosition(), c.world);
    }
    Node* free = Node::create();
    scene->addChild(free);
    free->runAction(Follow::create(hero));
    frames(1);
    EXPECT_EQ(free->getPosition(), Vec2(240 - 900, 135 - 200));
    // Done once the followed node leaves the scene.
    hero->removeFromParent();
    frames(1);
    EXPECT_EQ(world->getNumberOfRunningActions(), 0);
    EXPECT_EQ(free->getNumberOfRunningActions(), 0);
}

} // namespace
