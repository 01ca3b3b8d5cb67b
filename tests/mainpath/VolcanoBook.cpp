// The volcano book's part of the main path: from the book stand to the volcano's ember hall, the
// hornets' gallery and the shells' den (the broken lava key), the old cave (a lava stone), the
// catacombs (two more), the road of stars and the smith's forge (the key mended), a save and a
// continue, the gate of the mended key, the stone palace's maze and the serpent fought there, and
// the crystal chamber's red egg, whose show takes her back to the library.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Harao.h"
#include "npcs/LizyBlacksmith.h"
#include "objects/Container.h"
#include "objects/Flower.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The quest items of the lava key, by their index among the quest items.
constexpr int kLavaKey = 6, kLavaKeyRestored = 7, kStone1 = 8, kStone2 = 9, kStone3 = 10;

// Each door on the way: the map and room she stands in, the door she takes and where it leads.
struct Passage {
    const char* map;
    int room;
    int door;
    const char* toMap;
    int toRoom;
};

// She takes the door and arrives, settled, on the other side.
::testing::AssertionResult through(MainPathTest& path, const Passage& p) {
    if (path.mapNow() != p.map || path.roomNow() != p.room)
        return ::testing::AssertionFailure() << "expected " << p.map << " room " << p.room << ", in " << path.mapNow()
                                             << " room " << path.roomNow();
    return path.through(p.door, p.toMap, p.toRoom);
}

// She stands on the floor of a maze cell, `dx` from its centre, facing `facing`.
void standInCell(MainPathTest& path, Harao* boss, Harao::Cell cell, float dx, int facing) {
    PlayerObject* heroine = path.her();
    const float feet = heroine->getPositionY() - heroine->collider->getRect().getMinY();
    const cocos2d::Vec2 centre = boss->cellPosition(cell);
    heroine->setObjectPosition(cocos2d::Vec2(centre.x + dx, centre.y - Harao::kCellSize / 2 + feet + 1));
    heroine->body->velocity = cocos2d::Vec2::ZERO;
    heroine->facing = facing;
    heroine->setFlipX(facing == -1);
    path.step(10);
}

// The first flower on the head's route at least `margin` cells ahead of it, with its route cell.
Flower* flowerAhead(Harao* boss, int margin, Harao::Cell& cell) {
    for (size_t i = static_cast<size_t>(std::max(boss->pathIndex + margin, 0)); i < boss->path.size(); ++i) {
        const cocos2d::Vec2 at = boss->cellPosition(boss->path[i]);
        for (GameObject* object : boss->flowers) {
            auto* flower = dynamic_cast<Flower*>(object);
            if (flower && std::fabs(flower->getPositionX() - at.x) < 24 && std::fabs(flower->getPositionY() - at.y) < 24) {
                cell = boss->path[i];
                return flower;
            }
        }
    }
    return nullptr;
}

// The serpent of the maze, fought as a player fights it: in each of the first three phases, while
// the head crawls in its element, she stands by a flower on its way and turns the flower to the other
// element with its word ("tafa"); the head stops on it, stunned, and she strikes it until the phase
// moves on. In the final stand she drops onto the risen head with a downward strike.
void fightTheSerpent(MainPathTest& path) {
    GameRoom* room = path.game()->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Harao*>(room->findObjectByName("Harao"));
    ASSERT_NE(event, nullptr);
    ASSERT_NE(boss, nullptr);
    // Dodging the crawls and the bombs while she waits is not what is tested here: she is given the
    // life that a player who dodges keeps, for this fight only (the hearts she owns come back after
    // it, for the parts that follow in the whole game).
    const int ownHearts = Interface::heartContainers;
    Interface::heartContainers = std::max(Interface::heartContainers, 20);
    Interface::life = Interface::heartContainers * 2;
    // Walked from the door into the arena's corridor, the fight starts and she is given control
    // once the serpent's entrance is over.
    path.holdFor(MainPathTest::kRight, 0.6f);
    ASSERT_TRUE(path.stepUntil([&] { return !event->armed; }, 5 * 60));
    ASSERT_TRUE(path.stepUntil([&] { return (boss->isFire || boss->isIce) && path.her()->controllable; }, 60 * 60));

    for (int phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase);
        // A word broken by a blow, or said too late for its flower, is tried again on a later one.
        std::string missed;
        for (int crawl = 0; crawl < 20 && !boss->hitBox->enabled; ++crawl) {
            Harao::Cell cell;
            Flower* flower = nullptr;
            ASSERT_TRUE(path.stepUntil([&] { return boss->hitBox->enabled || (flower = flowerAhead(boss, 5, cell)); }, 60 * 60))
                << "no crawl passed a flower";
            if (boss->hitBox->enabled) break;
            // Beside the flower, past it on the head's way, facing it: the head turned by the word
            // stops on the flower short of her.
            const float side = boss->getPositionX() < flower->getPositionX() ? 1.0f : -1.0f;
            standInCell(path, boss, cell, side * 40, side > 0 ? -1 : 1);
            const bool frost = flower->isFrost;
            if (auto said = path.sayOnBoard("tafa"); !said) {
                missed = said.message();
                continue;
            }
            if (!path.stepUntil([&] { return flower->isFrost != frost; }, 3 * 60)) {
                missed = std::string("the word did not turn the flower; registered ") +
                         (Musicom::isEnigmaRegistered(flower->id) ? "true" : "false");
                continue;
            }
            path.stepUntil([&] { return boss->hitBox->enabled || flowerAhead(boss, 0, cell) != flower; }, 30 * 60);
        }
        ASSERT_TRUE(boss->hitBox->enabled) << "the head was never stunned; " << missed;
        // In front of the stunned head, away from its body, facing it and in the sword's reach: the
        // sword until the fourth blow.
        const Harao::Cell headCell = boss->cellAt(boss->getObjectPosition());
        const int behind = std::clamp(boss->pathIndex - 1, 0, std::max(static_cast<int>(boss->path.size()) - 1, 0));
        const int ahead = boss->path.empty() || boss->path[static_cast<size_t>(behind)].x <= headCell.x ? 1 : -1;
        for (int swing = 0; swing < 16 && boss->hitCount < 4 && boss->hitBox->enabled; ++swing) {
            // A bomb or the body's touch that threw her back: once she has her feet again, she
            // steps back in front of the head, as a player does.
            path.stepUntil([&] { return path.her()->controllable; }, 3 * 60);
            const float reach = path.her()->getPositionX() - boss->cellPosition(headCell).x;
            if (swing == 0 || std::fabs(reach - ahead * 36.0f) > 4) standInCell(path, boss, headCell, ahead * 36.0f, -ahead);
            path.press(MainPathTest::kAttack);
            path.seconds(0.4f);
        }
        ASSERT_GE(boss->hitCount, 4) << "four blows did not land";
        ASSERT_TRUE(path.stepUntil([&] { return boss->phase > phase; }, 60 * 60));
    }
    ASSERT_TRUE(path.stepUntil([&] { return boss->phase == 3 && boss->hitBox->enabled; }, 60 * 60));
    // Over the risen head, beside the rope of its shaft: Down held in the air is the downward strike.
    const cocos2d::Vec2 head = boss->getObjectPosition();
    path.her()->setObjectPosition(cocos2d::Vec2(head.x - 12, head.y + 60));
    path.her()->body->velocity = cocos2d::Vec2::ZERO;
    path.hold(MainPathTest::kDown);
    ASSERT_TRUE(path.stepUntil([&] { return boss->phase == 4; }, 2 * 60)) << "the downward strike missed";
    path.release(MainPathTest::kDown);
    ASSERT_TRUE(path.stepUntil([&] { return event->done && path.settled(); }, 20 * 60));
    EXPECT_TRUE(boss->bossDead);
    Interface::heartContainers = ownHearts;
    Interface::life = std::min(Interface::life, 2 * ownHearts);
}

} // namespace

void playVolcanoBook(MainPathTest& path) {
    ASSERT_TRUE(path.chooseBook(3));
    EXPECT_EQ(path.roomNow(), 0);

    // The volcano: the ember hall, the hornets' gallery, the shells' den and the broken key on its
    // ledge, then the door at the ledge's end.
    ASSERT_TRUE(through(path, {"volcano.plist", 0, 30, "volcano.plist", 1}));
    ASSERT_TRUE(through(path, {"volcano.plist", 1, 32, "volcano.plist", 2}));
    ASSERT_TRUE(path.openChest(54));
    EXPECT_EQ(Interface::itemCount(ItemQuest, kLavaKey), 1);
    ASSERT_TRUE(through(path, {"volcano.plist", 2, 55, "cave.plist", 0}));

    // The old cave: through the flooded hall to the gallery, its lava stone by the near door.
    ASSERT_TRUE(through(path, {"cave.plist", 0, 300, "cave.plist", 1}));
    ASSERT_TRUE(through(path, {"cave.plist", 1, 302, "cave.plist", 2}));
    ASSERT_TRUE(path.openChest(324));
    EXPECT_EQ(Interface::itemCount(ItemQuest, kStone1), 1);
    ASSERT_TRUE(through(path, {"cave.plist", 2, 305, "catacombs.plist", 0}));

    // The catacombs: a stone in the cold crypt and one in the burning crypt.
    ASSERT_TRUE(through(path, {"catacombs.plist", 0, 300, "catacombs.plist", 1}));
    ASSERT_TRUE(path.openChest(324));
    ASSERT_TRUE(through(path, {"catacombs.plist", 1, 302, "catacombs.plist", 2}));
    ASSERT_TRUE(path.openChest(343));
    EXPECT_EQ(Interface::itemCount(ItemQuest, kStone2), 1);
    EXPECT_EQ(Interface::itemCount(ItemQuest, kStone3), 1);
    ASSERT_TRUE(through(path, {"catacombs.plist", 2, 344, "starroad.plist", 0}));

    // The road of stars and the forge: with the four pieces, the smith walks her in and mends the key.
    ASSERT_TRUE(through(path, {"starroad.plist", 0, 11, "starroad.plist", 1}));
    auto* smith = dynamic_cast<LizyBlacksmith*>(MainPathTest::object(24));
    ASSERT_NE(smith, nullptr);
    path.putAt(smith->getPositionX() - 20);
    ASSERT_TRUE(path.stepUntil([&] { return smith->done && path.settled(); }, 30 * 60));
    EXPECT_EQ(Interface::itemCount(ItemQuest, kLavaKeyRestored), 1);
    for (int piece : {kLavaKey, kStone1, kStone2, kStone3}) EXPECT_EQ(Interface::itemCount(ItemQuest, piece), 0) << piece;

    // Saved from the pause menu and continued: the continue opens the road at its start point.
    ASSERT_TRUE(path.saveQuitAndContinue());
    ASSERT_TRUE(path.reaches("starroad.plist", 0, 60));
    EXPECT_EQ(Interface::itemCount(ItemQuest, kLavaKeyRestored), 1);
    ASSERT_TRUE(through(path, {"starroad.plist", 0, 11, "starroad.plist", 1}));

    // The gate: the mended key opens it, and is spent on it.
    ASSERT_TRUE(through(path, {"starroad.plist", 1, 21, "starroad.plist", 2}));
    ASSERT_TRUE(through(path, {"starroad.plist", 2, 31, "earthpalace.plist", 0}));
    EXPECT_EQ(Interface::itemCount(ItemQuest, kLavaKeyRestored), 0);

    // The stone palace: the maze and its serpent, then down its bottom stub to the crystal chamber.
    ASSERT_TRUE(through(path, {"earthpalace.plist", 0, 2, "earthpalace.plist", 1}));
    fightTheSerpent(path);
    if (::testing::Test::HasFatalFailure()) return;
    // Down the rope under the arena to the niche at the foot of the bottom stub.
    ASSERT_TRUE(through(path, {"earthpalace.plist", 1, 13, "earthpalace.plist", 2}));

    // The red egg on the dais: walked up to, its show ends in the library.
    GameObject* egg = MainPathTest::object(44);
    ASSERT_NE(egg, nullptr);
    path.putAt(egg->getPositionX() - 60, 60);
    path.holdFor(MainPathTest::kRight, 0.8f);
    ASSERT_TRUE(path.reaches("biblioin.plist", Brambleway::kLibraryRoom, 60 * 60));
    EXPECT_EQ(Interface::itemCount(ItemEgg, kRedEgg), 1);
}

// The volcano book alone, from the library with what the three books before it leave her: the four
// books, the blue, green and yellow eggs, the rune board and all twelve runes.
TEST_F(MainPathTest, TheVolcanoBookEndsInTheLibraryWithTheRedEgg) {
    ASSERT_TRUE(startInLibraryWith([] {
        for (int book = 0; book < 4; ++book) Interface::setItemCount(ItemBook, book, 1);
        for (int egg = 0; egg < 3; ++egg) Interface::setItemCount(ItemEgg, egg, 1);
        Interface::setItemCount(ItemMusicom, 0, 1);
        runeAvailable.fill(false);
        for (int rune = 0; rune < RuneLetterCount; ++rune) Musicom::learnRune(rune);
    }));
    playVolcanoBook(*this);
    if (HasFatalFailure()) return;
    for (int egg = 0; egg < 4; ++egg) EXPECT_EQ(Interface::itemCount(ItemEgg, egg), 1) << egg;
    for (int book = 0; book < 4; ++book) EXPECT_EQ(Interface::itemCount(ItemBook, book), 1) << book;
    EXPECT_TRUE(settled());
}
