// The garden's and the snowfield's characters in a real run: the musician frog, the explorer, the
// sad fir tree and the gem quest's nuty with its statue. For each: what it says over several visits,
// the exchange and what it does to her inventory, the done state after saving and continuing, and
// her controls back after every talk.
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "effects/CustomLabel.h"
#include "npcs/Explorer.h"
#include "npcs/MusicianFrog.h"
#include "npcs/NutyGemQuest.h"
#include "npcs/SapinSad.h"
#include "player/PlayerObject.h"
#include "ui/Inventory.h"
#include "ui/Musicom.h"
#include "world/ObjectFactory.h"

#include <gtest/gtest.h>

#include <cmath>

USING_NS_CC;

namespace {

constexpr int kSlot = 1;
constexpr int kGem = 0, kViolin = 1, kContrebasse = 2, kBalls = 3, kGarland = 4, kGlasses = 5, kFish = 11;
// A continue in the garden sets her down in the hedge walk; the lawn, where its folk stand, is
// entered at its door from the hedge walk.
constexpr int kLawn = 0, kLawnDoorFromHedgeWalk = 3;

class CharactersRunTest : public KeyboardRunTest {
protected:
    template <class T> static T* find() {
        for (GameObject* o : GameObject::allObjects)
            if (auto* found = dynamic_cast<T*>(o)) return found;
        return nullptr;
    }
    // The zone with only the character T awake (no creature, no other talker), her landed and in
    // control; T's instance is returned.
    template <class T> T* enterWith(const std::string& zone) {
        run = startZone(zone);
        if (!run) return nullptr;
        return aloneWith<T>();
    }
    // Her room with only the character T awake, her landed and in control; T's instance.
    template <class T> T* aloneWith() {
        T* subject = find<T>();
        std::vector<GameObject*> others;
        for (GameObject* o : GameObject::allObjects)
            if (o != subject && (o->isType("Ennemi") || o->isType("NPC"))) others.push_back(o);
        for (GameObject* o : others)
            o->deactivate();
        waitForControl(600);
        step(30);
        return run->player->controllable ? subject : nullptr;
    }
    // Saves to a slot, forgets everything but the save file, and continues from it. She comes back
    // at the map's respawn point; where T stands in another room, she then goes on into `room`
    // at its door `door`, as through the door that leads there.
    template <class T> T* saveAndContinue(const std::string& zone, int room = -1, int door = -1) {
        FileUtils::getInstance()->removeFile(saveSlotPath(kSlot));
        currentSaveSlot = kSlot;
        run->storeProgress();
        if (!run->saveGame()) return nullptr;
        forgetTheRun();
        run = startZone("continue" + std::to_string(kSlot));
        if (!run) return nullptr;
        EXPECT_EQ(run->map->getFileName(), zone + ".plist");
        if (door >= 0) {
            if (!waitForControl(600)) return nullptr;
            run->changeMap("", room, door); // the rooms' states kept, as a door keeps them
        }
        return aloneWith<T>();
    }
    void putHerAt(float x) {
        run->player->setObjectPosition(Vec2(x, 60));
        step(40);
    }
    // She leaves for long enough that the speech closes.
    void walkAway(float x) {
        putHerAt(x);
        step(90);
    }
    static std::string subtitle() {
        Musicom* board = Musicom::getInstance();
        return board && board->subtitleLabel && board->subtitleLabel->isVisible() ? board->subtitleLabel->getString()
                                                                                   : "";
    }
    // She stands dx from the character until it speaks; what it says ("" when it stays silent).
    std::string visit(TalkingCharacter* who, float dx) {
        putHerAt(who->getPositionX() + dx);
        if (!stepUntil([&] { return who->speaking; }, 60)) return "";
        return subtitle();
    }
    static int quest(int index) { return Inventory::getItemCount(ItemQuest, index); }
};

TEST_F(CharactersRunTest, TheViolinFrogTakesItsViolinPlaysAndRemembersAfterContinuing) {
    FrogViolin* frog = enterWith<FrogViolin>("jardin");
    ASSERT_NE(frog, nullptr);
    PlayerObject* heroine = run->player;

    // Without the violin: the same request at every visit, and she is never moved.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(this->visit(frog, -50), "Go forest");
        step(120);
        EXPECT_TRUE(heroine->controllable);
        EXPECT_FALSE(frog->done);
        walkAway(frog->getPositionX() - 150);
        EXPECT_FALSE(frog->speaking);
    }

    // With two violins and the double bass, 50 px away: walked up, one violin handed over.
    Inventory::setItemCount(ItemQuest, kViolin, 2);
    Inventory::setItemCount(ItemQuest, kContrebasse, 1);
    EXPECT_EQ(visit(frog, -50), "Yes trade");
    step(2);
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return frog->done; }, 1500));
    EXPECT_EQ(quest(kViolin), 1);
    EXPECT_EQ(quest(kContrebasse), 1) << "the other frog's instrument stays hers";
    EXPECT_NEAR(heroine->getPositionX(), frog->getPositionX() - 36, 3);
    EXPECT_TRUE(frog->playing);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);

    walkAway(frog->getPositionX() - 150);
    EXPECT_EQ(visit(frog, -50), "Hello friend");
    EXPECT_TRUE(heroine->controllable);

    frog = saveAndContinue<FrogViolin>("jardin", kLawn, kLawnDoorFromHedgeWalk);
    ASSERT_NE(frog, nullptr);
    EXPECT_TRUE(frog->done);
    EXPECT_EQ(frog->talkStage, 3);
    EXPECT_EQ(visit(frog, -50), "Hello friend");
    step(200);
    EXPECT_EQ(quest(kViolin), 1) << "no second violin taken";
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(CharactersRunTest, TheExplorerGivesOneHeartContainerAtTheFirstMeetingOnly) {
    Explorer* explorer = enterWith<Explorer>("jardin");
    ASSERT_NE(explorer, nullptr);
    PlayerObject* heroine = run->player;
    const int hearts = Interface::heartContainers;

    EXPECT_EQ(visit(explorer, -50), "Hello friend");
    step(2);
    EXPECT_FALSE(heroine->controllable) << "he calls her over";
    ASSERT_TRUE(stepUntil([&] { return subtitle() == "Thank you friend stone"; }, 600)) << "his follow-up";
    ASSERT_TRUE(stepUntil([&] { return explorer->done; }, 900));
    EXPECT_EQ(Interface::heartContainers, hearts + 1);
    EXPECT_TRUE(heroine->controllable);
    EXPECT_FALSE(heroine->inCutscene);

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        walkAway(explorer->getPositionX() - 150);
        EXPECT_EQ(this->visit(explorer, -50), "Friend token trade");
        step(200);
        EXPECT_TRUE(heroine->controllable);
    }
    EXPECT_EQ(Interface::heartContainers, hearts + 1);

    explorer = saveAndContinue<Explorer>("jardin", kLawn, kLawnDoorFromHedgeWalk);
    ASSERT_NE(explorer, nullptr);
    EXPECT_TRUE(explorer->done);
    EXPECT_EQ(visit(explorer, -50), "Friend token trade");
    step(300);
    EXPECT_EQ(Interface::heartContainers, hearts + 1);
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(CharactersRunTest, TheFirTreeTakesOneOfEachDecorationStandsStillAndGivesAFish) {
    SapinSad* tree = enterWith<SapinSad>("snow");
    ASSERT_NE(tree, nullptr);
    PlayerObject* heroine = run->player;

    // None, then two of the three: its sentence follows, nothing is taken and she stays free.
    const std::pair<int, std::string> partial[] = {{0, "Friend token trade"}, {2, "Yes trade"}};
    for (const auto& [held, line] : partial) {
        SCOPED_TRACE(held);
        Inventory::setItemCount(ItemQuest, kBalls, held > 0 ? 1 : 0);
        Inventory::setItemCount(ItemQuest, kGarland, held > 1 ? 1 : 0);
        EXPECT_EQ(visit(tree, -40), line);
        step(120);
        EXPECT_TRUE(heroine->controllable);
        EXPECT_EQ(quest(kBalls), held > 0 ? 1 : 0);
        walkAway(tree->getInitialPosition().x - 200);
    }

    // All three (two balls), 50 px away: the tree waits where it is while she walks up.
    Inventory::setItemCount(ItemQuest, kBalls, 2);
    Inventory::setItemCount(ItemQuest, kGlasses, 1);
    EXPECT_EQ(visit(tree, -50), "Go forest");
    const float treeX = tree->getPositionX();
    ASSERT_TRUE(stepUntil([&] { return tree->gifted; }, 900));
    EXPECT_FLOAT_EQ(tree->getPositionX(), treeX);
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return quest(kFish) == 1; }, 600));
    EXPECT_FALSE(heroine->controllable) << "still holding the fish up";
    ASSERT_TRUE(stepUntil([&] { return tree->done; }, 600));
    EXPECT_EQ(quest(kBalls), 1);
    EXPECT_EQ(quest(kGarland), 0);
    EXPECT_EQ(quest(kGlasses), 0);
    EXPECT_TRUE(heroine->controllable);

    walkAway(tree->getPositionX() - 200);
    EXPECT_EQ(visit(tree, -40), "Hello friend");

    tree = saveAndContinue<SapinSad>("snow");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->done);
    EXPECT_TRUE(tree->isShowingAnimation("sapintriste_stand2"));
    Inventory::setItemCount(ItemQuest, kGarland, 1);
    Inventory::setItemCount(ItemQuest, kGlasses, 1);
    EXPECT_EQ(visit(tree, -40), "Hello friend");
    step(300);
    EXPECT_EQ(quest(kFish), 1) << "one fish only";
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(CharactersRunTest, TheGemFillsTheStatueAndBothRememberIt) {
    NutyGemQuest* nuty = enterWith<NutyGemQuest>("jardin");
    ASSERT_NE(nuty, nullptr);
    NutyStatue* statue = find<NutyStatue>();
    ASSERT_NE(statue, nullptr);
    PlayerObject* heroine = run->player;

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(this->visit(nuty, -40), "Hello friend stone");
        step(120);
        EXPECT_TRUE(heroine->controllable);
        walkAway(nuty->getPositionX() - 150);
    }

    // Two gems, 20 px away: locked at once, one gem goes into the statue.
    Inventory::setItemCount(ItemQuest, kGem, 2);
    EXPECT_EQ(visit(nuty, -20), "Yes stone");
    step(2);
    EXPECT_FALSE(heroine->controllable);
    ASSERT_TRUE(stepUntil([&] { return nuty->done; }, 1500));
    EXPECT_EQ(quest(kGem), 1);
    EXPECT_TRUE(statue->done);
    SpriteFrame* full = SpriteFrameCache::getInstance()->getSpriteFrameByName("statue_finish_0000.png");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(statue->sprite->getTextureRect().equals(full->getRect()));
    EXPECT_TRUE(heroine->controllable);
    walkAway(nuty->getPositionX() - 150);
    EXPECT_EQ(visit(nuty, -40), "Hello friend");

    // Still holding a gem, the saved flags alone tell both it is done.
    nuty = saveAndContinue<NutyGemQuest>("jardin", kLawn, kLawnDoorFromHedgeWalk);
    ASSERT_NE(nuty, nullptr);
    statue = find<NutyStatue>();
    EXPECT_TRUE(nuty->done);
    EXPECT_TRUE(statue->done);
    EXPECT_EQ(visit(nuty, -20), "Hello friend");
    step(300);
    EXPECT_EQ(quest(kGem), 1);
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(CharactersRunTest, AGemOnceHeldAndNowGoneCountsAsGivenWithoutASavedFlag) {
    NutyGemQuest* nuty = enterWith<NutyGemQuest>("jardin");
    ASSERT_NE(nuty, nullptr);
    NutyStatue* statue = find<NutyStatue>();
    ASSERT_NE(statue, nullptr);
    ValueMap progress;
    nuty->loadState(progress);
    statue->loadState(progress);
    EXPECT_FALSE(nuty->done) << "never held a gem";

    Inventory::setItemCount(ItemQuest, kGem, 1);
    Inventory::setItemCount(ItemQuest, kGem, 0);
    nuty->loadState(progress);
    statue->loadState(progress);
    EXPECT_TRUE(nuty->done);
    EXPECT_EQ(nuty->currentState, 3);
    EXPECT_TRUE(statue->done);
}

TEST_F(CharactersRunTest, WithoutTheStatueTheGemQuestWaitsAndSheKeepsHerGem) {
    NutyGemQuest* nuty = enterWith<NutyGemQuest>("jardin");
    ASSERT_NE(nuty, nullptr);
    find<NutyStatue>()->setName("");
    Inventory::setItemCount(ItemQuest, kGem, 1);
    EXPECT_EQ(visit(nuty, -20), "Yes stone");
    ASSERT_TRUE(stepUntil([&] { return run->player->controllable; }, 600)) << "her controls come back";
    step(200);
    EXPECT_FALSE(nuty->done);
    EXPECT_EQ(quest(kGem), 1);
    EXPECT_TRUE(run->player->controllable);
}

// Characters made from a map object with too few lines say nothing and never take hold of her.
TEST_F(CharactersRunTest, CharactersWithShortLinesStaySilent) {
    run = startZone("jardin");
    ASSERT_NE(run, nullptr);
    waitForControl(600);
    for (GameObject* o : std::vector<GameObject*>(GameObject::allObjects))
        if (o->isType("NPC")) o->deactivate();
    Inventory::setItemCount(ItemQuest, kGem, 1);
    Inventory::setItemCount(ItemQuest, kViolin, 1);
    Inventory::setItemCount(ItemQuest, kBalls, 1);
    Inventory::setItemCount(ItemQuest, kGarland, 1);
    Inventory::setItemCount(ItemQuest, kGlasses, 1);

    int id = 900;
    for (const char* editorName : {"frogviolin", "explorer1", "sapintriste", "nutyh"}) {
        SCOPED_TRACE(editorName);
        ValueMap data;
        data["Type"] = "Ennemi";
        data["EditorName"] = editorName;
        data["ID"] = id++;
        data["Position"] = "{300,40}";
        data["Sentences"] = ValueVector{Value("tadai"), Value("iza")};
        data["Answers"] = ValueVector{Value("ui_gem")};
        auto* who = dynamic_cast<TalkingCharacter*>(ObjectFactory::buildObject(run->map->currentRoom, data));
        ASSERT_NE(who, nullptr);
        putHerAt(260);
        step(120);
        EXPECT_FALSE(who->speaking);
        EXPECT_TRUE(run->player->controllable);
        who->deactivate();
    }
}

} // namespace
