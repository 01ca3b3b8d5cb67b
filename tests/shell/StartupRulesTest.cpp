// Start-up rules: the window size for a monitor, the first scene for a command line, the
// language tables.
#include "shell/AppDelegate.h"
#include "core/GameWindow.h"
#include "core/LanguageCodes.h"

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

// Checks start-up decisions as plain functions of their input, without opening a window or
// starting the game. Two tests walk a table of inputs and expected results, and the last compares
// the language arrays entry by entry.
USING_NS_CC;

namespace {

// The design size is 480 x 270, and the smaller of the two whole factors wins. For 1366 x 768 the
// width holds 2.8 and the height 2.8 design sizes, so the factor is 2 and the window 960 x 540. A
// factor below 1 is raised to 1.
TEST(StartupRulesTest, WindowIsTheLargestWholeMultipleThatFitsTheMonitor) {
    struct Case {
        Size monitor;
        Size window;
    };
    const std::vector<Case> cases = {
        {{1920, 1080}, {1440, 810}},
        {{1440, 810}, {1440, 810}},
        {{1366, 768}, {960, 540}},
        {{1280, 720}, {960, 540}},
        {{960, 540}, {960, 540}},
        {{800, 600}, {480, 270}},
        // The width allows 960 x 540, the height takes it down.
        {{1000, 500}, {480, 270}},
        // Smaller than the design size: never below it.
        {{400, 300}, {480, 270}},
        {{0, 0}, {480, 270}},
    };
    for (const Case& c : cases) {
        const Size window = windowSizeForMonitor(c.monitor);
        EXPECT_EQ(window.width, c.window.width) << c.monitor.width << " x " << c.monitor.height;
        EXPECT_EQ(window.height, c.window.height) << c.monitor.width << " x " << c.monitor.height;
    }
}

// The joined arguments are compared as one string, so case, a trailing space or an extra argument,
// even an empty one, makes the line match no option and the normal start is chosen.
TEST(StartupRulesTest, OnlyTheExactWholeLineSelectsAnOption) {
    struct Case {
        std::vector<const char*> argv;
        FirstScene scene;
    };
    const std::vector<Case> cases = {
        {{"brambleway2", "-test"}, FirstScene::LevelSelection},
        {{"brambleway2", "-fs"}, FirstScene::FakeStartUp},
        // The relaunch's own form: an odd program name, then the option.
        {{"", "-fs"}, FirstScene::FakeStartUp},
        {{"brambleway2"}, FirstScene::StartUp},
        {{"brambleway2", "-FS"}, FirstScene::StartUp},
        {{"brambleway2", "-fs "}, FirstScene::StartUp},
        {{"brambleway2", "-test", "-fs"}, FirstScene::StartUp},
        {{"brambleway2", "", "-fs"}, FirstScene::StartUp},
    };
    for (const Case& c : cases) {
        const std::string line = platform::joinCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(AppDelegate::chooseFirstScene(line), c.scene) << '"' << line << '"';
    }
}

// The two arrays are parallel: the same index must mean the same language in both, since one index
// picks the code and the text file.
TEST(StartupRulesTest, LanguageTablesAgreeAndNameTheTextFiles) {
    for (int i = 0; i < kLanguageCount; ++i) {
        std::string lower = languageCodes[i];
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(lower, languageFileCodes[i]);
    }
    EXPECT_EQ("textes-" + languageFileCodes[0] + ".plist", "textes-en.plist");
    EXPECT_EQ("textes-" + languageFileCodes[13] + ".plist", "textes-ru.plist");
    EXPECT_EQ("textes-" + languageFileCodes[16] + ".plist", "textes-jp.plist");
    EXPECT_EQ(languageCodes[kFirstTrueTypeLanguage], "PO");
}

} // namespace
