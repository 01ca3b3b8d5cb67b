// What the menus lay out, as the game builds them: on the pause board, the slot screen, the title,
// the death menu and the sound settings, every prompt, key cap, count and picture lies inside its
// panel and clear of the others, every text keeps some room from its panel's edges, and every key
// cap is as wide as the name written on it. Each menu is built full (every item held, the largest
// counts, twenty hearts), where it is most crowded.
#include "gamerun/GameRunFixture.h"

#include "audio/RecordingSoundEngine.h"
#include "core/ResourceArchives.h"
#include "core/SaveSlots.h"
#include "effects/CustomLabel.h"
#include "input/FakeInputDevice.h"
#include "support/TempFolder.h"
#include "ui/DeathMenu.h"
#include "ui/DialBox.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/MenuPause.h"
#include "ui/RuneLanguage.h"
#include "ui/SliderValue.h"
#include "ui/SlotSelection.h"
#include "ui/SoundSettings.h"
#include "ui/StartMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// A node's own picture on the screen, as an axis-aligned box.
Rect screenBox(const Node* node) {
    const Mat4 toWorld = node->getNodeToWorldTransform();
    const Size size = node->getContentSize();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vec2& corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        const Vec2 at = toWorld.transformPoint(corner);
        minX = std::min(minX, at.x);
        minY = std::min(minY, at.y);
        maxX = std::max(maxX, at.x);
        maxY = std::max(maxY, at.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool draws(const Node* node) {
    auto* sprite = dynamic_cast<const Sprite*>(node);
    return (sprite && sprite->getTexture()) || dynamic_cast<const Label*>(node);
}

// Everything the node and what it holds draw: each glyph cell, key cap and picture. Hidden nodes
// draw nothing. Empty when nothing is drawn.
bool drawnBox(const Node* node, Rect& box) {
    if (!node->isVisible()) return false;
    bool any = false;
    if (draws(node) && node->getContentSize().width > 0) {
        box = screenBox(node);
        any = true;
    }
    for (const Node* child : node->getChildren()) {
        Rect inner;
        if (!drawnBox(child, inner)) continue;
        box = any ? box.unionWithRect(inner) : inner;
        any = true;
    }
    return any;
}

// Half a pixel of slack: a box rebuilt through scales and halves is not exact.
constexpr float kSlack = 0.5f;

// A text keeps this much room from the edges of its panel (design pixels).
constexpr float kRoom = 2.0f;

bool inside(const Rect& inner, const Rect& outer, float room = 0.0f) {
    const float give = kSlack - room;
    return inner.getMinX() >= outer.getMinX() - give && inner.getMaxX() <= outer.getMaxX() + give &&
           inner.getMinY() >= outer.getMinY() - give && inner.getMaxY() <= outer.getMaxY() + give;
}

// Boxes that only touch do not overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() - kSlack && b.getMinX() < a.getMaxX() - kSlack &&
           a.getMinY() < b.getMaxY() - kSlack && b.getMinY() < a.getMaxY() - kSlack;
}

std::string where(const Rect& box) {
    char text[96];
    std::snprintf(text, sizeof text, " at (%.1f, %.1f) %.1f x %.1f", box.getMinX(), box.getMinY(), box.size.width,
                  box.size.height);
    return text;
}

std::string describe(const Node* node, const Rect& box) {
    std::string what = "a picture";
    if (auto* label = dynamic_cast<const CustomLabel*>(node)) what = "label \"" + label->getString() + "\"";
    else if (node->getChildByTag(0) && node->getChildByTag(1)) what = "a prompt";
    return what + where(box);
}

// A prompt: its icon (tag 0) and its caption (tag 1).
bool isPrompt(const Node* node) {
    return node->getChildByTag(0) && node->getChildByTag(1) && !dynamic_cast<const CustomLabel*>(node);
}

// One panel of a menu and what is laid on it.
struct Panel {
    std::string name;
    Rect box;                       // where the panel's picture lies on the screen
    std::vector<Node*> items;       // each must lie inside it, clear of the others
    std::vector<Node*> keepClearOf; // what the panel itself must not cover
    std::vector<Node*> bare;        // items measured by their own picture only (a slider's bar, not its knob)
};

// The words an item writes: the item itself when it is a text, a prompt's caption.
Node* wordsOf(Node* item) {
    if (dynamic_cast<CustomLabel*>(item)) return item;
    return isPrompt(item) ? item->getChildByTag(1) : nullptr;
}

void expectLaidOut(const Panel& panel) {
    std::vector<std::pair<Node*, Rect>> drawn;
    for (Node* item : panel.items) {
        Rect box;
        if (drawnBox(item, box)) drawn.emplace_back(item, box);
    }
    for (Node* item : panel.bare)
        if (item->isVisible()) drawn.emplace_back(item, screenBox(item));
    ASSERT_FALSE(drawn.empty()) << panel.name;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto& [item, box] = drawn[i];
        EXPECT_TRUE(inside(box, panel.box)) << panel.name << ": " << describe(item, box) << " passes its edge";
        Rect words;
        if (Node* text = wordsOf(item); text && drawnBox(text, words))
            EXPECT_TRUE(inside(words, panel.box, kRoom))
                << panel.name << where(panel.box) << ": the words of " << describe(item, words)
                << " come within " << kRoom << " px of its edge";
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(overlap(box, drawn[j].second))
                << panel.name << ": " << describe(item, box) << " covers " << describe(drawn[j].first, drawn[j].second);
        // A key's name stays on its cap.
        Node* icon = isPrompt(item) ? item->getChildByTag(0) : nullptr;
        if (icon && icon->getContentSize().width > 0)
            for (Node* name : icon->getChildren()) {
                Rect nameBox;
                if (!drawnBox(name, nameBox)) continue;
                EXPECT_TRUE(inside(nameBox, screenBox(icon)))
                    << panel.name << ": a key name " << describe(name, nameBox) << " spills past its cap "
                    << describe(icon, screenBox(icon));
            }
    }
    for (Node* other : panel.keepClearOf) {
        Rect box;
        if (!drawnBox(other, box)) continue;
        EXPECT_FALSE(overlap(panel.box, box)) << panel.name << " covers " << describe(other, box);
    }
}

// The visible children of a node that it lays out: its texts, its prompts and its pictures from the
// interface sheet (not the highlight over a whole card, nor the portrait that stands in it).
std::vector<Node*> laidOn(Node* panel) {
    Texture2D* interfaceSheet = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_life0.png")->getTexture();
    std::vector<Node*> items;
    for (Node* child : panel->getChildren()) {
        if (!child->isVisible()) continue;
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (dynamic_cast<CustomLabel*>(child) || isPrompt(child) || (sprite && sprite->getTexture() == interfaceSheet))
            items.push_back(child);
    }
    return items;
}

Panel panelOf(const std::string& name, Node* picture, std::vector<Node*> items) {
    return Panel{name, screenBox(picture), std::move(items), {}};
}

Rect windowBox() {
    return Rect(Vec2::ZERO, Director::getInstance()->getVisibleSize());
}

class MenuLayoutTest;

// One menu of the table: it opens the menu as the game does and names its panels.
struct Menu {
    const char* name;
    std::function<std::vector<Panel>(MenuLayoutTest&)> open;
};

// A case is named by its menu in the test's output.
void PrintTo(const Menu& menu, std::ostream* out) {
    *out << menu.name;
}

// The cases' openers use the fixture's helpers, so they are public.
class MenuLayoutTest : public GameRunTest, public ::testing::WithParamInterface<Menu> {
public:
    void SetUp() override {
        GameRunTest::SetUp();
        platform::InputDevice::setCurrent(&device);
        sound = RecordingSoundEngine::make();
        SoundEngine::setInstance(sound);
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    void TearDown() override {
        if (Brambleway::current) {
            Brambleway::current->release();
            Brambleway::current = nullptr;
        }
        SoundEngine::setInstance(nullptr);
        sound->release();
        platform::InputDevice::setCurrent(nullptr);
        GameRunTest::TearDown();
    }

    void stepOnce() { step(); }

    // An empty running scene to open a menu in, with the sheet of the key caps loaded as a run
    // and the title load it.
    Scene* emptyScene() {
        scene = runScene();
        loadSpriteSheetFromArchive("interface.dat", "uiSpriteSheet");
        return scene;
    }

    // The title menu as the game makes it, in a scene of its own.
    StartMenu* openTitle() {
        StartMenu* menu = StartMenu::create(nullptr);
        scene = runScene(menu);
        return menu;
    }

    // Every item held, at the largest count the menus write.
    static void holdEverything() {
        for (int category = 0; category < StackableItemCount; ++category)
            for (size_t index = 0; index < stackableItemNames[size_t(category)].size(); ++index)
                Inventory::setItemCount(StackableItem(category), int(index), 1);
        Inventory::setItemCount(ItemPurse, 0, Inventory::kPurseCap);
        Inventory::setItemCount(ItemKey, 0, 99);
        Inventory::setItemCount(ItemFirefly, 0, 50);
        for (int trinket = 0; trinket < 4; ++trinket)
            Inventory::setItemCount(ItemCollection, trinket, 25);
        Inventory::setItemCount(ItemCollection, 4, 5);
        runeAvailable.fill(true);
        Interface::heartContainers = 20;
        Interface::life = 27;
    }

    static ValueMap fullSlot() {
        ValueMap player;
        for (const auto& names : stackableItemNames)
            for (const std::string& name : names)
                player[name] = Value(1);
        player["bourse"] = Value(Inventory::kPurseCap);
        player["luciole_miniquete"] = Value(50);
        player["Life"] = Value(27);
        player["MaxLife"] = Value(20);
        ValueMap state;
        state["Player"] = Value(player);
        state["Entry"] = Value(ValueMap{{"EntryMap", Value("forest")}});
        return state;
    }

    // The pause menu as the game opens it in the forest, where saving is offered.
    MenuPause* openPause(GameController* controller) {
        scene = runScene();
        loadSpriteSheetFromArchive("interface.dat", "uiSpriteSheet");
        Brambleway::current = new Brambleway();
        Brambleway::current->map = GameMap::create("forest.plist");
        Brambleway::current->addChild(Brambleway::current->map);
        holdEverything();
        MenuPause* menu = MenuPause::create(controller, nullptr, true);
        scene->addChild(menu);
        step();
        return menu;
    }

    FakeInputDevice device;
    RecordingSoundEngine* sound = nullptr;
    TempFolder folder;
    Scene* scene = nullptr;
};

TEST_P(MenuLayoutTest, EveryPromptKeyCapAndLabelLiesInsideItsPanelAndClearOfTheOthers) {
    for (const Panel& panel : GetParam().open(*this))
        expectLaidOut(panel);
}

const Menu kMenus[] = {
    {"PauseBoard",
     [](MenuLayoutTest& t) {
         GameController* controller = GameController::create();
         MenuPause* menu = t.openPause(controller);
         controller->release();
         Node* board = menu->getBoard();
         return std::vector<Panel>{panelOf("the pause board", board, laidOn(board))};
     }},
    {"PauseConfirmations",
     [](MenuLayoutTest& t) {
         GameController* controller = GameController::create();
         MenuPause* menu = t.openPause(controller);
         controller->release();
         std::vector<Panel> panels;
         menu->showQuitConfirm();
         Node* quit = menu->getChildByTag(MenuPause::kQuitConfirmTag);
         panels.push_back(panelOf("the quit confirmation", quit, laidOn(quit)));
         quit->setVisible(false);
         menu->showSaveConfirm();
         Node* save = menu->getChildByTag(MenuPause::kSaveConfirmTag);
         panels.push_back(panelOf("the save confirmation", save, laidOn(save)));
         return panels;
     }},
    {"SlotScreen",
     [](MenuLayoutTest& t) {
         // A saved game chosen, where the Ok prompt reads "Continue", over an empty slot.
         EXPECT_TRUE(writeSaveSlot(0, MenuLayoutTest::fullSlot(), false));
         EXPECT_TRUE(writeSaveSlot(2, MenuLayoutTest::fullSlot(), false));
         StartMenu* title = t.openTitle();
         SlotSelection* screen = SlotSelection::create([] {});
         title->getParent()->addChild(screen, 1);
         t.stepOnce();
         std::vector<Panel> panels;
         // The title and the prompts stand in the cards' column.
         const Rect card = screenBox(screen->getCard(0));
         Panel column{"the cards' column", Rect(card.getMinX(), 0, card.size.width, windowBox().size.height), {}, {}};
         for (Node* child : screen->getChildren())
             if (isPrompt(child) || dynamic_cast<CustomLabel*>(child)) column.items.push_back(child);
         for (int slot = 0; slot < kSaveSlotCount; ++slot) {
             Sprite* card = screen->getCard(slot);
             column.bare.push_back(card);
             // An empty slot's card is plain: nothing is laid on it.
             if (slot == 1) continue;
             panels.push_back(panelOf("slot " + std::to_string(slot) + "'s card", card, laidOn(card)));
         }
         panels.push_back(column);
         // The question Erase asks, as the screen's message boxes stand over the cards.
         screen->askErase();
         Node* question = screen->getChildByTag(SlotSelection::kBoxTag);
         panels.push_back(panelOf("the erase question", question->getChildByTag(DialBox::kBackgroundTag),
                                  laidOn(question)));
         return panels;
     }},
    {"TitleAndItsQuitBox",
     [](MenuLayoutTest& t) {
         StartMenu* title = t.openTitle();
         std::vector<Panel> panels;
         Panel whole{"the title menu", windowBox(), {}, {}};
         for (int tag : {StartMenu::kPlayTag, StartMenu::kSettingsTag, StartMenu::kQuitTag}) {
             Node* button = title->getChildByTag(StartMenu::kMenuTag)->getChildByTag(tag);
             panels.push_back(panelOf("the title's button " + std::to_string(tag),
                                      button->getChildByTag(StartMenu::kButtonSelectTag),
                                      {button->getChildByTag(StartMenu::kButtonLabelTag)}));
             whole.items.push_back(button);
         }
         // Play, Settings and Quit stand in one column: their pictures' edges in line.
         const Rect play = screenBox(title->getChildByTag(StartMenu::kMenuTag)
                                         ->getChildByTag(StartMenu::kPlayTag)
                                         ->getChildByTag(StartMenu::kButtonNeutralTag));
         for (int tag : {StartMenu::kSettingsTag, StartMenu::kQuitTag}) {
             const Rect box = screenBox(title->getChildByTag(StartMenu::kMenuTag)
                                            ->getChildByTag(tag)
                                            ->getChildByTag(StartMenu::kButtonNeutralTag));
             EXPECT_NEAR(box.getMinX(), play.getMinX(), kSlack) << "the title's button " << tag << where(box);
             EXPECT_NEAR(box.getMaxX(), play.getMaxX(), kSlack) << "the title's button " << tag << where(box);
         }
         panels.push_back(whole);
         title->askQuit();
         Node* box = title->getChildByTag(StartMenu::kQuitBoxTag);
         Panel quit = panelOf("the title's quit box", box, laidOn(box));
         quit.keepClearOf = whole.items;
         panels.push_back(quit);
         return panels;
     }},
    {"DeathMenu",
     [](MenuLayoutTest& t) {
         t.emptyScene();
         GameController* controller = GameController::create();
         DeathMenu* menu = DeathMenu::create(controller, [] {});
         controller->release();
         t.scene->addChild(menu);
         t.stepOnce();
         Node* board = menu->getChildByTag(DeathMenu::kPanelTag);
         std::vector<Panel> panels;
         Panel whole{"the death board", screenBox(board->getChildren().front()), {}, {}};
         float textScale = 0;
         for (int tag : DeathMenu::kEntryTags) {
             Node* entry = board->getChildByTag(tag);
             whole.items.push_back(entry);
             Node* words = nullptr;
             for (Node* child : entry->getChildren())
                 if (dynamic_cast<CustomLabel*>(child)) words = child;
             panels.push_back(panelOf("the death menu's button " + std::to_string(tag),
                                      entry->getChildByTag(DeathMenu::kSelectTag), {words}));
             // The four entries are written in one size.
             if (textScale == 0) textScale = words->getScale();
             EXPECT_FLOAT_EQ(words->getScale(), textScale) << "the death menu's button " << tag;
         }
         panels.push_back(whole);
         menu->askSaveConfirmation();
         Node* confirm = menu->getChildByTag(DeathMenu::kConfirmTag);
         panels.push_back(panelOf("the death menu's save confirmation", confirm, laidOn(confirm)));
         return panels;
     }},
    {"SoundSettings",
     [](MenuLayoutTest& t) {
         t.emptyScene();
         SoundSettings* screen = SoundSettings::create([] {});
         t.scene->addChild(screen);
         // The knobs at both ends and in the middle.
         const int values[SoundSettings::kRowCount] = {100, 0, 50, 5};
         for (int row = 0; row < SoundSettings::kRowCount; ++row)
             screen->getSlider(row)->setValue(values[row]);
         t.stepOnce();
         Panel whole{"the sound settings", screenBox(screen->getChildren().front()), {}, {}};
         for (Node* child : screen->getChildren())
             if (isPrompt(child) || dynamic_cast<CustomLabel*>(child)) whole.items.push_back(child);
         for (int row = 0; row < SoundSettings::kRowCount; ++row) {
             SliderValue* slider = screen->getSlider(row);
             for (Node* child : slider->getParent()->getChildren())
                 if (dynamic_cast<CustomLabel*>(child)) whole.items.push_back(child);
             whole.items.push_back(slider->getLabel());
             whole.bare.push_back(slider);
         }
         return std::vector<Panel>{whole};
     }},
};

INSTANTIATE_TEST_SUITE_P(Menus, MenuLayoutTest, ::testing::ValuesIn(kMenus),
                         [](const ::testing::TestParamInfo<Menu>& info) { return std::string(info.param.name); });

} // namespace
