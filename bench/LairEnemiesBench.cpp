// B9b: the glass palace of the demo tree in a running game with 100 enemies awake at once (the
// kinds of `kinds` in turn, from gargoyles and fire snakes to knights and wizards, made by the room
// factory's class table from map dictionaries), stepped headless through the director: the time of one
// frame. Run from the folder that holds the Resources tree. Another kind joins the mix as one more
// line of `kinds` (its class name, its map name and the height its feet stand at on the floor).
// Goal: at most 2 ms a frame.
#include "BenchRow.h"

#include "actors/GameObject.h"
#include "physics/PhysicEngine.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"

#include "cocos2d.h"

#include <cstdio>
#include <string>

USING_NS_CC;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

Brambleway* startRun() {
    Director* director = Director::getInstance();
    director->runWithScene(Game::createScene("icepalace"));
    for (int i = 0; i < 2000; ++i) {
        director->mainLoop(kFrame);
        Brambleway* run = Brambleway::current;
        if (run && run->map && run->map->currentRoom) {
            director->runFrames(5, kFrame);
            return run;
        }
    }
    return nullptr;
}

// The enemies the map does not place itself, up to 100: walkers and leapers on the hall's floor
// either side of the lava channel (x 288..432), snakes in the channel.
int addEnemies(Brambleway* run, int count) {
    const struct {
        const char* className;
        const char* editorName;
        float y;
        bool inChannel;
    } kinds[] = {{"Gargole", "gargoles", 156, false},
                 {"FieldFrogg", "fieldfrogus", 148, false},
                 {"Fishkid", "fishkid", 150, false},
                 {"FireSnake", "firesnake", 68, true},
                 // the cave's: walkers on the floor, the fish and the water snake in the channel, a light
                 // head over the floor (no surface on its side: it turns on the spot, probing each frame)
                 {"Spider", "spider", 144, false},
                 {"Wizard", "wizard1", 156, false},
                 {"WizardFire", "wizard2", 156, false},
                 {"IceTower", "icetower", 174, false},
                 {"LightHead", "lighthead", 138, false},
                 {"SmallFish", "smallfish", 100, true},
                 {"WaterSnake", "watersnake", 68, true},
                 // the lair's knights, lizards and blobs
                 {"Knight", "knight1", 156, false},
                 {"KnightFire", "knight2", 156, false},
                 {"Lizard", "lizard1", 156, false},
                 {"LizardFire", "lizard2", 156, false},
                 {"RedKnight", "redknight", 168, false},
                 {"IceBlob", "iceblob", 144, false},
                 {"SmallBlob", "goldenblob", 144, false}};
    const int kindCount = static_cast<int>(sizeof kinds / sizeof kinds[0]);
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const auto& kind = kinds[i % kindCount];
        auto maker = ObjectFactory::creators().find(kind.className);
        if (maker == ObjectFactory::creators().end()) continue;
        const int slot = i / kindCount;
        const int x = kind.inChannel ? 300 + (slot * 11) % 120 : (slot % 2 ? 30 + (slot * 9) % 240 : 450 + (slot * 9) % 240);
        char position[64];
        std::snprintf(position, sizeof position, "{%d,%g}", x, kind.y);
        ValueMap data{{"Position", Value(std::string(position))}, {"EditorName", Value(kind.editorName)},
                      {"ID", Value(5000 + i)}, {"ZDepth", Value(4)}, {"FlipX", Value(i % 2 == 0)}};
        if (GameObject* enemy = maker->second(data, run->map->currentRoom->lighting)) {
            enemy->syncPosition();
            ++made;
        }
    }
    return made;
}

} // namespace

int main() {
    FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    PhysicEngine::getInstance()->init();
    Brambleway* run = startRun();
    if (!run) {
        std::fprintf(stderr, "the run never entered its first map (no Resources here?)\n");
        return 1;
    }
    // The palace places five of them itself.
    const int wanted = 100 - 5;
    if (addEnemies(run, wanted) != wanted) {
        std::fprintf(stderr, "the class table made fewer enemies than asked\n");
        return 1;
    }
    Director* director = Director::getInstance();
    director->runFrames(60, kFrame); // settled on the floor, plans under way
    std::vector<double> frames;
    for (int i = 0; i < 1200; ++i) {
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(kFrame);
        frames.push_back(bench::secondsSince(start));
    }
    bench::printRow("B9b", "frame with 100 palace enemies awake", bench::median(frames) * 1e3, 0, "ms", "max<=2");
    return 0;
}
