// The start-up scene.
#include "shell/StartUp.h"

#include "JoystickSlots.h"
#include "audio/SoundEngine.h"
#include "core/GameWindow.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "shell/Game.h"
#include "ui/SlotSelection.h"
#include "ui/StartMenu.h"

// Plays the opening as parallel timed actions: on entering, the layer gives each picture its own
// delayed fade and starts the menu music, while one more action on the layer itself waits for the
// hand-over. That action then replaces the scene with the start menu, whose slots are first given
// a way to build a game scene.
USING_NS_CC;

namespace {
// A start-up picture, invisible and scaled to the screen's width; null (logged) when missing.
Sprite* startUpPicture(const char* file) {
    Sprite* picture = Sprite::create(file);
    if (!picture) {
        CCLOG("%s: the start-up picture is missing", file);
        return nullptr;
    }
    // The layer itself sits at the middle of the screen, so its origin centres the picture.
    picture->setPosition(0, 0);
    picture->setOpacity(0);
    const float width = picture->getContentSize().width;
    if (width > 0) picture->setScale(kDesignWidth / width);
    return picture;
}
} // namespace

Scene* StartUp::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(StartUp::create());
    return scene;
}

Scene* StartUp::startMenuScene() {
    // Set before the menu scene is built, so the entry string of a chosen slot can be turned into
    // a game scene.
    SlotSelection::gameSceneMaker = [](const std::string& entry) { return Game::createScene(entry); };
    return StartMenu::createScene();
}

bool StartUp::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    setPosition(visible.width / 2, visible.height / 2);
    return true;
}

void StartUp::onEnter() {
    Layer::onEnter();
    struct Showing {
        const char* file;
        float delay, fadeIn, hold, fadeOut;
    };
    // Delays count from the scene's start, not from the previous picture. The first ends at 0.4 +
    // 0.75 + 1.1 + 0.75 = 3.0 s, and the last at 10.4 s, which is 0.4 s before the hand-over.
    const Showing showings[] = {{"logo_vorn.png", 0.4f, 0.75f, 1.1f, 0.75f},
                                {"logo_kestrune.png", 3.4f, 0.75f, 1.1f, 0.75f},
                                {"ecrantitre_demo.png", 6.4f, 1.0f, 2.0f, 1.0f}};
    for (const Showing& showing : showings) {
        Sprite* picture = startUpPicture(showing.file);
        if (!picture) continue;
        addChild(picture);
        picture->runAction(Sequence::create(DelayTime::create(showing.delay),
                                            SmoothFadeIn::create(showing.fadeIn, 0, 255),
                                            DelayTime::create(showing.hold),
                                            SmoothFadeOut::create(showing.fadeOut, 255, 0), RemoveSelf::create(),
                                            nullptr));
    }
    // The hand-over runs on the layer, so a missing title picture does not stop the start.
    runAction(Sequence::create(DelayTime::create(kHandOver), CallFunc::create([this] { goToStartMenu(); }),
                               nullptr));

    if (SoundEngine* sound = SoundEngine::getInstance()) {
        StartMenu::registerMenuMusics();
        sound->musicFade = 0.0f;
        sound->fadeInMusic(11.0f, 1.0f);
        sound->playMusic(0);
    }
}

void StartUp::goToStartMenu() {
    platform::JoystickSlots::scanAndUpdate();
    platform::JoystickSlots::update();
    Director* director = Director::getInstance();
    // By now the pictures have removed themselves, so the purge can drop their unused textures
    // before the menu loads its own.
    director->purgeCachedData();
    director->replaceScene(startMenuScene());
}
