// The end of the journey in a real run of the house at dusk: she loses control, walks across the
// room while the screen goes black and "The End" comes; a key then brings the save question, and
// "Yes" writes the end-of-game marks beside the other ones, the notice telling whether the slot
// was really written; the start-up scene follows.
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "effects/CustomLabel.h"
#include "events/RoomContinue.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/DialBox.h"
#include "ui/MenuInput.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>

USING_NS_CC;

namespace {

class EndingRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
        run = startZone("maison2");
        ASSERT_NE(run, nullptr);
        scene = dynamic_cast<RoomContinue*>(ObjectRegistry::findObjectByName("RoomContinue"));
        ASSERT_NE(scene, nullptr);
    }
    Node* tagged(int tag) {
        Scene* running = director()->getRunningScene();
        return running ? running->getChildByTag(tag) : nullptr;
    }
    // Up to the question, then "Yes"; the notice's text once the write is done.
    std::string answerYes() {
        EXPECT_TRUE(stepUntil([&] { return scene->waitingForKey; }, 1500));
        EXPECT_NE(tagged(RoomContinue::kTheEndTag), nullptr);
        press(Key::L);
        EXPECT_FALSE(scene->waitingForKey);
        EXPECT_TRUE(stepUntil([&] { return dynamic_cast<DialBox*>(tagged(RoomContinue::kDialogTag)); }, 300));
        step(30);
        press(Key::L);
        step(50); // written 0.6 s after the answer
        auto* notice = tagged(RoomContinue::kDialogTag);
        auto* words = notice ? dynamic_cast<CustomLabel*>(notice->getChildByTag(MenuInput::kPanelTextTag)) : nullptr;
        return words ? words->getString() : std::string();
    }

    TempFolder folder;
    RoomContinue* scene = nullptr;
};

TEST_F(EndingRunTest, TheEndThenYesWritesTheEndMarksBesideTheOthers) {
    const float startX = run->player->getPositionX();
    run->progress["EndGame"] = ValueMap{{"NGP", Value(true)}, {"Difficulty", Value(3)}};
    ASSERT_TRUE(stepUntil([&] { return !scene->armed; }, 600));
    EXPECT_FALSE(run->player->controllable);
    step(60 * 18);
    EXPECT_EQ(scene->picture, nullptr); // switched off with the television's sound
    EXPECT_NEAR(run->player->getPositionX(), startX + 260, 2);

    EXPECT_EQ(answerYes(), "Game saved !");
    const ValueMap endGame = loadSaveSlot(currentSaveSlot).at("EndGame").asValueMap();
    EXPECT_TRUE(endGame.at("EndSave").asBool());
    EXPECT_TRUE(endGame.at("EndedGame").asBool());
    EXPECT_TRUE(endGame.at("NGP").asBool());
    EXPECT_EQ(endGame.at("Difficulty").asInt(), 3);
    // The start-up scene 4 s after the answer: the run is over.
    EXPECT_TRUE(stepUntil([&] { return Brambleway::current == nullptr; }, 300));
}

// A slot that cannot be written is told as such, and the old slot stays.
TEST_F(EndingRunTest, ASaveThatFailsIsNeverToldAsDone) {
    const ValueMap before{{"Player", Value(ValueMap{{"Life", Value(6)}})},
                          {"Entry", Value(ValueMap{{"EntryMap", Value("maison")}})}};
    ASSERT_TRUE(writeSaveSlot(currentSaveSlot, before, false));
    // The folder turns read-only (root ignores the mode: a full folder in the way of the temporary
    // file stops the write there too).
    std::filesystem::create_directories(saveSlotTempPath(currentSaveSlot) + "/held");
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string told = answerYes();
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(told, "Save failed !");
    EXPECT_EQ(loadSaveSlot(currentSaveSlot), before);
}

TEST(EndAchievementTest, NewGamePlusNamesItsDifficulty) {
    const struct {
        ValueMap endGame;
        const char* expected;
    } cases[] = {
        {{}, "ACH_ENDGAME"},
        {{{"NGP", Value(false)}, {"Difficulty", Value(3)}}, "ACH_ENDGAME"},
        {{{"NGP", Value(true)}, {"Difficulty", Value(3)}}, "ACH_ENDNGP_3"},
        {{{"NGP", Value(true)}}, "ACH_ENDNGP_1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoomContinue::endAchievement(c.endGame), c.expected);
}

} // namespace
