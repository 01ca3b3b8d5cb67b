// B4b: a whole map change in a running game (the map dropped with its rooms, objects and
// backdrop, the next one read, its sheets loaded and its first room entered), on the largest demo
// map and on a generated map of about 1 MB, beside tinyxml2's bare parse of the same file's bytes
// in the same run. Run from the folder that holds the Resources tree.
// Goal: at most 3x the bare parse.
#include "BenchRow.h"

#include "physics/PhysicEngine.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "world/GameMap.h"

#include "cocos2d.h"
#include "platform/PropertyList.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

USING_NS_CC;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The forest map grown to about 1 MB by copies of its rooms under new numbers. Grown and measured in
// memory and written once, without the syncs of the game's own writer: a bench that waits on the
// disk measures whatever else writes at the time.
std::string writeLargeMap(const std::string& folder) {
    ValueMap map = FileUtils::getInstance()->getValueMapFromFile("forest.plist");
    ValueMap& rooms = map["Rooms"].asValueMap();
    const ValueMap original = rooms;
    int next = static_cast<int>(original.size());
    std::string text;
    while (text.size() < (1u << 20)) {
        for (const auto& room : original) {
            ValueMap copy = room.second.asValueMap();
            copy["RoomID"] = Value(next);
            rooms["Room_" + std::to_string(next)] = Value(copy);
            ++next;
        }
        PropertyList::write(map, text);
    }
    const std::string name = "generated1mb.plist";
    std::ofstream out(folder + name, std::ios::binary);
    out << text;
    return out ? name : std::string();
}

Brambleway* startRun() {
    Director* director = Director::getInstance();
    director->runWithScene(Game::createScene("forest"));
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

double mapChangeSeconds(Brambleway* run, const std::string& file) {
    const auto start = std::chrono::steady_clock::now();
    run->unloadMap();
    run->loadMap(file);
    if (run->map) run->map->enterRoom(0); // every map here starts in its room 0
    AutoreleasePool::getInstance()->clear(); // the old map goes here
    return bench::secondsSince(start);
}

double bareParseSeconds(const std::string& file) {
    const Data bytes = FileUtils::getInstance()->getDataFromFile(file);
    const auto start = std::chrono::steady_clock::now();
    tinyxml2::XMLDocument doc;
    doc.Parse(reinterpret_cast<const char*>(bytes.getBytes()), static_cast<size_t>(bytes.getSize()));
    if (!doc.RootElement()) std::fprintf(stderr, "%s does not parse\n", file.c_str());
    return bench::secondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    // `map_change_bench --loop FILE N`: only N changes to FILE, for a profiler to watch.
    const bool loop = argc == 4 && std::string(argv[1]) == "--loop";
    char folderPattern[] = "/tmp/bw-bench-XXXXXX";
    const char* folder = ::mkdtemp(folderPattern);
    if (!folder) return 1;
    FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
    PhysicEngine::getInstance()->init();
    const std::string large = writeLargeMap(std::string(folder) + "/");
    if (large.empty()) {
        std::fprintf(stderr, "cannot write the generated map in %s\n", folder);
        return 1;
    }
    FileUtils::getInstance()->addSearchPath(folder);

    Brambleway* run = startRun();
    if (!run) {
        std::fprintf(stderr, "the run never entered its first map (no Resources here?)\n");
        return 1;
    }
    const struct {
        std::string file;
        const char* what;
        int rounds;
    } maps[] = {{"forest.plist", "map change, largest demo map (forest)", 15},
                {large, "map change, generated 1 MB map", 5}};
    if (loop) {
        const std::string file = std::string(argv[2]) == "large" ? large : std::string(argv[2]);
        double total = 0;
        const int rounds = std::atoi(argv[3]);
        for (int i = 0; i < rounds; ++i) {
            total += mapChangeSeconds(run, file);
            Director::getInstance()->mainLoop(kFrame);
        }
        std::printf("%d changes to %s: %.3f ms each\n", rounds, file.c_str(), total / rounds * 1e3);
    }
    for (const auto& m : maps) {
        if (loop) break;
        std::vector<double> ours, parse;
        for (int i = 0; i < m.rounds; ++i) {
            ours.push_back(mapChangeSeconds(run, m.file));
            parse.push_back(bareParseSeconds(m.file));
            Director::getInstance()->mainLoop(kFrame);
        }
        bench::printRow("B4b", m.what, bench::median(ours) * 1e3, bench::median(parse) * 1e3, "ms", "ratio<=3");
    }
    std::remove((std::string(folder) + "/" + large).c_str());
    ::rmdir(folder);
    return 0;
}
