// B5: the verified save of a progress state of a long run (every map's rooms, the heroine, the
// inventory), beside the plain safe write of the same bytes: write, fsync, rename, in the same
// folder in the same run.
// Goal: at most 2.5x the plain write.
#include "BenchRow.h"

#include "core/SaveSlots.h"

#include "cocos2d.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

USING_NS_CC;

namespace {

ValueMap longRunState() {
    ValueMap state;
    ValueMap player{{"Life", Value(12)}, {"MaxLife", Value(12)}, {"Marbles", Value(734)}};
    state["Player"] = Value(player);
    state["Entry"] = Value(ValueMap{{"EntryMap", Value("forest")}, {"EntryRoom", Value(2)}, {"EntryObject", Value(7)}});
    for (int m = 0; m < 20; ++m) {
        ValueMap map;
        for (int r = 0; r < 12; ++r) {
            ValueMap room;
            for (int o = 0; o < 16; ++o) room["Object_" + std::to_string(o)] = Value(o % 3 == 0);
            room["Visited"] = Value(true);
            map["Room_" + std::to_string(r)] = Value(room);
        }
        state["Map_" + std::to_string(m) + ".plist"] = Value(map);
    }
    return state;
}

// The plain safe write: the bytes to a temporary file, flushed to the disk, renamed over the target.
bool plainSafeWrite(const std::string& path, const Data& bytes) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.getBytes(), static_cast<size_t>(bytes.getSize())) == bytes.getSize();
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return written && synced && std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace

int main() {
    char folderPattern[] = "/tmp/bw-bench-XXXXXX";
    const char* folder = ::mkdtemp(folderPattern);
    if (!folder) return 1;
    FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
    const ValueMap state = longRunState();
    if (!writeSaveSlotVerified(0, state)) {
        std::fprintf(stderr, "the verified save failed in %s\n", folder);
        return 1;
    }
    const Data bytes = readFileData(saveSlotPath(0));
    const std::string plainPath = std::string(folder) + "/plain.bin";

    std::vector<double> ours, plain;
    for (int i = 0; i < 30; ++i) {
        auto start = std::chrono::steady_clock::now();
        writeSaveSlotVerified(0, state);
        ours.push_back(bench::secondsSince(start));
        start = std::chrono::steady_clock::now();
        plainSafeWrite(plainPath, bytes);
        plain.push_back(bench::secondsSince(start));
    }
    char what[96];
    std::snprintf(what, sizeof what, "verified save of a %zd-byte slot", bytes.getSize());
    bench::printRow("B5", what, bench::median(ours) * 1e3, bench::median(plain) * 1e3, "ms", "ratio<=2.5");

    for (const std::string& name : {saveSlotPath(0), saveSlotTempPath(0), plainPath}) std::remove(name.c_str());
    ::rmdir(folder);
    return 0;
}
