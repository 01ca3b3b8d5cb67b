// The keys every menu reads alike, through the game's own menus: Return answers Ok and Escape
// backs out, on the title's quit box, the slot screen and its question, the settings, the pause
// menu's question and the death menu, while the keys a menu gives a meaning of its own keep it
// (Escape on the death menu's list has nowhere to lead and does nothing).
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "shell/StartUp.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/DeathMenu.h"
#include "ui/MenuPause.h"
#include "ui/Options.h"
#include "ui/SlotSelection.h"
#include "ui/SoundSettings.h"
#include "ui/StartMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

USING_NS_CC;

namespace {

class MenuKeysRunTest;

// A screen of the table: how the player reaches it, and what each of the two keys does there.
struct MenuKeys {
    const char* name;
    std::function<bool(MenuKeysRunTest&)> open; // false when the screen was not reached
    std::function<bool(MenuKeysRunTest&)> afterEscape;
    std::function<bool(MenuKeysRunTest&)> afterReturn;
};

struct KeyCase {
    const MenuKeys* screen;
    int key;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.screen->name << (c.key == Key::Return ? "Return" : "Escape");
}

class MenuKeysRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<KeyCase> {
public:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }

    template <class T> T* onScreen() {
        Scene* scene = director()->getRunningScene();
        return scene ? childOf<T>(scene) : nullptr;
    }
    void tap(int key) { press(key); }
    void wait(float s) { seconds(s); }
    template <class Condition> bool within(float s, Condition condition) {
        return stepUntil(condition, static_cast<int>(s * 60 + 0.5f));
    }
    bool programEnded() { return director()->isEnded(); }
    // A game scene has replaced the menus.
    bool inGame() {
        Scene* scene = director()->getRunningScene();
        return scene && !scene->getChildren().empty() && gameOf(scene);
    }
    bool heroineInControlAgain() const { return run && run->player->controllable; }

    // The title's menu, taking keys.
    StartMenu* title() {
        director()->runWithScene(StartUp::startMenuScene());
        step(2);
        seconds(1.1f); // the backdrop's fade-in
        press(Key::Space);
        seconds(1.6f);
        return onScreen<StartMenu>();
    }
    // The highlighted entry of the title opened: Play's slot screen or the settings.
    bool openFromTitle(bool settings) {
        StartMenu* menu = title();
        if (!menu) return false;
        if (settings) press(Key::DownArrow);
        press(Key::L);
        seconds(1.2f);
        return settings ? onScreen<Options>() != nullptr : onScreen<SlotSelection>() != nullptr;
    }
    // The forest with her in control.
    bool forest() {
        if (!heroineInControl("forest")) return false;
        Interface::heartContainers = 5;
        Interface::life = 10;
        return true;
    }
    MenuPause* pause() {
        Scene* scene = director()->getRunningScene();
        return scene ? childOf<MenuPause>(scene) : nullptr;
    }
    DeathMenu* deathMenu() { return run ? dynamic_cast<DeathMenu*>(run->getChildByTag(DeathMenu::kTag)) : nullptr; }
    // Dead in the forest, the death menu's list taking keys.
    bool dead() {
        if (!forest()) return false;
        Interface::life = 0;
        run->player->die();
        return within(7.0f, [&] { return deathMenu() && deathMenu()->isInputEnabled(); });
    }

    TempFolder folder;
};

// What the slot screen's erase question is asked about.
ValueMap savedGame() {
    ValueMap player;
    player["Life"] = Value(10);
    player["MaxLife"] = Value(5);
    ValueMap state;
    state["Player"] = Value(player);
    state["Entry"] = Value(ValueMap{{"EntryMap", Value("forest")}});
    return state;
}

const MenuKeys kScreens[] = {
    {"TitleQuitBox",
     [](MenuKeysRunTest& t) {
         StartMenu* menu = t.title();
         if (!menu) return false;
         t.tap(Key::Escape); // Escape in the menu asks to quit
         t.wait(0.5f);
         return menu->isQuitBoxOpen();
     },
     [](MenuKeysRunTest& t) {
         StartMenu* menu = t.onScreen<StartMenu>();
         return menu && !menu->isQuitBoxOpen() && menu->getState() == StartMenu::Menu;
     },
     [](MenuKeysRunTest& t) { return t.within(1.0f, [&] { return t.programEnded(); }); }},
    {"SlotScreen", [](MenuKeysRunTest& t) { return t.openFromTitle(false); },
     [](MenuKeysRunTest& t) {
         return t.within(1.5f, [&] { return !t.onScreen<SlotSelection>(); }) &&
                t.onScreen<StartMenu>()->getState() == StartMenu::Menu;
     },
     [](MenuKeysRunTest& t) {
         return t.within(2.0f, [&] { return t.inGame(); });
     }},
    {"SlotScreenEraseQuestion",
     [](MenuKeysRunTest& t) {
         if (!writeSaveSlot(0, savedGame(), false) || !t.openFromTitle(false)) return false;
         t.tap(Key::O);
         return t.onScreen<SlotSelection>()->getChildByTag(SlotSelection::kBoxTag) != nullptr;
     },
     [](MenuKeysRunTest& t) {
         return !t.onScreen<SlotSelection>()->getChildByTag(SlotSelection::kBoxTag) &&
                !SlotSelection::isEmptySlot(loadSaveSlot(0));
     },
     [](MenuKeysRunTest&) { return SlotSelection::isEmptySlot(loadSaveSlot(0)); }},
    {"Settings", [](MenuKeysRunTest& t) { return t.openFromTitle(true); },
     [](MenuKeysRunTest& t) { return t.within(1.5f, [&] { return !t.onScreen<Options>(); }); },
     [](MenuKeysRunTest& t) {
         // Return validates (the sound settings' row aside).
         return t.onScreen<Options>()->getChildByTag(Options::kBoxTag) != nullptr;
     }},
    {"PauseQuitQuestion",
     [](MenuKeysRunTest& t) {
         if (!t.forest()) return false;
         t.tap(Key::Escape);
         if (!t.pause()) return false;
         t.tap(Key::O);
         t.wait(0.5f);
         return t.pause()->isQuitPanelOpen();
     },
     [](MenuKeysRunTest& t) { return t.pause() && !t.pause()->isQuitPanelOpen(); },
     [](MenuKeysRunTest& t) { return t.within(3.0f, [&] { return t.onScreen<StartMenu>() != nullptr; }); }},
    {"SoundSettingsFromThePause",
     [](MenuKeysRunTest& t) {
         if (!t.forest()) return false;
         t.tap(Key::Escape);
         if (!t.pause()) return false;
         t.tap(Key::RightArrow);
         t.wait(2.6f); // it slides in, then takes keys once it has faded in
         return t.pause()->getChildByTag(MenuPause::kSettingsTag) != nullptr;
     },
     [](MenuKeysRunTest& t) {
         return t.within(1.5f, [&] { return !t.pause()->getChildByTag(MenuPause::kSettingsTag); });
     },
     [](MenuKeysRunTest& t) {
         Node* screen = t.pause()->getChildByTag(MenuPause::kSettingsTag);
         return screen && screen->getChildByTag(SoundSettings::kSavedBoxTag) != nullptr;
     }},
    {"DeathMenu", [](MenuKeysRunTest& t) { return t.dead(); },
     [](MenuKeysRunTest& t) {
         // Nowhere to go back to: the list stays, Continue still highlighted.
         t.wait(1.0f);
         DeathMenu* menu = t.deathMenu();
         return menu && menu->isInputEnabled() && menu->getSelectedIndex() == 0;
     },
     [](MenuKeysRunTest& t) {
         // Continue: the menu goes and she is back in control.
         return t.within(4.0f, [&] { return !t.deathMenu() && t.heroineInControlAgain(); });
     }},
    {"DeathMenuSaveConfirmation",
     [](MenuKeysRunTest& t) {
         if (!t.dead()) return false;
         t.tap(Key::DownArrow); // Save and Continue
         t.tap(Key::L);
         t.wait(0.5f);
         return t.deathMenu()->isConfirmOpen();
     },
     [](MenuKeysRunTest& t) {
         DeathMenu* menu = t.deathMenu();
         return menu && !menu->isConfirmOpen() && !menu->getChildByTag(DeathMenu::kConfirmTag) &&
                SlotSelection::isEmptySlot(loadSaveSlot(0));
     },
     [](MenuKeysRunTest& t) {
         DeathMenu* menu = t.deathMenu();
         return menu && menu->getChildByTag(DeathMenu::kSavedTag) != nullptr;
     }},
};

std::vector<KeyCase> keyCases() {
    std::vector<KeyCase> cases;
    for (const MenuKeys& screen : kScreens)
        for (int key : {Key::Escape, Key::Return})
            cases.push_back({&screen, key});
    return cases;
}

TEST_P(MenuKeysRunTest, EscapeBacksOutAndReturnAnswersOk) {
    const KeyCase& c = GetParam();
    ASSERT_TRUE(c.screen->open(*this)) << c.screen->name << " was not reached";
    press(c.key);
    EXPECT_TRUE(c.key == Key::Return ? c.screen->afterReturn(*this) : c.screen->afterEscape(*this));
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuKeysRunTest, ::testing::ValuesIn(keyCases()),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.screen->name) +
                                    (info.param.key == Key::Return ? "Return" : "Escape");
                         });

} // namespace
