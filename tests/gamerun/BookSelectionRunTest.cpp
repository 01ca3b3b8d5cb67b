// The library's book shelf in a real run: holding Up on the launcher opens the choice on the first
// book she owns, Left and Right skip the books she lacks, Ok takes a book out and Ok again sends
// her to its world; Back steps back one stage at a time; without a book nothing can be launched;
// the open choice frames the books.
#include "GameRunFixture.h"

#include "events/ChooseBook.h"
#include "events/ChooseBookLauncher.h"
#include "player/PlayerObject.h"
#include "ui/Inventory.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

USING_NS_CC;

namespace {

constexpr int kKeyK = 10; // Back
constexpr int kKeyL = 11; // Ok
constexpr int kLeft = 71;
constexpr int kRight = 72;
constexpr int kUp = 73;

class BookSelectionRunTest : public KeyboardRunTest {
protected:
    // The library with her standing on the launcher, in control.
    ChooseBook* onTheLauncher() {
        run = startZone("biblioin");
        if (!run) return nullptr;
        waitForControl(900);
        auto* launcher = dynamic_cast<ChooseBookLauncher*>(ObjectRegistry::findObjectByName("ChooseBookLauncher"));
        if (!launcher) return nullptr;
        run->player->setObjectPosition(launcher->getPosition() + Vec2(0, 8));
        seconds(1.0f);
        heroine = run->player;
        return launcher->getBook();
    }
    void holdUp(float s) {
        hold(kUp);
        seconds(s);
        release(kUp);
        step();
    }
    // The map the run shows, without its ".plist".
    std::string mapShown() const {
        Brambleway* run = Brambleway::current;
        if (!run || !run->map) return "";
        std::string name = run->map->getMapName();
        return name.size() > 6 ? name.substr(0, name.size() - 6) : name;
    }

    PlayerObject* heroine = nullptr;
};

TEST_F(BookSelectionRunTest, TheChoiceStartsOnAnOwnedBookAndLaunchesItsWorld) {
    ChooseBook* books = onTheLauncher();
    ASSERT_NE(books, nullptr);
    Inventory::setItemCount(ItemBook, 1, 1);
    Inventory::setItemCount(ItemBook, 3, 1);
    EXPECT_TRUE(books->isPromptShown());
    // The books float over the position object, not over the launcher.
    EXPECT_NE(books->getContainer()->getPosition(), Vec2::ZERO);

    holdUp(0.3f);
    EXPECT_FALSE(books->isOpened());
    holdUp(0.7f);
    ASSERT_TRUE(books->isOpened());
    EXPECT_FALSE(heroine->controllable);
    EXPECT_EQ(books->getSelectedIndex(), 1);
    seconds(0.6f);
    press(kRight);
    EXPECT_EQ(books->getSelectedIndex(), 3);
    press(kRight);
    EXPECT_EQ(books->getSelectedIndex(), 1); // past the books she lacks, round to the first
    press(kLeft);
    EXPECT_EQ(books->getSelectedIndex(), 3);

    // Ok takes the book out, Back puts it back, Back again gives her control back.
    press(kKeyL);
    EXPECT_TRUE(books->isPicked());
    seconds(0.9f);
    press(kKeyK);
    EXPECT_FALSE(books->isPicked());
    EXPECT_TRUE(books->isOpened());
    seconds(0.9f);
    press(kKeyK);
    EXPECT_FALSE(books->isOpened());
    EXPECT_TRUE(heroine->controllable);
    seconds(0.6f);

    holdUp(0.7f);
    ASSERT_TRUE(books->isOpened());
    seconds(0.6f);
    press(kRight);
    press(kKeyL);
    seconds(0.9f);
    press(kKeyL);
    EXPECT_TRUE(books->isLaunching());
    const float startY = heroine->getPositionY();
    seconds(3.0f);
    EXPECT_GT(heroine->getPositionY(), startY); // she rises into the book
    EXPECT_EQ(mapShown(), "biblioin");
    seconds(0.6f + 1.6f); // the launch, then the grey cover before the switch
    EXPECT_EQ(mapShown(), "volcano");
    ASSERT_NE(Brambleway::current->map->currentRoom, nullptr);
    EXPECT_EQ(Brambleway::current->map->currentRoom->roomId, 0);
}

TEST_F(BookSelectionRunTest, WithoutABookOkLaunchesNothingAndBackCloses) {
    ChooseBook* books = onTheLauncher();
    ASSERT_NE(books, nullptr);
    holdUp(0.7f);
    ASSERT_TRUE(books->isOpened());
    seconds(0.6f);
    press(kKeyL);
    seconds(1.0f);
    press(kKeyL);
    seconds(4.0f);
    EXPECT_FALSE(books->isPicked());
    EXPECT_FALSE(books->isLaunching());
    press(kKeyK);
    EXPECT_FALSE(books->isOpened());
    EXPECT_TRUE(heroine->controllable);
}

// The open choice frames the books wherever they float: with their marker raised above the shelf's
// usual height, the view comes to rest centred on their height.
TEST_F(BookSelectionRunTest, TheViewSettlesOnTheBooksWhereverTheyFloat) {
    ChooseBook* books = onTheLauncher();
    ASSERT_NE(books, nullptr);
    auto* launcher = dynamic_cast<ChooseBookLauncher*>(ObjectRegistry::findObjectByName("ChooseBookLauncher"));
    GameObject* mark = ObjectRegistry::findObjectById(launcher->data["BooksPositionID"].asInt());
    ASSERT_NE(mark, nullptr);
    mark->setObjectPosition(mark->getPosition() + Vec2(0, 80));
    step(2);
    holdUp(0.7f);
    ASSERT_TRUE(books->isOpened());
    seconds(4.0f);
    const float booksY = books->getPositionY() + books->getContainer()->getPositionY();
    EXPECT_NEAR(Camera2D::current->getPosition().y, booksY, 0.5f);
}

} // namespace
