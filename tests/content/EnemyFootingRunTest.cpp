// Every enemy of a built map that stands, sits or walks on the ground draws its feet on that ground:
// built by the factory in its room through the run, let fall until it rests, each frame of its
// standing and walking pictures ends within a design pixel of the ground under its body. The cases
// are read from the built maps, so an enemy added to a map is checked without a line here: the maps
// with an enemy that stands, each naming those enemies, every one of which must have had its frames
// set against its ground.
#include "MapCheck.h"
#include "gamerun/EnemyRoomsRun.h"

#include "actors/Ennemi.h"
#include "actors/NeoEnnemi.h"
#include "enemies/DeathFlower.h"
#include "enemies/MagmaFlower.h"
#include "enemies/RedMouth.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"
#include "world/ObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// Whether an enemy stands on the ground by its kind. What falls (a body under gravity) comes to rest
// on it. The rooted plants have no body because they never move: the map sets them down on the
// ground, and only their kind says so. What flies, swims, hangs or crawls on walls and ceilings has
// a body without gravity or none, and is no plant.
bool standsOnGround(GameObject* object) {
    if (!dynamic_cast<Ennemi*>(object) && !dynamic_cast<NeoEnnemi*>(object)) return false;
    if (object->body) return object->body->gravity;
    return dynamic_cast<RedMouth*>(object) || dynamic_cast<MagmaFlower*>(object) ||
           dynamic_cast<DeathFlower*>(object);
}

// At rest: a rooted plant always; what falls once its body is on the ground and no longer moves up
// or down.
bool atRest(GameObject* object) {
    return !object->body || (object->body->grounded && std::fabs(object->body->velocity.y) < 0.01f);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The pictures it shows standing and walking: its animations named so, or its one animation.
std::vector<std::pair<std::string, Animation*>> standingPictures(GameObject* object) {
    std::vector<std::pair<std::string, Animation*>> pictures;
    for (const auto& [name, animation] : object->animations)
        if (animation && (endsWith(name, "stand") || endsWith(name, "walk"))) pictures.emplace_back(name, animation);
    if (pictures.empty() && object->animations.size() == 1 && object->animations.begin()->second)
        pictures.emplace_back(*object->animations.begin());
    return pictures;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 10) / 10);
    return text;
}

// How each frame of its standing and walking pictures meets the ground under its body, as drawn
// where it is now: one line for each picture with a frame off the ground by more than a pixel,
// naming the frame that is off the most. Empty when every frame stands. `compared` counts the
// frames drawn with a foot over found ground.
std::string footingFaults(GameObject* object, const std::vector<GameObject*>& roomObjects, int& compared) {
    Sprite* sprite = object->sprite;
    if (!sprite) return "";
    const std::string who = "object " + std::to_string(object->id) + " " + object->getName();
    SpriteFrame* shown = sprite->getSpriteFrame();
    if (shown) shown->retain();
    std::string faults;
    for (const auto& [name, animation] : standingPictures(object)) {
        float worst = 0, worstFoot = 0, worstGround = 0;
        int worstFrame = -1;
        bool groundless = false;
        const auto& frames = animation->getFrames();
        for (ssize_t i = 0; i < frames.size(); ++i) {
            sprite->setSpriteFrame(frames.at(i)->getSpriteFrame());
            const mapcheck::DrawnFoot foot = mapcheck::drawnFootOf(sprite);
            if (!foot.found) continue;
            // The ground under its body: the solid its collider rests on; a plant's, under its foot.
            float ground = 0;
            bool found = false;
            if (object->body && object->collider) {
                const Rect body = object->collider->getRect();
                found = mapcheck::groundTopUnder(roomObjects, body.getMinX(), body.getMaxX(), body.getMinY(), ground);
            } else {
                found = mapcheck::groundTopUnder(roomObjects, foot.left, foot.right, foot.y, ground);
            }
            if (!found) {
                groundless = true;
                continue;
            }
            ++compared;
            if (std::fabs(foot.y - ground) > std::fabs(worst)) {
                worst = foot.y - ground;
                worstFoot = foot.y;
                worstGround = ground;
                worstFrame = int(i);
            }
        }
        if (groundless)
            faults += who + ": " + name + " finds no ground under it\n";
        else if (std::fabs(worst) > 1)
            faults += who + ": " + name + " frame " + std::to_string(worstFrame) + " (its foot at y " +
                      number(worstFoot) + ") " + (worst > 0 ? "stands in the air" : "sinks into the ground") +
                      ": the ground under it is at y " + number(worstGround) + "\n";
    }
    if (shown) {
        sprite->setSpriteFrame(shown);
        shown->release();
    }
    return faults;
}

class EnemyFootingRunTest : public EnemyRoomsRunTest {
protected:
    // The faults of the current room's enemies that stand (of those with the given ids, or all),
    // each read in the first frame it rests after landing, through the run's own frames. The room
    // holds still what lies out of view, so the camera is turned to each in turn, as her walk would.
    // `compared` gets the ids of those whose frames were set against their ground.
    std::string roomFootingFaults(const std::set<int>& ids, std::set<int>& compared) {
        const GameRoom* room = run->map->currentRoom;
        std::vector<GameObject*> standing;
        for (GameObject* object : room->objects)
            if (!object->destroyed && (ids.empty() || ids.count(object->id)) && standsOnGround(object))
                standing.push_back(object);
        Camera2D* camera = Camera2D::current;
        std::string faults;
        for (GameObject* object : standing) {
            if (camera) {
                camera->setTarget(object);
                camera->setPosition(object->getPositionX(), object->getPositionY());
            }
            // Seen and moving again: a body the room holds still is not at rest.
            const bool rested = stepUntil(
                [&] { return object->destroyed || (atRest(object) && (!object->body || object->body->active)); },
                kRestFrames);
            if (object->destroyed) continue;
            if (rested) {
                int frames = 0;
                faults += footingFaults(object, room->objects, frames);
                if (frames > 0) compared.insert(object->id);
            } else
                faults += "object " + std::to_string(object->id) + " " + object->getName() +
                          ": never comes to rest on the ground\n";
        }
        if (camera) camera->setTarget(run->player);
        return faults;
    }
    // What falls has landed well within four seconds of its room's entry.
    static constexpr int kRestFrames = 4 * 60;
};

TEST_P(EnemyFootingRunTest, EveryEnemyThatStandsDrawsItsFeetOnItsGround) {
    const MapEnemies& param = GetParam();
    std::string faults;
    ASSERT_NO_FATAL_FAILURE(visitEnemyRooms(param, [&] {
        const GameRoom* room = run->map->currentRoom;
        std::set<int> ids, compared;
        for (const auto& [id, west] : param.rooms.at(room->roomId))
            ids.insert(id);
        std::string found = roomFootingFaults(ids, compared);
        std::printf("%s room %d: frames of %zu of %zu standing enemies set against their ground\n", param.map.c_str(),
                    room->roomId, compared.size(), ids.size());
        // Each enemy named stood and had its frames set against its ground.
        for (int id : ids) {
            if (compared.count(id)) continue;
            const auto at = std::find_if(room->objects.begin(), room->objects.end(),
                                         [id](const GameObject* o) { return o->id == id; });
            found += "object " + std::to_string(id) + ": " +
                     (at == room->objects.end() ? "not made"
                      : (*at)->destroyed        ? "gone before it came to rest"
                      : !standsOnGround(*at)    ? "does not stand in the run"
                                                : "no frame of it drawn over its ground") +
                     "\n";
        }
        if (!found.empty()) faults += "room " + std::to_string(room->roomId) + ":\n" + found;
    }));
    EXPECT_EQ(faults, "");
}

// The maps with an enemy that stands, naming only those.
INSTANTIATE_TEST_SUITE_P(BuiltMaps, EnemyFootingRunTest, ::testing::ValuesIn(enemiesOfTheMaps(standsOnGround)),
                         [](const ::testing::TestParamInfo<MapEnemies>& info) { return info.param.map; });

// The rule sees a picture drawn off the ground: in the house's first room, three crabs built by the
// factory fall to the floor, one drawn 5 px over where its code draws it, one 5 px under; a bat
// flies and is left out.
class EnemyFootingFixtureTest : public EnemyFootingRunTest {};

TEST_F(EnemyFootingFixtureTest, AFloatingAndASunkenEnemyAreFound) {
    run = startZone("maison");
    ASSERT_NE(run, nullptr);
    GameRoom* room = run->map->currentRoom;
    auto build = [&](const char* editor, int id, float x, float y) {
        ValueMap data;
        data["Type"] = "Ennemi";
        data["EditorName"] = editor;
        data["ID"] = id;
        data["Position"] = "{" + std::to_string(int(x)) + "," + std::to_string(int(y)) + "}";
        GameObject* object = ObjectFactory::buildObject(room, data);
        EXPECT_NE(object, nullptr) << editor;
        return object;
    };
    GameObject* clean = build("crobz", 901, 120, 80);
    GameObject* floating = build("crobz", 902, 170, 80);
    GameObject* sunken = build("crobz", 903, 220, 80);
    build("bat", 904, 270, 120);
    ASSERT_TRUE(clean && floating && sunken);
    floating->setSpriteOffset(floating->spriteOffset.x, floating->spriteOffset.y + 5);
    sunken->setSpriteOffset(sunken->spriteOffset.x, sunken->spriteOffset.y - 5);
    std::set<int> compared;
    EXPECT_EQ(roomFootingFaults({901, 902, 903, 904}, compared),
              "object 902 Crobz: crobz_stand frame 0 (its foot at y 53) stands in the air: the ground under it is at y 48\n"
              "object 902 Crobz: crobz_walk frame 0 (its foot at y 53) stands in the air: the ground under it is at y 48\n"
              "object 903 Crobz: crobz_stand frame 0 (its foot at y 43) sinks into the ground: the ground under it is at y 48\n"
              "object 903 Crobz: crobz_walk frame 0 (its foot at y 43) sinks into the ground: the ground under it is at y 48\n");
    EXPECT_EQ(compared, (std::set<int>{901, 902, 903}));
}

} // namespace
