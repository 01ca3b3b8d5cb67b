// The demo city in a real run: buying at the shop with marbles from her purse, the berry trader's
// token, the smith mending the lava key, and the nut whose sentences move on as its quest is done.
// After every talk she has her controls back.
#include "GameRunFixture.h"

#include "core/ResourceArchives.h"
#include "core/SaveSlots.h"
#include "effects/CustomLabel.h"
#include "npcs/BoutiqueItem.h"
#include "npcs/BoutiqueVendor.h"
#include "npcs/LizyBlacksmith.h"
#include "npcs/SimpleNPC.h"
#include "npcs/TokenNPC.h"
#include "objects/CollectibleFunctions.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "ui/GameHUD.h"
#include "ui/Inventory.h"
#include "ui/Musicom.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

USING_NS_CC;

namespace {

// The prompt row's entry of Up.
constexpr int kUpAction = 13;
// Seconds of Up held at a shop's goods: longer than their sway takes to go one way and back.
constexpr int kShopSway = 6;

class TownRunTest : public KeyboardRunTest {
protected:
    // The city as the level selection opens it, with her landed and in control.
    PlayerObject* townHeroine() { return heroineInControl("nutcity"); }
    template <class T> static T* find(int id = -1) {
        for (GameObject* o : GameObject::allObjects)
            if (auto* found = dynamic_cast<T*>(o))
                if (id < 0 || o->id == id) return found;
        return nullptr;
    }
    // She stands on the street at x, and lands.
    void putHerAt(float x) {
        run->player->setObjectPosition(Vec2(x, 60));
        step(40);
    }
    // Steps until `done` holds, at most `frames` frames; whether it came.
    template <class F> bool stepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    static std::string subtitle() {
        Musicom* board = Musicom::getInstance();
        return board && board->subtitleLabel && board->subtitleLabel->isVisible() ? board->subtitleLabel->getString()
                                                                                   : "";
    }
    static bool speechShown() {
        return LayersGesture::current && LayersGesture::current->getChildByTag(Musicom::kSpeechTag);
    }
    static bool shows(Sprite* sprite, SpriteFrame* frame) {
        return frame && sprite->getTexture() == frame->getTexture() && sprite->getTextureRect().equals(frame->getRect());
    }
    // She leaves a character for long enough that its speech closes.
    void walkAway(float x) {
        putHerAt(x);
        step(90);
    }
};

TEST_F(TownRunTest, TooFewMarblesAreKeptTowardThePriceAndEnoughBuyTheNextSword) {
    PlayerObject* heroine = townHeroine();
    ASSERT_NE(heroine, nullptr);
    BoutiqueItem* sword = find<BoutiqueItem>(31);
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(sword->priceLabel->getString(), "0/20");
    ASSERT_EQ(Inventory::getItemCount(ItemSword, 0), 1);

    // Eight marbles for a price of twenty: all eight go, the sale waits.
    Inventory::setItemCount(ItemPurse, 0, 8);
    putHerAt(sword->getInitialPosition().x);
    hold(Key::UpArrow);
    step(240);
    release(Key::UpArrow);
    step(60);
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 0);
    EXPECT_EQ(sword->given, 8);
    EXPECT_EQ(sword->priceLabel->getString(), "8/20");
    EXPECT_EQ(Inventory::getItemCount(ItemSword, 1), 0);
    EXPECT_TRUE(heroine->controllable);

    // With thirty more she pays the twelve still owed and gets the next sword, which she wears.
    Inventory::setItemCount(ItemPurse, 0, 30);
    hold(Key::UpArrow);
    ASSERT_TRUE(stepUntil([&] { return sword->given == 0 && sword->sold == 1; }, 900));
    release(Key::UpArrow);
    ASSERT_TRUE(stepUntil([&] { return Inventory::getItemCount(ItemSword, 1) == 1; }, 300));
    step(120);
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 18);
    EXPECT_EQ(sword->priceLabel->getString(), "0/50") << "the next unit costs thirty more";
    EXPECT_TRUE(heroine->controllable);
    EXPECT_EQ(PlayerObject::equipmentSheetName(), "playerSpriteSheet_armor0_sword1.png");
    auto* batch = dynamic_cast<SpriteBatchNode*>(heroine->sprite->getParent());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), getTextureFromArchive("player.dat", "playerSpriteSheet_armor0_sword1.png"));

    // Saved and continued: the sword is still hers and the shop remembers the sale.
    const int slot = 1;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    currentSaveSlot = slot;
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    forgetTheRun();
    run = startZone("continue" + std::to_string(slot));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Inventory::getItemCount(ItemSword, 1), 1);
    auto* again = dynamic_cast<SpriteBatchNode*>(run->player->sprite->getParent());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture(), getTextureFromArchive("player.dat", "playerSpriteSheet_armor0_sword1.png"));
    // She comes back at the gate, where she first entered the hamlet, and walks on to the street.
    ASSERT_EQ(run->map->currentRoom->roomId, 1);
    ASSERT_TRUE(waitForControl());
    run->changeMap("", 0, 2); // as through the gate's door, the rooms' states kept
    ASSERT_TRUE(waitForControl());
    BoutiqueItem* shop = find<BoutiqueItem>(31);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->sold, 1);
    EXPECT_EQ(shop->priceLabel->getString(), "0/50");
}

TEST_F(TownRunTest, TheLifeOrbStallReadsSoldOutAtFullLifeAndSellsAgainOnceSheIsHurt) {
    PlayerObject* heroine = townHeroine();
    ASSERT_NE(heroine, nullptr);
    BoutiqueItem* orbs = find<BoutiqueItem>(33);
    ASSERT_NE(orbs, nullptr);
    Interface::life = 2 * Interface::heartContainers;
    step(2);
    EXPECT_EQ(orbs->priceLabel->getString(), "Sold Out");

    // Hurt while she stands in the shop: the label goes back to the price with no room change.
    Interface::life -= 4;
    step(2);
    EXPECT_EQ(orbs->priceLabel->getString(), "0/5");
    // A shop whose vendor is gone still sells: the marbles are taken without their flight.
    GameObject* vendor = ObjectRegistry::findObjectByName("Vendor");
    ASSERT_NE(vendor, nullptr);
    vendor->setName("Away");
    Inventory::setItemCount(ItemPurse, 0, 5);
    putHerAt(orbs->getInitialPosition().x);
    hold(Key::UpArrow);
    ASSERT_TRUE(stepUntil([&] { return orbs->sold == 1; }, 600));
    release(Key::UpArrow);
    ASSERT_TRUE(stepUntil([&] { return Interface::life == 2 * Interface::heartContainers - 1; }, 300));
    step(120);
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 0);
    EXPECT_EQ(orbs->priceLabel->getString(), "0/5") << "sold without limit at the same price";
    EXPECT_TRUE(heroine->controllable);
}

// The "Hold Up" prompt is offered within 12 px of the place the map gives the goods, whichever way
// they sway: 11 px to either side shows it, 13 px takes it away.
TEST_F(TownRunTest, TheHoldUpPromptIsOfferedAroundTheGoodsPlaceOnTheMap) {
    PlayerObject* heroine = townHeroine();
    ASSERT_NE(heroine, nullptr);
    for (int id : {31, 32}) {
        BoutiqueItem* item = find<BoutiqueItem>(id);
        ASSERT_NE(item, nullptr);
        const float mapX = PointFromString(item->data["Position"].asString()).x;
        for (float dx : {-11.0f, -13.0f, 11.0f, 13.0f}) {
            putHerAt(mapX + dx);
            EXPECT_EQ(item->promptShown, std::fabs(dx) < 12) << "item " << id << " at " << dx;
        }
    }
}

// Up held at a distance across from the place the map gives the goods, through a whole sway of the
// goods: marbles leave her purse only on frames the "Hold Up" prompt is on the screen, none where it
// does not show, and where it shows she pays.
class ShopAtAnOffsetRunTest : public TownRunTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShopAtAnOffsetRunTest, MarblesGoOnlyWhereThePromptShows) {
    PlayerObject* heroine = townHeroine();
    ASSERT_NE(heroine, nullptr);
    const float dx = GetParam();
    std::vector<BoutiqueItem*> onSale;
    for (GameObject* object : GameObject::allObjects)
        if (auto* item = dynamic_cast<BoutiqueItem*>(object))
            if (item->answersUpNow()) onSale.push_back(item);
    ASSERT_FALSE(onSale.empty()) << "nothing on sale in the shop";
    GameHUD* hud = GameHUD::getInstance();
    for (BoutiqueItem* item : onSale) {
        // One marble short of the price: the payment runs on as long as Up is held.
        Inventory::setItemCount(ItemPurse, 0, item->price() - item->given - 1);
        const int purse = Inventory::getItemCount(ItemPurse, 0);
        putHerAt(PointFromString(item->data["Position"].asString()).x + dx);
        const bool offered = item->promptShown;
        EXPECT_EQ(offered, std::fabs(dx) < 12) << "item " << item->id;
        hold(Key::UpArrow);
        int paidUnseen = 0;
        for (int frame = 0; frame < kShopSway * 60; ++frame) {
            const int before = Inventory::getItemCount(ItemPurse, 0);
            step();
            Node* prompt = hud->rowPrompt(kUpAction);
            const bool seen = item->promptShown && prompt && prompt->getParent() == hud;
            if (Inventory::getItemCount(ItemPurse, 0) < before && !seen) ++paidUnseen;
        }
        release(Key::UpArrow);
        step(30);
        const int spent = purse - Inventory::getItemCount(ItemPurse, 0);
        EXPECT_EQ(paidUnseen, 0) << "item " << item->id << ": " << spent << " marbles spent, on "
                                 << paidUnseen << " frames with no prompt on the screen";
        if (offered) EXPECT_GT(spent, 0) << "item " << item->id << ": the prompt shows and Up pays nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, ShopAtAnOffsetRunTest,
                         ::testing::Values(0.0f, 11.0f, -11.0f, 12.0f, 13.0f, -13.0f, 15.0f, 18.0f, -18.0f,
                                           22.0f, -22.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             const int px = int(info.param);
                             if (px == 0) return std::string("UnderTheGoods");
                             return (px < 0 ? "Left" : "Right") + std::to_string(std::abs(px)) + "px";
                         });

TEST_F(TownRunTest, TheVendorFloatsWhereTheMapPutsIt) {
    ASSERT_NE(townHeroine(), nullptr);
    auto* vendor = dynamic_cast<BoutiqueVendor*>(ObjectRegistry::findObjectByName("Vendor"));
    ASSERT_NE(vendor, nullptr);
    ASSERT_NE(vendor->sprite, nullptr);
    const Vec2 placed = PointFromString(vendor->data["Position"].asString());
    // Over its bob of 14 px up and back, the picture never leaves the map's point by more.
    for (int i = 0; i < 180; ++i) {
        step();
        // The picture sits in the room's layer, in the map's own coordinates.
        const Vec2 shown = vendor->sprite->getPosition();
        const Vec2 expected = placed;
        ASSERT_NEAR(shown.x, expected.x, 0.5f) << "frame " << i;
        ASSERT_GE(shown.y, expected.y - 0.5f) << "frame " << i;
        ASSERT_LE(shown.y, expected.y + 14.5f) << "frame " << i;
    }
}

TEST_F(TownRunTest, AnItemWithoutAPictureShowsTheMarkedStandIn) {
    ASSERT_NE(townHeroine(), nullptr);
    SpriteFrame* stand = SpriteFrameCache::getInstance()->getSpriteFrameByName("item_missing.png");
    ASSERT_NE(stand, nullptr);
    Sprite* known = CollectibleFunctions::createItemSprite(ItemSword, 1);
    EXPECT_TRUE(shows(known, SpriteFrameCache::getInstance()->getSpriteFrameByName("sword1.png")));
    for (int index : {99, -1}) {
        Sprite* missing = CollectibleFunctions::createItemSprite(ItemQuest, index);
        ASSERT_NE(missing, nullptr);
        EXPECT_TRUE(shows(missing, stand));
    }
}

TEST_F(TownRunTest, TheTraderTakesTwentyFiveBerriesForATokenOnceAndForAll) {
    PlayerObject* heroine = townHeroine();
    ASSERT_NE(heroine, nullptr);
    TokenNPC* trader = find<TokenNPC>();
    ASSERT_NE(trader, nullptr);

    // Twenty-four: it says so and trades nothing.
    Inventory::setItemCount(ItemCollection, 1, 24);
    putHerAt(trader->getPositionX() - 50);
    ASSERT_TRUE(stepUntil([&] { return trader->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Go forest");
    step(240);
    EXPECT_EQ(Inventory::getItemCount(ItemCollection, 1), 24);
    EXPECT_TRUE(heroine->controllable);
    walkAway(trader->getPositionX() - 200);
    EXPECT_FALSE(trader->speaking);

    // Thirty: she is walked up, hands over twenty-five, and holds up a token.
    Inventory::setItemCount(ItemCollection, 1, 30);
    putHerAt(trader->getPositionX() - 46);
    ASSERT_TRUE(stepUntil([&] { return trader->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Yes trade");
    EXPECT_FALSE(heroine->controllable) << "walked up to it";
    ASSERT_TRUE(stepUntil([&] { return trader->traded; }, 1200));
    EXPECT_EQ(Inventory::getItemCount(ItemCollection, 1), 5);
    EXPECT_EQ(Inventory::getItemCount(ItemCollection, 4), 1);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);

    // From now on, also after a reload, only the closing sentence and no second token.
    ValueMap progress;
    trader->saveState(progress);
    trader->traded = false;
    trader->loadState(progress);
    EXPECT_TRUE(trader->traded);
    walkAway(trader->getPositionX() - 200);
    Inventory::setItemCount(ItemCollection, 1, 40);
    putHerAt(trader->getPositionX() - 50);
    ASSERT_TRUE(stepUntil([&] { return trader->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Hello friend");
    step(400);
    EXPECT_EQ(Inventory::getItemCount(ItemCollection, 1), 40);
    EXPECT_EQ(Inventory::getItemCount(ItemCollection, 4), 1);
    EXPECT_TRUE(heroine->controllable);

    // A trader given too short a list of sentences says nothing past its end.
    walkAway(trader->getPositionX() - 200);
    trader->sentences = {"tadai"};
    putHerAt(trader->getPositionX() - 50);
    step(60);
    EXPECT_FALSE(trader->speaking);
    EXPECT_TRUE(heroine->controllable);
}

TEST_F(TownRunTest, TheSmithTakesOneOfEachPieceAndGivesTheRestoredLavaKey) {
    PlayerObject* heroine = townHeroine();
    ASSERT_NE(heroine, nullptr);
    LizyBlacksmith* smith = find<LizyBlacksmith>();
    ASSERT_NE(smith, nullptr);

    // Some of the pieces: the sentence says so and nothing is taken.
    Inventory::setItemCount(ItemQuest, 6, 1);
    Inventory::setItemCount(ItemQuest, 8, 2);
    putHerAt(smith->getPositionX() - 20);
    ASSERT_TRUE(stepUntil([&] { return smith->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Fire stone");
    step(200);
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 6), 1);
    EXPECT_TRUE(heroine->controllable);
    walkAway(smith->getPositionX() - 200);

    // All four, close by: no walk, she is held until the restored key is up.
    Inventory::setItemCount(ItemQuest, 9, 1);
    Inventory::setItemCount(ItemQuest, 10, 1);
    putHerAt(smith->getPositionX() - 20);
    ASSERT_TRUE(stepUntil([&] { return smith->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Yes smith");
    step(2);
    EXPECT_FALSE(heroine->controllable);
    EXPECT_FALSE(heroine->isWalkingTo());
    ASSERT_TRUE(stepUntil([&] { return smith->done; }, 1200));
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 6), 0);
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 8), 1) << "one of two stones taken";
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 9), 0);
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 10), 0);
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 7), 1);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);

    walkAway(smith->getPositionX() - 200);
    putHerAt(smith->getPositionX() - 20);
    ASSERT_TRUE(stepUntil([&] { return smith->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Open door");
}

TEST_F(TownRunTest, TheNutRepeatsItsRequestUntilSheBringsItThenMovesOnAndRemembers) {
    PlayerObject* heroine = townHeroine();
    ASSERT_NE(heroine, nullptr);
    SimpleNPC* nut = find<SimpleNPC>();
    ASSERT_NE(nut, nullptr);
    ASSERT_EQ(nut->talkMode, SimpleNPC::Quest);

    // Two visits without the gem: the same sentence each time, and her controls stay hers.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        putHerAt(nut->getPositionX() - 40);
        ASSERT_TRUE(stepUntil([&] { return nut->speaking; }, 60));
        EXPECT_EQ(subtitle(), "Hello friend stone");
        EXPECT_TRUE(heroine->controllable);
        walkAway(nut->getPositionX() - 150);
        EXPECT_FALSE(nut->speaking);
        EXPECT_FALSE(speechShown());
        EXPECT_EQ(nut->currentState, 0);
    }

    // With the gem: the hand-over, then the next sentence on the next visit.
    Inventory::setItemCount(ItemQuest, 0, 1);
    putHerAt(nut->getPositionX() - 50);
    ASSERT_TRUE(stepUntil([&] { return nut->speaking; }, 60));
    ASSERT_TRUE(stepUntil([&] { return nut->currentState == 1; }, 1500));
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 0), 1) << "the gem is only shown";
    walkAway(nut->getPositionX() - 150);
    putHerAt(nut->getPositionX() - 40);
    ASSERT_TRUE(stepUntil([&] { return nut->speaking; }, 60));
    EXPECT_EQ(subtitle(), "Thank you friend");

    // The sentence reached is saved; a damaged saved index is held within the sentences.
    ValueMap progress;
    nut->saveState(progress);
    EXPECT_EQ(progress["Object_20"].asValueMap()["CurrentState"].asInt(), 1);
    const std::pair<int, int> saved[] = {{-3, 0}, {1, 1}, {2, 2}, {99, 2}};
    for (const auto& [stored, read] : saved) {
        progress["Object_20"].asValueMap()["CurrentState"] = stored;
        nut->loadState(progress);
        EXPECT_EQ(nut->currentState, read) << stored;
    }
}

} // namespace
