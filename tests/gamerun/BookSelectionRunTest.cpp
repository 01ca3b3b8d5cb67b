// The library's book shelf in a real run: holding Up on the launcher opens the choice on the first
// book she owns, Left and Right skip the books she lacks, Ok takes a book out and Ok again sends
// her to its world; Back steps back one stage at a time; without a book nothing can be launched;
// the open choice frames the books within the room.
#include "GameRunFixture.h"

#include "events/ChooseBook.h"
#include "events/ChooseBookLauncher.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "ui/Inventory.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

USING_NS_CC;

namespace {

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
        hold(Key::UpArrow);
        seconds(s);
        release(Key::UpArrow);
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
    press(Key::RightArrow);
    EXPECT_EQ(books->getSelectedIndex(), 3);
    press(Key::RightArrow);
    EXPECT_EQ(books->getSelectedIndex(), 1); // past the books she lacks, round to the first
    press(Key::LeftArrow);
    EXPECT_EQ(books->getSelectedIndex(), 3);

    // Ok takes the book out, Back puts it back, Back again gives her control back.
    press(Key::L);
    EXPECT_TRUE(books->isPicked());
    seconds(0.9f);
    press(Key::K);
    EXPECT_FALSE(books->isPicked());
    EXPECT_TRUE(books->isOpened());
    seconds(0.9f);
    press(Key::K);
    EXPECT_FALSE(books->isOpened());
    EXPECT_TRUE(heroine->controllable);
    seconds(0.6f);

    holdUp(0.7f);
    ASSERT_TRUE(books->isOpened());
    seconds(0.6f);
    press(Key::RightArrow);
    press(Key::L);
    seconds(0.9f);
    press(Key::L);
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
    press(Key::L);
    seconds(1.0f);
    press(Key::L);
    seconds(4.0f);
    EXPECT_FALSE(books->isPicked());
    EXPECT_FALSE(books->isLaunching());
    press(Key::K);
    EXPECT_FALSE(books->isOpened());
    EXPECT_TRUE(heroine->controllable);
}

// The open choice frames the books as near as the room lets it, wherever they float, and the view
// never shows what lies beyond the room's camera limits (black above the room, the dark under its
// floor): with the stand as the library has it, and with the books' marker raised high above it.
TEST_F(BookSelectionRunTest, TheViewSettlesOnTheBooksWithinTheRoom) {
    ChooseBook* books = onTheLauncher();
    ASSERT_NE(books, nullptr);
    auto* launcher = dynamic_cast<ChooseBookLauncher*>(ObjectRegistry::findObjectByName("ChooseBookLauncher"));
    GameObject* mark = ObjectRegistry::findObjectById(launcher->data["BooksPositionID"].asInt());
    ASSERT_NE(mark, nullptr);
    GameRoom* room = run->map->currentRoom;
    ASSERT_NE(room, nullptr);
    const Rect limits = room->getCameraLimits();
    Camera2D* camera = Camera2D::current;
    // What the view shows of the room, from where the camera put the room's layer.
    auto shown = [camera] {
        const Size half(240 / camera->zoom, 135 / camera->zoom);
        const Vec2 at = Director::getInstance()->getVisibleOrigin() - camera->layer->getPosition();
        return Rect(at.x - half.width, at.y - half.height, 2 * half.width, 2 * half.height);
    };
    for (float raised : {0.0f, 80.0f}) {
        SCOPED_TRACE(raised);
        mark->setObjectPosition(mark->getPosition() + Vec2(0, raised));
        step(2);
        // Up held on: the choice opens, and she goes on holding it as a player does.
        hold(Key::UpArrow);
        ASSERT_TRUE(stepUntil([&] { return books->isOpened(); }, 60));
        for (int frame = 0; frame < 4 * 60; ++frame) {
            if (frame == 90) release(Key::UpArrow);
            step();
            const Rect view = shown();
            ASSERT_GE(view.getMinY(), limits.origin.y - 0.01f) << "frame " << frame;
            ASSERT_LE(view.getMaxY(), limits.size.height + 0.01f) << "frame " << frame;
            ASSERT_GE(view.getMinX(), limits.origin.x - 0.01f) << "frame " << frame;
            ASSERT_LE(view.getMaxX(), limits.size.width + 0.01f) << "frame " << frame;
        }
        const float booksY = books->getPositionY() + books->getContainer()->getPositionY();
        const float nearest = std::min(std::max(booksY, limits.origin.y + 135), limits.size.height - 135);
        EXPECT_NEAR(shown().getMidY(), nearest, 0.5f);
        press(Key::K);
        ASSERT_FALSE(books->isOpened());
        seconds(1.0f);
    }
}

} // namespace
