// The play scene's root layer, centred on the visible area.
#include "shell/Game.h"

#include "shell/Brambleway.h"
#include "ui/LevelSelection.h"

// Builds the play scene around one layer whose mode string picks its first child. The level
// selection reports its choice through a callback into startGame, the same method a direct start
// uses.
USING_NS_CC;

Scene* Game::createScene(const std::string& mode) {
    Scene* scene = Scene::create();
    // A layer that fails to initialise leaves an empty scene, not a null one.
    if (Game* game = Game::create(mode)) scene->addChild(game);
    return scene;
}

Scene* Game::createSelectionScene() {
    return createScene("selection");
}

Game* Game::create(const std::string& mode) {
    auto* game = new Game();
    if (!game->initWithMode(mode)) {
        delete game;
        return nullptr;
    }
    game->autorelease();
    return game;
}

bool Game::initWithMode(std::string mode) {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    // Children at (0, 0) now sit mid-screen: a 480 by 270 view puts the origin at (240, 135).
    setPosition(visible.width / 2, visible.height / 2);
    if (mode == "selection")
        showLevelSelection();
    else
        startGame(mode);
    return true;
}

void Game::startGame(const std::string& entry) {
    if (Brambleway* run = Brambleway::create(entry)) addChild(run, 0);
}

void Game::showLevelSelection() {
    addChild(LevelSelection::create([this](std::string entry) { startGame(entry); }), 0);
}
