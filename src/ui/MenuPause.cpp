// The pause menu: its board, its entries and the save, settings and quit flows.
#include "ui/MenuPause.h"

#include "audio/SoundEngine.h"
#include "core/GameRun.h"
#include "core/ResourceArchives.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "effects/ShaderSources.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/MenuInput.h"
#include "ui/RuneLanguage.h"
#include "ui/SoundSettings.h"

#include <vector>

USING_NS_CC;

namespace {
constexpr int kEffectEnterPause = 89;
constexpr int kEffectCancelPause = 90;
const Color3B kPauseYellow(255, 255, 0);
const char* const kRuneSyllables[12] = {"ra", "ha", "u", "o", "ka", "da", "i", "e", "za", "fa", "ta", "n"};

int count(const std::string& item) {
    auto found = itemCounts.find(item);
    return found != itemCounts.end() ? found->second : 0;
}

int peak(const std::string& item) {
    auto found = itemMaxCounts.find(item);
    return found != itemMaxCounts.end() ? found->second : 0;
}

// The highest index of the category that is held, or -1.
int highestHeld(StackableItem category) {
    const auto& names = stackableItemNames[category];
    for (int i = int(names.size()) - 1; i >= 0; --i)
        if (count(names[i]) >= 1) return i;
    return -1;
}

SoundEngine* sound() {
    return SoundEngine::getInstance();
}
} // namespace

MenuPause* MenuPause::create(GameController* c, Sprite* screenshot, bool canSave) {
    auto* menu = new MenuPause();
    if (!menu->init(c, screenshot, canSave)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

MenuPause::~MenuPause() = default;

bool MenuPause::init(GameController* c, Sprite* screenshot, bool canSave) {
    if (!Layer::init()) return false;
    if (SoundEngine* engine = sound()) {
        engine->pauseAllChannels();
        engine->playEffect(kEffectEnterPause);
    }
    GameRun* run = GameRun::running();
    const std::string mapName = run ? run->currentMapName() : std::string();
    saveAllowed =
        canSave && mapName.find("maison") == std::string::npos && mapName.find("eggs") == std::string::npos;
    controller = c;
    active = true;
    savePanelOpen = quitPanelOpen = false;
    const Size visible = Director::getInstance()->getVisibleSize();
    setPosition(visible.width / 2, visible.height / 2);

    if (screenshot) {
        if (GLProgram* gray = ShaderSources::grayscaleProgram()) screenshot->setGLProgram(gray);
        screenshot->retain();
        screenshot->removeFromParent();
        screenshot->setPosition(Vec2::ZERO);
        addChild(screenshot);
        screenshot->release();
    }
    buildBoard();
    addPrompts();
    scheduleUpdate();
    return true;
}

void MenuPause::addIcon(Sprite* icon, const Vec2& at, float scale) {
    if (!icon) return;
    icon->setPosition(at);
    icon->setScale(scale);
    board->addChild(icon);
}

CustomLabel* MenuPause::addCount(int value, bool yellow, const Vec2& at) {
    CustomLabel* label = CustomLabel::createBitmapOnly(std::to_string(value), 0);
    if (!label) return nullptr;
    label->setPosition(at);
    if (yellow) label->setColor(kPauseYellow);
    board->addChild(label);
    return label;
}

void MenuPause::addPeakCount(const std::string& item, int full, const Vec2& at) {
    const int now = count(item);
    const int best = peak(item);
    if (now == 0 && best > 0)
        addCount(best, true, at);
    else
        addCount(now, now == full, at);
}

void MenuPause::buildBoard() {
    board = MenuInput::archivePicture("divers_menus.dat", "pause.png");
    addChild(board);

    if (count("crystal") >= 1) addIcon(createItemUiSprite(ItemCrystal, 0), Vec2(321.5f, 229.5f));
    addPeakCount("luciole_miniquete", 50, Vec2(78, 205.5f));
    if (count("musicom_item") >= 1) addIcon(createItemUiSprite(ItemMusicom, 0), Vec2(124, 217));

    // Orbs by index: blue, green, red, yellow.
    const Vec2 orbAt[4] = {{241, 173}, {304, 110}, {241, 47}, {178, 110}};
    for (int i = 0; i < 4; ++i)
        if (Inventory::getItemCount(ItemOrb, i) >= 1) addIcon(createItemUiSprite(ItemOrb, i), orbAt[i]);
    // Eggs by name: blue, green, red, yellow (the table's order is blue, green, yellow, red).
    const std::pair<const char*, Vec2> eggAt[4] = {{"egg_blue", {304, 173}},
                                                   {"egg_green", {304, 48}},
                                                   {"egg_red", {178, 48}},
                                                   {"egg_yellow", {178, 173}}};
    const auto& eggs = stackableItemNames[ItemEgg];
    for (const auto& egg : eggAt) {
        const int index = int(std::find(eggs.begin(), eggs.end(), egg.first) - eggs.begin());
        if (count(egg.first) >= 1) addIcon(createItemUiSprite(ItemEgg, index), egg.second, 0.8f);
    }
    const std::pair<const char*, Vec2> skillAt[4] = {{"skill_bouee", {241, 133}},
                                                     {"skill_walljump", {218, 109}},
                                                     {"skill_doublejump", {241, 86}},
                                                     {"skill_masterscroll", {264, 109}}};
    const auto& skills = stackableItemNames[ItemSkill];
    for (const auto& skill : skillAt) {
        const int index = int(std::find(skills.begin(), skills.end(), skill.first) - skills.begin());
        if (count(skill.first) >= 1) addIcon(createItemUiSprite(ItemSkill, index), skill.second);
    }
    const Vec2 bookAt[4] = {{367, 129}, {406, 129}, {348, 92}, {386, 92}};
    for (int i = 0; i < 4; ++i)
        if (Inventory::getItemCount(ItemBook, i) >= 1)
            addIcon(createItemUiSprite(ItemBook, i), bookAt[i], 0.9f);

    addCount(count("key"), false, Vec2(279, 206));
    const int marbles = count("bourse");
    if (CustomLabel* purse = addCount(marbles, marbles == Inventory::kPurseCap, Vec2::ZERO)) {
        if (marbles > 999) purse->setScale(0.8f);
        // Left-aligned 210 px from the board's edge, whatever its width.
        purse->setPosition(purse->getContentSize().width * purse->getScaleX() / 2 + 210, 211);
    }
    const std::pair<const char*, float> trinkets[4] = {
        {"berry", 353.5f}, {"bug", 373.5f}, {"star", 393.5f}, {"diamond", 413.5f}};
    for (const auto& trinket : trinkets)
        addPeakCount(trinket.first, 25, Vec2(trinket.second, 227));
    addPeakCount("token", 5, Vec2(448, 218));

    const int sword = highestHeld(ItemSword);
    addIcon(createItemUiSprite(ItemSword, sword < 0 ? 0 : sword), Vec2(351, 183));
    const int tunic = highestHeld(ItemTunic);
    addIcon(createItemUiSprite(ItemTunic, tunic < 0 ? 0 : tunic), Vec2(389, 183));
    const int ring = highestHeld(ItemRing);
    addIcon(ring < 0 ? Sprite::create() : createItemUiSprite(ItemRing, ring), Vec2(413.5f, 183));

    for (int i = 0; i < 12; ++i) {
        if (!runeAvailable[size_t(i)]) continue;
        Sprite* sign =
            Sprite::createWithSpriteFrameName(std::string("ui_") + kRuneSyllables[i] + "_dial.png");
        addIcon(sign, Vec2(336 + 21 * (i % 6), 53 - 21 * (i / 6)));
    }
    int shown = 0;
    for (int i = 0; i < int(stackableItemNames[ItemQuest].size()); ++i) {
        if (Inventory::getItemCount(ItemQuest, i) < 1) continue;
        addIcon(createItemUiSprite(ItemQuest, i), Vec2(108 + 31 * (shown % 2), 166 - 31 * (shown / 2)));
        ++shown;
    }
    for (int i = 0; i < 20 && i < Interface::heartContainers; ++i) {
        const int rest = Interface::life - 2 * i;
        const char* frame = rest >= 2 ? "ui_life2.png" : rest == 1 ? "ui_life1.png" : "ui_life0.png";
        addIcon(Sprite::createWithSpriteFrameName(frame), Vec2(177 + 14 * (i % 10), 240 - 14 * (i / 10)));
    }
}

void MenuPause::addPrompts() {
    struct Entry {
        const char* text;
        int action;
        float y;
    };
    const Entry entries[4] = {{"Save", InputAction::PauseSave, 124},
                              {"Settings", InputAction::Left, 94},
                              {"Resume", InputAction::PauseResume, 64},
                              {"Quit", InputAction::PauseQuitGame, 34}};
    for (const Entry& entry : entries) {
        if (entry.action == InputAction::PauseSave && !saveAllowed) continue;
        Sprite* prompt = createActionPrompt(entry.action, entry.text);
        const float width = prompt->getContentSize().width;
        Node* icon = prompt->getChildByTag(0);
        Node* text = prompt->getChildByTag(1);
        if (icon && text) {
            const float iconWidth = icon->getContentSize().width;
            text->setScale(0.8f);
            text->setPositionX(icon->getPositionX() + iconWidth / 2 + 2 + (width - 4 - iconWidth) * 0.8f / 2);
        }
        prompt->setScale(0.85f);
        prompt->setPosition(width * 0.85f / 2 + 2, entry.y);
        board->addChild(prompt);
    }
}

void MenuPause::update(float) {
    if (!active) return;
    MenuInput::refreshPadsEvery60Frames();
    // In a question, the key that resumes the game backs out of it: on a pad it is also Enter, and
    // pressing it to leave the menu must not answer Ok to quitting.
    const bool backOut =
        MenuInput::backPressed(controller) || MenuInput::pressed(controller, InputAction::PauseResume);
    if (savePanelOpen) {
        if (backOut) {
            savePanelOpen = false;
            removeChildByTag(kSaveConfirmTag);
        } else if (MenuInput::confirmPressed(controller)) {
            saveGame();
        }
        return;
    }
    if (quitPanelOpen) {
        if (backOut) {
            quitPanelOpen = false;
            removeChildByTag(kQuitConfirmTag);
        } else if (MenuInput::confirmPressed(controller)) {
            quit();
        }
        return;
    }
    if (MenuInput::pressed(controller, InputAction::PauseResume))
        resumeGame();
    else if (MenuInput::pressed(controller, InputAction::PauseQuitGame))
        showQuitConfirm();
    else if (MenuInput::pressed(controller, InputAction::PauseSave) && saveAllowed)
        showSaveConfirm();
    else if (MenuInput::pressed(controller, InputAction::Left) ||
             MenuInput::pressed(controller, InputAction::Right))
        openSettings();
}

void MenuPause::resumeGame() {
    if (SoundEngine* engine = sound()) {
        engine->resumeAllChannels();
        engine->playEffect(kEffectCancelPause);
    }
    unscheduleUpdate();
    Director::getInstance()->popScene();
    // Lives to the end of the frame: this update is still running.
    retain();
    autorelease();
    if (Node* scene = getParent()) scene->removeFromParent();
    removeFromParent();
}

void MenuPause::quit() {
    if (SoundEngine* engine = sound()) {
        engine->stopAllChannels();
        engine->fadeOutMaster(1.0f);
    }
    unscheduleUpdate();
    // The controllers are released by the run's teardown, not here: the run still holds its
    // controller until then.
    Sprite* black = MenuInput::archivePicture("divers.dat", "BlackSquareSword.png");
    black->setScale(200);
    black->setOpacity(0);
    addChild(black, 100);
    black->runAction(SmoothFadeIn::create(1.0f, 0, 255));
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                   // The run's teardown takes this menu's scene away while this runs.
                                   retain();
                                   autorelease();
                                   if (GameRun* run = GameRun::running()) run->quitRunToTitle();
                               }),
                               nullptr));
}

void MenuPause::openSettings() {
    MenuInput::play(MenuInput::kEffectCursor);
    active = false;
    SoundSettings* settings = SoundSettings::create([this] { onSettingsClosed(); });
    if (!settings) return;
    settings->setController(controller);
    settings->setTag(kSettingsTag);
    settings->setPosition(480, 0);
    addChild(settings, 1);
    settings->runAction(
        Sequence::create(SmoothyMove::create(1.0f, Vec2(-480, 0)), DelayTime::create(0.5f), nullptr));
}

void MenuPause::onSettingsClosed() {
    active = false;
    runAction(
        Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { setActive(true); }), nullptr));
}

void MenuPause::showSaveConfirm() {
    showConfirm(true);
}

void MenuPause::showQuitConfirm() {
    showConfirm(false);
}

void MenuPause::showConfirm(bool save) {
    active = false;
    (save ? savePanelOpen : quitPanelOpen) = true;
    Sprite* panel = save ? MenuInput::createConfirmPanel("Confirm to Save ?", 0, Vec2(0, 14), 60, -14, 14)
                         : MenuInput::createConfirmPanel("Return to main menu? Unsaved datas will be lost.",
                                                         1, Vec2(0, 12), 60, -18, 14);
    panel->setTag(save ? kSaveConfirmTag : kQuitConfirmTag);
    addChild(panel);
    runAction(
        Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { setActive(true); }), nullptr));
}

void MenuPause::saveGame() {
    active = false;
    if (Node* confirm = getChildByTag(kSaveConfirmTag))
        confirm->runAction(Sequence::create(DelayTime::create(0.1f), SmoothFadeOut::create(0.4f, 255, 0),
                                            RemoveSelf::create(), nullptr));
    Sprite* saved = MenuInput::createNoticePanel("Game saved !", 14);
    saved->setTag(kSavedTag);
    addChild(saved);
    MenuInput::runSaveNotice(saved, false, [this, saved] {
        setSavePanelOpen(false);
        setActive(true);
        saved->removeFromParent();
    });
}

// --- ready before the first pause ----------------------------------------------------------------------------

void MenuPause::prepare() {
    // The board's picture comes out of its archive into the texture cache, where the menu finds it.
    Sprite* board = MenuInput::archivePicture("divers_menus.dat", "pause.png");
    GLProgram* gray = ShaderSources::grayscaleProgram();

    // Everything the opening draws, drawn once into a scratch texture: the programs are linked,
    // the pictures' pixels measured and the prompts' glyph cells made before the game needs them.
    Node* holder = Node::create();
    holder->addChild(board);
    const Size size = board->getContentSize();
    board->setPosition(size.width / 2, size.height / 2);
    Sprite* still = MenuInput::archivePicture("divers_menus.dat", "pause.png");
    if (gray) still->setGLProgram(gray);
    still->setPosition(board->getPosition());
    holder->addChild(still);
    const int actions[4] = {InputAction::PauseSave, InputAction::Left, InputAction::PauseResume,
                            InputAction::PauseQuitGame};
    const char* const captions[4] = {"Save", "Settings", "Resume", "Quit"};
    for (int i = 0; i < 4; ++i) {
        Sprite* prompt = createActionPrompt(actions[i], captions[i]);
        prompt->setPosition(prompt->getContentSize().width / 2 + 2, 34 + 30 * i);
        board->addChild(prompt);
    }
    if (CustomLabel* digits = CustomLabel::createBitmapOnly("0123456789", 0)) {
        digits->setPosition(size.width / 2, size.height / 2);
        board->addChild(digits);
    }

    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    const Size visible = director->getVisibleSize();
    RenderTexture* scratch = RenderTexture::create(int(visible.width), int(visible.height));
    if (!scratch) return;
    scratch->begin();
    holder->visit(renderer, Mat4::IDENTITY, 0);
    scratch->end();

    // The still draws the game's pictures into a texture, not into the window, and the rasterizer
    // builds its drawing code for each kind of picture it meets in each kind of target: a width and
    // a height that are powers of two or not, nearest or linear filtering. A small picture of each
    // kind is drawn into the scratch texture too, once blended and once opaque (drawn without
    // blending), so that pictures the room does not show yet find their code built. Their texels are
    // not quite white: a plain white picture is drawn with the colour alone (a kind of its own,
    // the last one here).
    Node* pictures = Node::create();
    int placed = 0;
    for (int kind = 0; kind < 9; ++kind) {
        const int width = kind & 1 ? 3 : 2;
        const int height = kind & 2 ? 3 : 2;
        std::vector<unsigned char> texels(size_t(width * height * 4), 255);
        if (kind < 8) texels[0] = 254;
        auto* texture = new Texture2D();
        texture->initWithData(texels.data(), width, height);
        if (kind & 4 && kind < 8) texture->setAntiAliasTexParameters();
        for (GLubyte opacity : {GLubyte(255), GLubyte(254)}) {
            Sprite* picture = Sprite::createWithTexture(texture);
            picture->setOpacity(opacity);
            picture->setPosition(4.0f * float(placed) + 2.0f, 2.0f);
            pictures->addChild(picture);
            ++placed;
        }
        texture->release();
    }
    scratch->begin();
    pictures->visit(renderer, Mat4::IDENTITY, 0);
    scratch->end();

    // The opening also draws the whole running game into a still of its own and shows that still,
    // grey, in the window: the software rasterizer builds its drawing code for each program, blend
    // and target it meets the first time, so both are done once here, the still at opacity 0 (its
    // premultiplied colour is nothing, and the blend leaves the frame as it was).
    Scene* running = director->getRunningScene();
    RenderTexture* gameStill = RenderTexture::create(int(visible.width), int(visible.height));
    if (!running || !gameStill) return;
    gameStill->begin();
    running->visit(renderer, Mat4::IDENTITY, 0);
    gameStill->end();
    Sprite* shown = gameStill->getSprite();
    if (gray) shown->setGLProgram(gray);
    shown->setOpacity(0);
    shown->setPosition(visible.width / 2, visible.height / 2);
    shown->visit(renderer, Mat4::IDENTITY, 0);
}
