// A writer process killed at random moments, over and over: each file the player owns is then the
// last complete version or the one after it, never empty, cut or plain, and the temporary files
// such kills leave are cleared at the next start. The child reports each completed write through a
// pipe and the kills are spread over the time one write takes in that child, so the check holds on
// a loaded machine and under the sanitizers as on an idle one.
#include "ShellFolders.h"

#include "SteamStore.h"
#include "shell/Brambleway.h"
#include "core/SaveSlots.h"
#include "core/Settings.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

USING_NS_CC;

namespace {

constexpr int kKillsPerWriter = 50;

// A few kilobytes, so a write takes a while and a kill often lands in its middle.
ValueMap generation(int g) {
    ValueMap state;
    state["Gen"] = Value(g);
    for (int i = 0; i < 64; ++i)
        state["Padding" + std::to_string(i)] = Value(std::string(48, char('a' + (g + i) % 26)));
    return state;
}

int genOf(const ValueMap& state) {
    auto found = state.find("Gen");
    return found == state.end() ? -1 : found->second.asInt();
}

struct Writer {
    const char* name;
    std::function<bool(int)> write; // writes generation g; false when the write failed
    std::function<int()> read;      // the generation on disk; -1 when missing or damaged
};

// Reads one whole generation number from the child's pipe; false at its end.
bool readReport(int fd, int& generation) {
    size_t got = 0;
    char* into = reinterpret_cast<char*>(&generation);
    while (got < sizeof generation) {
        const ssize_t n = ::read(fd, into + got, sizeof generation - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// The child: writes generation after generation and reports each one once it is complete. It never
// returns; it is killed, or leaves at once when a write fails (the parent then sees the pipe end).
[[noreturn]] void writeForever(const Writer& writer, int first, int reportFd) {
    for (int g = first;; ++g) {
        if (!writer.write(g)) ::_exit(1);
        if (::write(reportFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) ::_exit(1);
    }
}

class CrashConsistencyTest : public ShellFolders {
protected:
    void TearDown() override {
        if (Brambleway::current) Brambleway::current->release();
        Brambleway::current = nullptr;
        gameSettings.clear();
        SteamStore::getInstance()->reset();
        ShellFolders::TearDown();
    }

    // Kills a child writing generation after generation. Each time the parent waits for the child's
    // first completed write, which took from the fork to its report, and kills after a random part
    // of that time, so the kill falls inside the next write whatever the machine's speed. The file
    // then holds the last reported generation or the one being written, whole.
    void killRepeatedly(const Writer& writer, std::mt19937& random) {
        SCOPED_TRACE(writer.name);
        ASSERT_TRUE(writer.write(0));
        int last = writer.read();
        ASSERT_EQ(last, 0);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        for (int kill = 0; kill < kKillsPerWriter; ++kill) {
            int pipeFds[2];
            ASSERT_EQ(::pipe(pipeFds), 0);
            const auto forkedAt = std::chrono::steady_clock::now();
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(pipeFds[0]);
                writeForever(writer, last + 1, pipeFds[1]);
            }
            ::close(pipeFds[1]);

            int reported = 0;
            const bool going = readReport(pipeFds[0], reported);
            const auto oneWrite = std::chrono::steady_clock::now() - forkedAt;
            if (going) std::this_thread::sleep_for(oneWrite * share(random));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            for (int more = 0; readReport(pipeFds[0], more);)
                reported = more;
            ::close(pipeFds[0]);
            ASSERT_TRUE(going) << "the writer stopped before kill " << kill << " (status " << status << ")";

            const int now = writer.read();
            // A reported write is on disk; the only newer file can be the write the kill cut short.
            ASSERT_GE(now, reported) << "after kill " << kill << " the file is damaged or older";
            ASSERT_LE(now, reported + 1) << "after kill " << kill;
            last = now;
        }
    }
};

TEST_F(CrashConsistencyTest, KilledWritersLeaveTheOldOrTheNewFileWhole) {
    std::mt19937 random(20261214);
    SteamStore* store = SteamStore::getInstance();
    const std::vector<Writer> writers = {
        {"save slot, straight write", [](int g) { return writeSaveSlot(0, generation(g), false); },
         [] { return genOf(loadSaveSlot(0)); }},
        {"save slot, verified write",
         [](int g) {
             if (!Brambleway::current) Brambleway::current = new Brambleway();
             return writeSaveSlot(1, generation(g), true);
         },
         [] { return genOf(loadSaveSlot(1)); }},
        {"settings",
         [](int g) {
             gameSettings = generation(g);
             return saveConfigs();
         },
         [] {
             return genOf(FileUtils::getInstance()->getValueMapFromFile(
                 FileUtils::getInstance()->getWritablePath() + kSettingsFileName));
         }},
        {"store file",
         [store](int g) {
             store->reset();
             store->start();
             store->RequestCurrentStats();
             store->SetStat("Gen", g);
             return store->StoreStats();
         },
         [] {
             ValueMap data = FileUtils::getInstance()->getValueMapFromFile(FileUtils::getInstance()->getWritablePath() +
                                                                          SteamStore::kFileName);
             return genOf(data["Stats"].asValueMap());
         }},
    };
    for (const Writer& writer : writers)
        killRepeatedly(writer, random);

    // Whatever temporary files the kills left go at the next start; the player's files stay.
    writeText(writable + "savedStates2.tmp", "cut");
    FileUtils::getInstance()->removeStaleTempFiles();
    for (const auto& entry : std::filesystem::directory_iterator(writable))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    for (const Writer& writer : writers)
        EXPECT_GE(writer.read(), 0) << writer.name;
}

} // namespace
