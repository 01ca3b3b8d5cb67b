// The heroine as made: her place, body, colliders, animations, inventory, jump table and the
// equipment sheet chosen from the items she owns.
#include "player/PlayerFixture.h"

#include "ui/Interface.h"

// Makes the heroine through PlayerObject::create and reads her state back; the first two tests
// step no frame after making her, so they see the values she starts with. Owned items are shared
// state in Interface: the counts set there decide the name of her equipment sheet, and
// refreshEquipmentSheet carries that choice to the batch node that is her sprite's parent.
USING_NS_CC;
using namespace player_test;

namespace {

class PlayerConstructionTest : public PlayerFixture {};

TEST_F(PlayerConstructionTest, MadeAtAPositionWithHerBodiesAnimationsAndFirstEquipment) {
    // Creation adds a tunic to the count instead of setting it: 2 owned beforehand become 3.
    Interface::setItemCount(ItemTunic, 0, 2);
    PlayerObject* made = PlayerObject::create(Vec2(100, 50));

    EXPECT_EQ(made->getRespawnPoint(), Vec2(100, 50));
    EXPECT_EQ(made->zDepth, 6);
    EXPECT_EQ(made->getName(), "Player");
    EXPECT_TRUE(made->isType("Player"));
    ASSERT_TRUE(made->currentAnimation);
    EXPECT_EQ(made->currentAnimation, made->animations["player_stand"]);
    EXPECT_FLOAT_EQ(made->currentAnimation->getDelayPerUnit(), 1.0f / 20.0f);
    EXPECT_EQ(Interface::itemCount(ItemTunic, 0), 3);
    EXPECT_EQ(Interface::itemCount(ItemSword, 0), 1);

    EXPECT_FALSE(made->getSwordCollider()->enabled);
    EXPECT_TRUE(made->getSwordCollider()->trigger);
    EXPECT_TRUE(made->getSwordCollider()->hasTag("Weapon"));
    EXPECT_TRUE(made->getUncrouchProbe()->enabled);
    EXPECT_TRUE(sizeIs(made->collider, 14, 32));
    EXPECT_TRUE(sizeIs(made->triggerCollider, 10, 32));

    RigidBody* body = made->body;
    EXPECT_EQ(body->maxVelocity, Vec2(2, 6));
    EXPECT_EQ(body->acceleration, Vec2(2, 6));
    EXPECT_EQ(body->deceleration, Vec2(0.25f, 6));
    // In the air she gains speed at half the ground rates (2 to 1, 6 to 3) and loses sideways
    // speed at a fifth of it (0.25 to 0.05).
    EXPECT_EQ(body->airAcceleration, Vec2(1, 3));
    EXPECT_EQ(body->airDeceleration, Vec2(0.05f, 6));
    EXPECT_EQ(body->direction, Vec2(0, 2));
    EXPECT_TRUE(body->gravity);

    // Every animation she plays exists in her sheet.
    for (const std::string& name : PlayerObject::animationNames) {
        // Stops the test with the name of a missing animation, because the next line dereferences
        // the entry.
        ASSERT_TRUE(made->animations[name]) << name;
        EXPECT_GT(made->animations[name]->getFrames().size(), 0u) << name;
    }
}

TEST_F(PlayerConstructionTest, JumpTableInSinglePrecision) {
    PlayerObject* made = PlayerObject::create(Vec2(0, 0));
    struct Row {
        const char* what;
        float velocity;
        int frames;
        float expectedVelocity;
        int expectedFrames;
    };
    const Row rows[] = {
        {"standing", made->getJumpVelocity(), made->getWallJumpAnimFrames(), 3.7097f, 20},
        {"running", made->getRunJumpVelocity(), made->getRunJumpAnimFrames(), 4.2520f, 23},
        {"water", made->getFloatJumpVelocity(), made->getFloatJumpAnimFrames(), 3.2883f, 18},
        {"double", made->getDoubleJumpVelocity(), made->getDoubleJumpAnimFrames(), 2.6232f, 29},
    };
    for (const Row& row : rows) {
        // The tolerance is half a unit of the fourth decimal, the precision the expected
        // velocities are written to.
        EXPECT_NEAR(row.velocity, row.expectedVelocity, 5e-5f) << row.what;
        EXPECT_EQ(row.frames, row.expectedFrames) << row.what;
    }
    EXPECT_EQ(made->getJumpAnimFrames(), 17);
    EXPECT_FLOAT_EQ(made->getJumpCutGravityScale(), 12);
    EXPECT_FLOAT_EQ(made->getDoubleJumpGravityScale(), 3);

    // A stronger gravity changes every row.
    float velocity = 0;
    int frames = 0;
    // 36.2 is the standing jump's height, so the result is held against that row's 20 frames.
    PlayerObject::jumpParameters(2, 8, 36.2f, velocity, frames);
    EXPECT_NE(frames, 20);
}

TEST_F(PlayerConstructionTest, EquipmentSheetCountsTunicsAndSwordsOwned) {
    struct Case {
        std::vector<std::pair<int, int>> owned;
        const char* sheet;
    };
    // The numbers in the name count owned items and are not the highest index: tunics 1 and 3 give
    // armor2, sword 2 alone gives sword1.
    const Case cases[] = {
        {{}, "playerSpriteSheet_armor0_sword0.png"},
        {{{ItemTunic, 1}, {ItemTunic, 3}, {ItemSword, 2}}, "playerSpriteSheet_armor2_sword1.png"},
        {{{ItemTunic, 1}, {ItemTunic, 2}, {ItemTunic, 3}, {ItemSword, 1}, {ItemSword, 2}},
         "playerSpriteSheet_armor3_sword2.png"},
    };
    for (const Case& c : cases) {
        // Each case starts with nothing owned, so the name depends on its own list alone.
        itemCounts.clear();
        for (auto [category, index] : c.owned)
            Interface::setItemCount(category, index, 1);
        EXPECT_EQ(PlayerObject::equipmentSheetName(), c.sheet);
    }
}

TEST_F(PlayerConstructionTest, RefreshedSheetBecomesTheBatchTexture) {
    heroine(0);
    // She holds tunic 0 and sword 0 from creation, yet armor1_sword0 is expected below: index 0
    // adds nothing to the numbers, tunic 2 adds one.
    Interface::setItemCount(ItemTunic, 2, 1);
    player->refreshEquipmentSheet();
    auto* batch = dynamic_cast<SpriteBatchNode*>(player->sprite->getParent());
    ASSERT_TRUE(batch);
    // Compares texture objects, so the archive has to hand back the same loaded texture for the
    // same name.
    EXPECT_EQ(batch->getTexture(), getTextureFromArchive("player.dat", "playerSpriteSheet_armor1_sword0.png"));
}

} // namespace
