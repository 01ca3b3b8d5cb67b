// A writer process killed at random moments, over and over: each file the player owns is then the
// last complete version or the one before it, never empty, cut or plain, and the temporary files
// such kills leave are cleared at the next start.
#include "ShellFolders.h"

#include "SteamStore.h"
#include "shell/Brambleway.h"
#include "core/SaveSlots.h"
#include "core/Settings.h"

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

USING_NS_CC;

namespace {

constexpr int kKillsPerWriter = 100;

// A few kilobytes, so a kill often lands in the middle of a write.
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
    std::function<void(int)> write; // writes generation g
    std::function<int()> read;      // the generation on disk; -1 when missing or damaged
};

class CrashConsistencyTest : public ShellFolders {
protected:
    void TearDown() override {
        if (Brambleway::current) Brambleway::current->release();
        Brambleway::current = nullptr;
        gameSettings.clear();
        SteamStore::getInstance()->reset();
        ShellFolders::TearDown();
    }

    // Kills a child writing generation after generation at random moments; every time, the file
    // holds a complete generation no older than the last one seen.
    void killRepeatedly(const Writer& writer, std::mt19937& random) {
        SCOPED_TRACE(writer.name);
        writer.write(0);
        int last = writer.read();
        ASSERT_EQ(last, 0);
        std::uniform_int_distribution<int> delayUs(0, 4000);
        int advanced = 0;
        for (int kill = 0; kill < kKillsPerWriter; ++kill) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int g = last + 1;; ++g)
                    writer.write(g);
            }
            ::usleep(static_cast<useconds_t>(delayUs(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            const int now = writer.read();
            ASSERT_GE(now, last) << "after kill " << kill << " the file is damaged or older";
            if (now > last) ++advanced;
            last = now;
        }
        // The writer got through between kills, so the kills did land during writes.
        EXPECT_GT(advanced, 0);
    }
};

TEST_F(CrashConsistencyTest, KilledWritersLeaveTheOldOrTheNewFileWhole) {
    std::mt19937 random(20261214);
    SteamStore* store = SteamStore::getInstance();
    const std::vector<Writer> writers = {
        {"save slot, straight write", [](int g) { writeSaveSlot(0, generation(g), false); },
         [] { return genOf(loadSaveSlot(0)); }},
        {"save slot, verified write",
         [](int g) {
             if (!Brambleway::current) Brambleway::current = new Brambleway();
             writeSaveSlot(1, generation(g), true);
         },
         [] { return genOf(loadSaveSlot(1)); }},
        {"settings",
         [](int g) {
             gameSettings = generation(g);
             saveConfigs();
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
             store->StoreStats();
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
