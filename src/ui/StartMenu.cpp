// The title menu.
#include "ui/StartMenu.h"

#include "InputDevice.h"
#include "JoystickSlots.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/ResourceArchives.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "ui/MenuInput.h"
#include "ui/Options.h"
#include "ui/SlotSelection.h"
#include "ui/TitleScreen.h"

#include <algorithm>

// Runs the title menu as a small state machine: a wait for any key, the three entries, then
// leaving. Each frame update reads input, but only while inputReady is set; transitions clear that
// flag and an action sets it again when the animation is over. Presses go through advance, which
// moves the state on and either shows the entries, asks about quitting or fades out towards
// another screen. That screen is added beside the menu, which stays in the scene and is woken by
// onSubMenuClosed.
USING_NS_CC;

std::array<std::string, 5> StartMenu::menuSoundNames;

namespace {
constexpr float kStartMenuButtonScale = 0.375f;
constexpr float kLabelMaxScale = 1.7f;
constexpr int kCoverZ = 99;
const char* const kStartMenuEntryKeys[3] = {"Play", "Settings", "Quit"};
// Indexed by Entry. The tags do not follow the entry order (Quit is 1594, Settings 1595), so a tag
// cannot be computed from the index.
const int kEntryTags[3] = {StartMenu::kPlayTag, StartMenu::kSettingsTag, StartMenu::kQuitTag};
// Index in the engine's music list. It holds because registerMenuMusics adds the Morning music
// first to an empty list.
constexpr int kMusicMorning = 0;
// The entries stand in one column, a row apart, Play at the top: every entry takes its place by this
// one rule, so the three stay in line.
constexpr float kEntryColumnX = 160;
constexpr float kEntryRowStep = 50;

// Measures rows from Settings, the middle one: Play gets y = 50 * (1 - 0) = 50, Settings 0 and
// Quit -50.
Vec2 entryPlace(int entry) {
    return Vec2(kEntryColumnX, kEntryRowStep * float(StartMenu::Settings - entry));
}

float buttonWidth() {
    Texture2D* texture = getTextureFromArchive("divers_menus.dat", "bouton_select.png");
    return texture ? texture->getContentSize().width : 0.0f;
}
} // namespace

// Passes no close callback, which makes openSelected lay the slot or options screen over the menu
// itself.
Scene* StartMenu::createScene() {
    Scene* scene = Scene::create();
    if (StartMenu* menu = StartMenu::create(nullptr)) scene->addChild(menu);
    return scene;
}

StartMenu* StartMenu::create(std::function<void(std::string)> close) {
    auto* menu = new StartMenu();
    if (!menu->init(std::move(close))) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

StartMenu::~StartMenu() {
    MenuInput::releaseController(controller);
}

void StartMenu::registerMenuMusics() {
    SoundEngine* sound = SoundEngine::getInstance();
    if (!sound) return;
    sound->addMusic(AudioStrut::soundPath(musicNames[AudioStrut::Morning], ".ogg"));
    sound->addMusic(AudioStrut::soundPath(musicNames[AudioStrut::Home], ".ogg"));
}

Node* StartMenu::createButton(int tag, const Vec2& position, const std::string& textKey) {
    Node* button = Node::create();
    // Opacity has to cascade at each level, here and on the menu node, for the menu's fades to
    // reach the pictures and labels.
    button->setCascadeOpacityEnabled(true);
    button->setTag(tag);
    button->setScale(kStartMenuButtonScale);
    Sprite* select = MenuInput::archivePicture("divers_menus.dat", "bouton_select.png");
    select->setTag(kButtonSelectTag);
    select->setVisible(false);
    button->addChild(select);
    Sprite* neutral = MenuInput::archivePicture("divers_menus.dat", "bouton_neutral.png");
    neutral->setTag(kButtonNeutralTag);
    button->addChild(neutral);
    if (CustomLabel* label = MenuInput::label(textKey, 0)) {
        label->setTag(kButtonLabelTag);
        button->addChild(label);
    }
    // A node's own scale does not affect its position, so the place is scaled by hand to match the
    // button: (160, 50) becomes (60, 18.75) inside the menu node.
    button->setPosition(position * kStartMenuButtonScale);
    return button;
}

bool StartMenu::init(std::function<void(std::string)> close) {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    if (Texture2D* sheet = getTextureFromArchive("interface.dat", "uiSpriteSheet.png")) {
        sheet->setAliasTexParameters();
        addSpriteFramesWithTexture("uiSpriteSheet", sheet);
    }

    TitleScreen* backdrop = TitleScreen::create();
    backdrop->setTag(kBackdropTag);
    backdrop->setOpacity(0);
    backdrop->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The backdrop lays its pieces around its lower left corner. With a centred anchor at (width,
    // height), that corner falls on the middle of the screen when the backdrop is as large as the
    // visible area.
    backdrop->setPosition(visible.width, visible.height);
    addChild(backdrop);

    if (CustomLabel* prompt = MenuInput::label("Press any key", 0)) {
        prompt->setTag(kPressKeyTag);
        prompt->setOpacity(0);
        // Half the scaled height plus 16 leaves a 16 px gap under a centred text: a 20 px high
        // prompt has its centre at 26.
        prompt->setPosition(visible.width / 2, prompt->getContentSize().height * prompt->getScale() / 2 + 16);
        addChild(prompt);
    }

    Node* menu = Node::create();
    menu->setTag(kMenuTag);
    menu->setCascadeOpacityEnabled(true);
    menu->setOpacity(0);
    menu->setScale(1.4f);
    menu->setPosition(visible.width / 2 + 80, visible.height / 2);
    for (int entry : {Play, Settings, Quit})
        menu->addChild(createButton(kEntryTags[entry], entryPlace(entry), kStartMenuEntryKeys[entry]));
    addChild(menu);

    onClose = std::move(close);
    quitBoxOpen = false;
    inputReady = false;
    selectedIndex = Play;
    state = PressAnyKey;
    controller = nullptr;
    // onEnter registers the effects in this order, and the order decides their ids.
    for (int i = 0; i < AudioStrut::kMenuEffectCount; ++i)
        menuSoundNames[size_t(i)] = MenusSFXs[i];
    refreshButtons();
    refreshLabels();
    return true;
}

// Gives nullptr when the menu node or the button is not found; the two refresh methods skip such
// an entry.
Node* StartMenu::entry(int index) const {
    Node* menu = getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kEntryTags[index]) : nullptr;
}

void StartMenu::refreshButtons() {
    for (int i = 0; i < 3; ++i) {
        Node* button = entry(i);
        if (!button) continue;
        button->getChildByTag(kButtonSelectTag)->setVisible(i == selectedIndex);
        button->getChildByTag(kButtonNeutralTag)->setVisible(i != selectedIndex);
    }
}

// Fetches the texts anew each time, so a language changed in the options shows once the menu is
// back.
void StartMenu::refreshLabels() {
    const float width = buttonWidth();
    for (int i = 0; i < 3; ++i) {
        Node* button = entry(i);
        auto* label = button ? dynamic_cast<CustomLabel*>(button->getChildByTag(kButtonLabelTag)) : nullptr;
        if (!label) continue;
        label->setString(MenuInput::text(kStartMenuEntryKeys[i]));
        const float labelWidth = label->getContentSize().width;
        // Fits the text to the button less 16 px, and never above 1.7. With a 200 px button, a 184
        // px text gets 184 / 184 = 1, while a 92 px text would get 2 and is held at 1.7. The
        // content size ignores the node's scale, so repeated calls do not add up.
        label->setScale(labelWidth > 0 ? std::min(kLabelMaxScale, (width - 16) / labelWidth) : kLabelMaxScale);
    }
}

void StartMenu::onEnter() {
    Layer::onEnter();
    Node* backdrop = getChildByTag(kBackdropTag);
    // Input opens when the backdrop's one-second fade ends. The prompt starts its own fade at that
    // moment and stops at 55, the opacity from which pulsePrompt carries on without a jump.
    backdrop->runAction(Sequence::create(SmoothFadeIn::create(1.0f, 0, 255),
                                         CallFunc::create([this] { setInputReady(true); }), nullptr));
    if (Node* prompt = getChildByTag(kPressKeyTag))
        prompt->runAction(Sequence::create(DelayTime::create(1.0f), SmoothFadeIn::create(0.4f, 0, 55),
                                           CallFunc::create([this] { pulsePrompt(); }), nullptr));
    refreshLabels();

    if (SoundEngine* sound = SoundEngine::getInstance()) {
        for (const std::string& name : menuSoundNames) {
            const std::string path = AudioStrut::soundPath(name, ".wav");
            sound->addEffect(path);
            sound->loadEffect(path);
        }
        // With no music playing, the list is filled first and the fade starts from silence. If
        // another music is playing, only the fade restarts. If the Morning music is already
        // playing, it is left alone, here and by the playMusic test below.
        if (!sound->isMusicPlaying()) {
            registerMenuMusics();
            sound->musicFade = 0.0f;
            sound->masterFade = 1.0f;
            sound->fadeInMusic(4.0f, 1.0f);
        } else if (sound->currentMusic != kMusicMorning) {
            sound->musicFade = 0.0f;
            sound->masterFade = 1.0f;
            sound->fadeInMusic(4.0f, 1.0f);
        }
        if (!(sound->isMusicPlaying() && sound->currentMusic == kMusicMorning)) sound->playMusic(kMusicMorning);
    }
    scheduleUpdate();

    // Hides the menu's first second: it lies above the layer's other children, fades out and
    // removes itself.
    Sprite* cover = createSpriteFromArchive("divers.dat", "BlackSquareSword.png");
    if (!cover) cover = Sprite::create();
    cover->setScale(100);
    addChild(cover, kCoverZ);
    cover->runAction(Sequence::create(SmoothFadeOut::create(1.0f, 255, 0), RemoveSelf::create(), nullptr));
}

// One cycle lasts 1 + 0.35 + 1 + 0.15 = 2.5 s and repeats until advance stops the prompt's
// actions.
void StartMenu::pulsePrompt() {
    Node* prompt = getChildByTag(kPressKeyTag);
    if (!prompt) return;
    prompt->runAction(RepeatForever::create(Sequence::create(
        SmoothFadeIn::create(1.0f, 55, 255), DelayTime::create(0.35f), SmoothFadeOut::create(1.0f, 255, 55),
        DelayTime::create(0.15f), nullptr)));
}

// Climbs from the entries' node to the scene, so hiding the menu, this layer or a node above it
// also mutes update. Opacity is not looked at.
bool StartMenu::visibleUpToScene() const {
    for (const Node* node = getChildByTag(kMenuTag); node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (dynamic_cast<const Scene*>(node)) break;
    }
    return true;
}

void StartMenu::onExit() {
    Layer::onExit();
    unscheduleUpdate();
    // Only this menu's own controller: the scene that replaces it has made its own already.
    MenuInput::releaseController(controller);
}

void StartMenu::update(float) {
    if (!inputReady || !visibleUpToScene()) return;
    // Made on the first frame that accepts input, not in init, and again after a release.
    if (!controller) controller = GameController::create();
    MenuInput::refreshPadsEvery60Frames();

    if (state == PressAnyKey) {
        using platform::InputDevice;
        using platform::JoystickSlots;
        // Polls raw pad buttons and keys instead of bound actions, so an unbound key works too.
        // Returning at the first hit keeps several keys held together from advancing the state
        // more than once.
        for (int slot = 0; slot < InputDevice::kJoystickSlots; ++slot) {
            if (!JoystickSlots::isConnected(slot)) continue;
            for (int button = 0; button < 32; ++button)
                if (JoystickSlots::isButtonPressed(slot, button)) return advance();
        }
        for (int key = 0; key < InputDevice::kKeyCount; ++key)
            if (InputDevice::current()->isKeyPressed(key)) return advance();
        return;
    }
    // Tested before the state, which is Leaving while the box is open and would otherwise end this
    // method below.
    if (quitBoxOpen) {
        if (MenuInput::confirmPressed(controller)) {
            // The box can be opened with Cancel while Play or Settings is highlighted, and
            // confirmSelection goes by the selected index.
            selectedIndex = Quit;
            confirmSelection();
        } else if (MenuInput::backPressed(controller)) {
            MenuInput::play(MenuInput::kEffectCancel);
            quitBoxOpen = false;
            // Undoes the step to Leaving, so the entries answer again with the same one
            // highlighted.
            state = Menu;
            removeChildByTag(kQuitBoxTag);
        }
        return;
    }
    if (state != Menu) return;
    if (MenuInput::pressed(controller, InputAction::Cancel)) {
        MenuInput::play(MenuInput::kEffectCancel);
        state = Leaving;
        askQuit();
        return;
    }
    const bool down = MenuInput::pressed(controller, InputAction::Down);
    if (down || MenuInput::pressed(controller, InputAction::Up)) {
        // Adding 2 modulo 3 steps up without a negative index: from Play, (0 + 2) % 3 = 2 is Quit.
        // Down from Quit gives 3 % 3 = 0, Play.
        selectedIndex = (selectedIndex + (down ? 1 : 2)) % 3;
        refreshButtons();
        MenuInput::play(MenuInput::kEffectCursor);
    }
    if (MenuInput::confirmPressed(controller)) advance();
}

// The state moves by one per call, from PressAnyKey to Menu to Leaving. Input is closed at once so
// that the next frame cannot advance it again.
void StartMenu::advance() {
    ++state;
    inputReady = false;
    Node* backdrop = getChildByTag(kBackdropTag);
    Node* menu = getChildByTag(kMenuTag);
    if (state == Menu) {
        if (Node* prompt = getChildByTag(kPressKeyTag)) {
            prompt->stopAllActions();
            // Starts from the current opacity, since the pulse may have been stopped anywhere
            // between 55 and 255.
            prompt->runAction(SmoothFadeOut::create(0.5f, prompt->getOpacity(), 0));
        }
        backdrop->runAction(SmoothyMove::create(1.0f, Vec2(-70, 0)));
        menu->runAction(Sequence::create(DelayTime::create(0.5f), SmoothFadeIn::create(1.0f, 0, 255),
                                         CallFunc::create([this] { setInputReady(true); }), nullptr));
    } else if (selectedIndex == Quit) {
        askQuit();
    } else {
        backdrop->runAction(SmoothFadeOut::create(1.0f, 255, 0));
        menu->runAction(SmoothFadeOut::create(1.0f, 255, 0));
        // With inputReady already false, update cannot make a new controller before the next
        // screen opens; onSubMenuClosed makes one if none is held.
        MenuInput::releaseAllControllers(controller);
        confirmSelection();
    }
}

// Reached from advance for Play and Settings, and from the confirmed quit box for Quit. The wait
// before openSelected equals the one-second fades of the picture and the music.
void StartMenu::confirmSelection() {
    MenuInput::play(MenuInput::kEffectValidate);
    SoundEngine* sound = SoundEngine::getInstance();
    if (selectedIndex != Quit) {
        if (sound) sound->fadeOutMusic(1.0f, 0.0f);
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { openSelected(); }), nullptr));
        return;
    }
    // Keeps a second confirmation from starting the exit twice during the 0.6 s wait.
    inputReady = false;
    if (sound) sound->fadeOutMusic(0.6f, 0.0f);
    getChildByTag(kBackdropTag)->runAction(SmoothFadeOut::create(0.4f, 255, 0));
    getChildByTag(kMenuTag)->runAction(SmoothFadeOut::create(0.4f, 255, 0));
    runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create([this] { exitProgram(); }), nullptr));
}

// A close callback, when given, takes over entirely: it receives "new" and no screen is opened
// here.
void StartMenu::openSelected() {
    if (onClose) {
        onClose("new");
        return;
    }
    Node* parent = getParent();
    if (!parent) return;
    Layer* screen = nullptr;
    if (selectedIndex == Play)
        screen = SlotSelection::create([this] { onSubMenuClosed(); });
    else
        screen = Options::create([this] { onSubMenuClosed(); });
    // Added to the parent, one level above the menu, because a child of this layer would not be
    // its sibling in drawing order. The callbacks hold a bare pointer to the menu, so the menu
    // must outlive the screen.
    if (screen) parent->addChild(screen, getLocalZOrder() + 1);
}

// Reverses the departure: music, controller, state and opacity come back, and input opens after
// one second, when the fades end. The selected index is unchanged, so the entry just left is still
// highlighted.
void StartMenu::onSubMenuClosed() {
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        if (sound->currentMusic != kMusicMorning) {
            sound->musicFade = 0.0f;
            sound->fadeInMusic(4.0f, 1.0f);
        }
        sound->playMusic(kMusicMorning);
    }
    if (!controller) controller = GameController::create();
    scheduleUpdate();
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { setInputReady(true); }), nullptr));
    state = Menu;
    getChildByTag(kBackdropTag)->runAction(SmoothFadeIn::create(1.0f, 0, 255));
    getChildByTag(kMenuTag)->runAction(SmoothFadeIn::create(1.0f, 0, 255));
    refreshLabels();
}

// Callers have already set the state to Leaving. Input stays closed for 0.4 s, so a quick second
// press cannot answer the question as the box appears.
void StartMenu::askQuit() {
    quitBoxOpen = true;
    inputReady = false;
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* box = MenuInput::createConfirmPanel("Quit to desktop ?", 0, Vec2(0, 14), 60, -14, 16);
    box->setTag(kQuitBoxTag);
    box->setPosition(visible.width / 2, visible.height / 2);
    addChild(box, kCoverZ - 1);
    box->runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { setInputReady(true); }),
                                    nullptr));
}

void StartMenu::exitProgram() {
    // The director only marks itself to stop and shuts down in a later pass of the main loop, so
    // this call returns normally.
    Director::getInstance()->end();
}
