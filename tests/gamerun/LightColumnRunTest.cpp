// The light columns over the start points and the teleporter pads, in the zones that have them:
// each one's rays end on the floor the heroine stands on under it, neither sunk into the ground nor
// stopping in mid-air; and a start point she is brought back to after a fall is lit as at the start.
// Every light of every built map says no more than its rule: lit only where Up answers it, its beam
// drawn only where she stands in its Up area, and its prompt never on the screen while her Up goes
// to another place.
#include "GameRunFixture.h"

#include "events/StartingGame.h"
#include "events/Teleporter.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/BuiltMaps.h"
#include "support/TempFolder.h"
#include "ui/DeathMenu.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <tuple>

USING_NS_CC;

namespace {

// Where the lowest of a column's rays ends, in the room.
float columnFoot(Sprite* column) {
    float foot = column->getPositionY();
    for (Node* ray : column->getChildren())
        foot = std::min(foot, column->getPositionY() + ray->getPositionY() - ray->getContentSize().height / 2);
    return foot;
}

struct Zone {
    const char* map;
    bool pad;
};

class LightColumnRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<Zone> {
protected:
    float feet() const { return run->player->getPositionY() - run->player->objectSize.height / 2; }
};

TEST_P(LightColumnRunTest, EachColumnEndsOnTheFloorUnderIt) {
    run = startZone(GetParam().map);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->player->body->grounded; }, 900));
    step(5);

    auto* start = dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->glow, nullptr);
    // She came down the start point's beam and stands where it meets the floor.
    EXPECT_NEAR(run->player->getPositionX(), start->getPositionX(), 12.0f);
    EXPECT_NEAR(columnFoot(start->glow), feet(), 1.5f) << "the start light, in " << GetParam().map;

    if (!GetParam().pad) return;
    auto* pad = dynamic_cast<Teleporter*>(ObjectRegistry::findObjectByName("Teleporter"));
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(pad->lightColumn, nullptr);
    run->player->setObjectPosition(Vec2(pad->getPositionX(), pad->getPositionY() + 20));
    run->player->syncPosition();
    ASSERT_TRUE(stepUntil([&] { return run->player->body->grounded; }, 120));
    step(2);
    EXPECT_NEAR(columnFoot(pad->lightColumn), feet(), 1.5f) << "the pad's light, in " << GetParam().map;
}

INSTANTIATE_TEST_SUITE_P(Zones, LightColumnRunTest,
                         ::testing::Values(Zone{"forest", true}, Zone{"swamp", true}, Zone{"snow", true},
                                           Zone{"volcano", true}, Zone{"snowcave", false},
                                           // a platform's end touches the side of the start's column
                                           Zone{"catacombs", false}),
                         [](const ::testing::TestParamInfo<Zone>& info) { return std::string(info.param.map); });

// Zones whose respawn point is their start point, which leads back to the library.
class StartLightAfterAFallRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    StartingGame* startPoint() const {
        return dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    }
    TempFolder folder;
};

TEST_P(StartLightAfterAFallRunTest, TheDeathMenusContinueBringsHerBackUnderALitColumn) {
    run = startZone(GetParam());
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->player->body->grounded; }, 900));
    step(4 * 60);
    ASSERT_NE(startPoint(), nullptr);
    ASSERT_NE(startPoint()->glow, nullptr);
    const GLubyte lit = startPoint()->glow->getOpacity();
    ASSERT_EQ(lit, GLubyte(StartingGame::kGlowOpacity)) << "at the zone's start";

    ASSERT_EQ(dieAndContinue(), "");
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 20 * 60));
    ASSERT_EQ(run->map->currentRoom->roomId, run->map->repopRoomId);
    StartingGame* start = startPoint();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->id, run->map->repopObjectId) << "her respawn point is not the start point";
    step(4 * 60);
    ASSERT_NE(start->glow, nullptr);
    EXPECT_EQ(start->glow->getOpacity(), lit) << "the column is dark after the Continue";
    EXPECT_TRUE(start->prompt.isShown());
}

INSTANTIATE_TEST_SUITE_P(Zones, StartLightAfterAFallRunTest, ::testing::Values("eggs", "starroad"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

// --- a light says no more than its rule ----------------------------------------------------------------

namespace {

// A start point or a pad of a built map, read from the map itself: a light added to a map is checked
// without a line here.
struct MapLight {
    std::string map;
    int room = 0;
    int id = 0;
    bool pad = false;
};
void PrintTo(const MapLight& light, std::ostream* os) {
    *os << light.map << " room " << light.room << (light.pad ? " pad " : " start point ") << light.id;
}

std::vector<MapLight> lightsOfTheBuiltMaps() {
    std::vector<MapLight> lights;
    for (const std::string& file : builtMapFiles()) {
        ValueMap data = FileUtils::getInstance()->getValueMapFromFile(file);
        for (auto& [roomKey, roomValue] : data["Rooms"].asValueMap()) {
            if (roomValue.getType() != Value::Type::MAP) continue;
            ValueMap& room = roomValue.asValueMap();
            if (room["Objects"].getType() != Value::Type::MAP) continue;
            for (auto& [objectKey, objectValue] : room["Objects"].asValueMap()) {
                if (objectValue.getType() != Value::Type::MAP) continue;
                ValueMap& object = objectValue.asValueMap();
                const std::string kind = ObjectFactory::choose(object).className;
                if (kind != "StartingGame" && kind != "Teleporter") continue;
                lights.push_back({std::filesystem::path(file).stem().string(), room["RoomID"].asInt(),
                                  object["ID"].asInt(), kind == "Teleporter"});
            }
        }
    }
    std::sort(lights.begin(), lights.end(), [](const MapLight& a, const MapLight& b) {
        return std::tie(a.map, a.room, a.id) < std::tie(b.map, b.room, b.id);
    });
    return lights;
}

// What a light's column draws across the room, over its rays' whole sway, and where its rays end.
struct DrawnBeam {
    float left = INFINITY;
    float right = -INFINITY;
    float foot = INFINITY;
    void take(Sprite* column) {
        const Vec2 at = column->getPosition();
        for (Node* ray : column->getChildren()) {
            // A ray and the strip that carries it on upward.
            Rect drawn = ray->getBoundingBox();
            for (Node* strip : ray->getChildren()) {
                const Rect box = strip->getBoundingBox();
                drawn = drawn.unionWithRect(Rect(drawn.origin + box.origin, box.size));
            }
            left = std::min(left, at.x + drawn.getMinX());
            right = std::max(right, at.x + drawn.getMaxX());
            foot = std::min(foot, at.y + ray->getBoundingBox().getMinY());
        }
    }
};

// A place that answers Up, named.
std::string placeName(const UpPlace* place) {
    const auto* object = dynamic_cast<const GameObject*>(place);
    return object ? object->getName() + " " + std::to_string(object->id) : std::string("nothing");
}

// On the HUD and not faded out.
bool drawnOnHud(Node* node) {
    if (!node || !node->getParent() || node->getOpacity() == 0) return false;
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

class LightAndItsUpAreaRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<MapLight> {
protected:
    // The light's object, its column and its prompt, as the room has built them.
    GameObject* light() const { return ObjectRegistry::findObjectById(GetParam().id); }
    static Sprite* columnOf(GameObject* object) {
        if (auto* start = dynamic_cast<StartingGame*>(object)) return start->glow;
        if (auto* pad = dynamic_cast<Teleporter*>(object)) return pad->lightColumn;
        return nullptr;
    }
    static HoldUpPrompt* promptOf(GameObject* object) {
        if (auto* start = dynamic_cast<StartingGame*>(object)) return &start->prompt;
        if (auto* pad = dynamic_cast<Teleporter*>(object)) return &pad->prompt;
        return nullptr;
    }
    bool inTheRoom() const {
        return run->map && run->map->currentRoom && run->map->getFileName() == GetParam().map + ".plist" &&
               run->map->currentRoom->roomId == GetParam().room;
    }
    // She comes into the light's room the way the game brings her to it: down a start point's own
    // beam; onto a pad by a journey (to the library's pad from a world pad, which links it).
    std::string comeToTheLight() {
        const MapLight& at = GetParam();
        const bool libraryPad = at.pad && at.map + ".plist" == Brambleway::kLibraryMap;
        run = startZone(libraryPad ? kWorldWithAPad : at.map);
        if (!run) return "the run did not start";
        if (!stepUntil([&] { return settled(); }, 40 * 60)) return "she never got control at the start";
        if (libraryPad) {
            auto* from = dynamic_cast<Teleporter*>(ObjectRegistry::findObjectByName("Teleporter"));
            if (!from) return std::string("no pad in ") + kWorldWithAPad;
            standAt(from->getPositionX());
            hold(Key::UpArrow);
            const bool lifted = stepUntil([&] { return !run->player->controllable; }, 2 * 60);
            release(Key::UpArrow);
            if (!lifted) return "the world pad did not take her";
        } else {
            run->goToMap(at.map, at.room, at.id);
        }
        if (!stepUntil([&] { return inTheRoom() && settled() && run->player->body->grounded; }, 40 * 60))
            return "she never stood in control in the light's room";
        return "";
    }
    // One frame of a length out of a round of uneven ones: what the physics does in a frame shows on
    // the screen in that frame, however long it was.
    void unevenStep() {
        static const float kLengths[] = {1.0f / 60, 1.0f / 24, 1.0f / 90, 1.0f / 45, 1.0f / 30, 0.07f};
        director()->mainLoop(kLengths[unevenFrames++ % std::size(kLengths)]);
    }
    // Every prompt of a place other than the one her Up goes to that is drawn now, named.
    std::string otherPromptsDrawn() const {
        const UpPlace* target = run->player->upTarget();
        if (!target) return "";
        std::string drawn;
        for (GameObject* object : GameObject::allObjects) {
            HoldUpPrompt* prompt = promptOf(object);
            if (prompt && dynamic_cast<UpPlace*>(object) != target && drawnOnHud(prompt->node()))
                drawn += " the prompt of " + placeName(dynamic_cast<UpPlace*>(object));
        }
        return drawn;
    }

    // The world whose pad takes her to the library's.
    static constexpr const char* kWorldWithAPad = "forest";
    // How far past the light's Up area she walks, both ways: past a door beside it.
    static constexpr float kWalkBeyond = 64;
    size_t unevenFrames = 0;
};

TEST_P(LightAndItsUpAreaRunTest, ItsBeamIsDrawnOnlyWhereUpAnswersItAndItsPromptOnlyWhileUpGoesToIt) {
    ASSERT_EQ(comeToTheLight(), "");
    GameObject* object = light();
    ASSERT_NE(object, nullptr);
    auto* place = dynamic_cast<UpPlace*>(object);
    ASSERT_NE(place, nullptr);
    Sprite* column = columnOf(object);
    ASSERT_NE(column, nullptr);
    PlayerObject* her = run->player;
    const Vec2 landed = her->getPosition();

    // The beam over its rays' whole sway (the slowest sways 4 s each way), with her standing in it.
    DrawnBeam beam;
    int litFrames = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        step();
        beam.take(column);
        if (column->getOpacity() > 0) ++litFrames;
    }
    ASSERT_TRUE(settled());
    const bool answers = place->upArea() && place->answersUpNow();
    if (!answers) {
        // A light that takes her nowhere is dark once she is down.
        EXPECT_EQ(column->getOpacity(), 0) << "its beam is drawn, and Up answers nothing there";
        return;
    }
    ASSERT_GT(litFrames, 0) << "its beam was never drawn";

    // Wherever her body stands inside the beam, her Up answers the light.
    const Rect body = her->collider->getRect();
    const float half = body.size.width / 2;
    ASSERT_LE(body.size.width, beam.right - beam.left) << "the beam is narrower than she is";
    int inside = 0;
    std::string outside;
    for (float x = std::ceil(beam.left + half); x <= beam.right - half; x += 1) {
        standAt(x);
        ASSERT_TRUE(inTheRoom() && !run->mapTransition) << "at x " << x << " a way took her out of the room";
        const Rect now = her->collider->getRect();
        if (now.getMinX() < beam.left || now.getMaxX() > beam.right || now.getMinY() < beam.foot - 0.5f)
            continue;
        ++inside;
        if (!her->upAnswers(place))
            outside += " " + std::to_string(int(now.getMinX())) + ".." + std::to_string(int(now.getMaxX()));
    }
    EXPECT_GT(inside, 0) << "she never stood inside the beam";
    const Rect area = place->upArea()->getRect();
    EXPECT_EQ(outside, "") << "her body stands in the beam drawn over x " << beam.left << ".." << beam.right
                           << ", outside its Up area over x " << area.getMinX() << ".." << area.getMaxX()
                           << ", at x";

    // Walked out of it either way, on frames of uneven length: while her Up goes to another place (a
    // door, a chest), no prompt of another place is on the screen, not even fading out.
    for (int key : {Key::RightArrow, Key::LeftArrow}) {
        const int way = key == Key::RightArrow ? 1 : -1;
        standAt(landed.x);
        ASSERT_TRUE(
            stepUntil([&] { return drawnOnHud(promptOf(object)->node()) || her->upTarget() != place; }, 60))
            << "in the middle of its beam neither its prompt nor another place's Up";
        const float end = way > 0 ? area.getMaxX() + kWalkBeyond : area.getMinX() - kWalkBeyond;
        hold(key);
        float last = her->getPositionX();
        int still = 0;
        for (int frame = 0; frame < 20 * 60 && (end - her->getPositionX()) * way > 0 && still < 30; ++frame) {
            unevenStep();
            if (!inTheRoom() || run->mapTransition) break;
            const std::string drawn = otherPromptsDrawn();
            EXPECT_EQ(drawn, "") << "walking " << (way > 0 ? "right" : "left") << ", at x "
                                 << her->getPositionX() << " her Up goes to " << placeName(her->upTarget());
            if (!drawn.empty()) break;
            still = std::fabs(her->getPositionX() - last) < 0.01f ? still + 1 : 0;
            last = her->getPositionX();
        }
        release(key);
        step();
        if (!inTheRoom() || run->mapTransition) break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLightOfEveryMap, LightAndItsUpAreaRunTest,
                         ::testing::ValuesIn(lightsOfTheBuiltMaps()),
                         [](const ::testing::TestParamInfo<MapLight>& info) {
                             return info.param.map + "_room" + std::to_string(info.param.room) +
                                    (info.param.pad ? "_pad" : "_start") + std::to_string(info.param.id);
                         });

} // namespace
