// What the player sees of her around doors and deaths: the start light's "Hold Up" prompt goes when
// she leaves the light by a door, a death or a teleport; the companion goes out and comes in through
// a door with her, never shown there without her; her dying copy wears the clothes she wears.
#include "GameRunFixture.h"

#include "core/ResourceArchives.h"
#include "events/StartingGame.h"
#include "physics/RigidBody.h"
#include "player/Plimbo.h"
#include "ui/DeathMenu.h"
#include "ui/Interface.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

USING_NS_CC;

namespace {

// How she leaves the start light of the palace's pool hall.
enum class Way { Door, Death, Teleport };

std::ostream& operator<<(std::ostream& out, Way way) {
    return out << (way == Way::Door ? "Door" : way == Way::Death ? "Death" : "Teleport");
}

class WhatSheShows : public KeyboardRunTest {
protected:
    // The palace's pool hall, she landed in its start light, its door underneath.
    void startInTheLight() {
        ASSERT_NE(heroineInControl("waterpalace"), nullptr);
        auto* start = dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
        ASSERT_NE(start, nullptr);
        // Kept here: the start point goes with its map.
        prompt = start->prompt.node();
        ASSERT_NE(prompt, nullptr);
        prompt->retain();
        ASSERT_TRUE(stepUntil([&] { return promptOnScreen(); }, 60));
    }
    void TearDown() override {
        if (prompt) prompt->release();
        KeyboardRunTest::TearDown();
    }
    // She walks west out of the light to the pool hall's door.
    void walkToTheDoor() {
        PlayerObject* heroine = run->player;
        MapTP* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(5));
        ASSERT_NE(door, nullptr);
        hold(Key::LeftArrow);
        const bool there = stepUntil(
            [&] {
                return heroine->touchedDoor == door && heroine->getPositionX() <= door->getPositionX() + 4;
            },
            3 * 60);
        release(Key::LeftArrow);
        ASSERT_TRUE(there) << "she does not reach the door";
        ASSERT_TRUE(
            stepUntil([&] { return heroine->body->grounded && heroine->body->getVelocity().x == 0; }, 60));
    }
    // The prompt is on the HUD and not faded away.
    bool promptOnScreen() const { return prompt->getParent() == run->hud && prompt->getOpacity() > 0; }

    Node* prompt = nullptr;
};

class HoldUpPromptRunTest : public WhatSheShows, public ::testing::WithParamInterface<Way> {};

TEST_P(HoldUpPromptRunTest, ThePromptGoesWhenSheLeavesTheLight) {
    startInTheLight();
    PlayerObject* heroine = run->player;
    switch (GetParam()) {
    case Way::Door: {
        auto* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(5));
        ASSERT_NE(door, nullptr);
        walkToTheDoor();
        ASSERT_EQ(heroine->touchedDoor, door);
        press(Key::UpArrow, 2);
        ASSERT_TRUE(stepUntil([&] { return run->map->currentRoom->roomId == 1 && settled(); }, 10 * 60));
        break;
    }
    case Way::Death:
        Interface::life = 1;
        heroine->takeDamage(2, true);
        ASSERT_TRUE(stepUntil([&] { return run->getChildByTag(DeathMenu::kTag) != nullptr; }, 5 * 60));
        break;
    case Way::Teleport:
        // What a pad does once its lift is over.
        run->teleportToLibrary();
        ASSERT_TRUE(stepUntil([&] { return run->map->getFileName() == Brambleway::kLibraryMap; }, 5 * 60));
        break;
    }
    // Its fade out is over.
    step(40);
    EXPECT_EQ(prompt->getParent(), nullptr) << "still on the HUD";
}

INSTANTIATE_TEST_SUITE_P(Ways, HoldUpPromptRunTest, ::testing::Values(Way::Door, Way::Death, Way::Teleport),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

class WhatSheShowsRunTest : public WhatSheShows {};

// Through the pool hall's door and out of the next room's: in every frame of the passage the
// companion is drawn only while she is, and once she is out both are fully drawn.
TEST_F(WhatSheShowsRunTest, TheCompanionGoesOutAndComesInThroughADoorWithHer) {
    startInTheLight();
    PlayerObject* heroine = run->player;
    Plimbo* companion = run->companion;
    ASSERT_NE(companion, nullptr);
    walkToTheDoor();
    ASSERT_EQ(heroine->touchedDoor, ObjectRegistry::findObjectById(5));
    press(Key::UpArrow, 2);
    int alone = 0, hidden = 0;
    const bool through = stepUntil(
        [&] {
            const int hers = heroine->getSprite()->getOpacity();
            const int its = companion->getSprite()->getOpacity();
            if (its > 0 && hers == 0) ++alone;
            if (hers == 0) ++hidden;
            return run->map->currentRoom->roomId == 1 && settled();
        },
        10 * 60);
    ASSERT_TRUE(through);
    EXPECT_GT(hidden, 30) << "she goes out of sight through the door";
    EXPECT_EQ(alone, 0) << "frames the companion showed without her";
    step();
    EXPECT_EQ(heroine->getSprite()->getOpacity(), 255);
    EXPECT_EQ(companion->getSprite()->getOpacity(), 255);
}

// The volcano starts her in the blue tunic: the copy of her that dies on the death screen shows
// every frame of its death from the same sheet as her own batch, not from the plain one.
TEST_F(WhatSheShowsRunTest, HerDyingCopyWearsTheClothesSheWears) {
    ASSERT_NE(heroineInControl("volcano"), nullptr);
    PlayerObject* heroine = run->player;
    ASSERT_GE(Interface::itemCount(ItemTunic, 1), 1);
    auto* batch = dynamic_cast<SpriteBatchNode*>(heroine->getSprite()->getParent());
    ASSERT_NE(batch, nullptr);
    Texture2D* clothes = batch->getTexture();
    ASSERT_EQ(PlayerObject::equipmentSheetName().rfind("playerSpriteSheet_armor1_", 0), 0u);
    ASSERT_EQ(clothes, getTextureFromArchive("player.dat", PlayerObject::equipmentSheetName()));
    Animation* death = AnimationCache::getInstance()->getAnimation("player_death");
    ASSERT_NE(death, nullptr);
    Texture2D* plain = death->getFrames().front()->getSpriteFrame()->getTexture();
    ASSERT_NE(plain, clothes);

    Interface::life = 1;
    heroine->takeDamage(2, true);
    ASSERT_TRUE(stepUntil([&] { return run->getChildByTag(DeathMenu::kTag) != nullptr; }, 5 * 60));
    auto* menu = static_cast<DeathMenu*>(run->getChildByTag(DeathMenu::kTag));
    auto* copy = static_cast<Sprite*>(
        menu->getChildByTag(DeathMenu::kWorldMirrorTag)->getChildByTag(DeathMenu::kHeroCopyTag));
    ASSERT_NE(copy, nullptr);
    // Each frame of the death shown, until the menu comes up.
    int deathFrames = 0, plainFrames = 0;
    stepUntil(
        [&] {
            for (const AnimationFrame* frame : death->getFrames())
                if (frame->getSpriteFrame()->getRect().equals(copy->getTextureRect())) ++deathFrames;
            if (copy->getTexture() != clothes) ++plainFrames;
            return menu->isInputEnabled();
        },
        20 * 60);
    EXPECT_GT(deathFrames, 0) << "the death animation was shown";
    EXPECT_EQ(plainFrames, 0) << "frames shown in other clothes";
}

} // namespace
