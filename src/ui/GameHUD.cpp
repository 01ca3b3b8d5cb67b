// The HUD layer: panel, rune overlay, prompt rows and fading notices.
#include "ui/GameHUD.h"

#include "ui/Musicom.h"

#include "base/Macros.h"
#include "core/SceneOrder.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"

// Holds the on-screen layer that carries the panel and the rune board, and shows notices and key
// prompts over the game. Prompts are child nodes of the layer, and two maps keyed by action
// remember which ones are on show. Showing adds a node and its entry; hiding drops the entry at
// once while the node fades out and removes itself. The maps hold plain pointers, so an entry must
// go no later than its node.
USING_NS_CC;

GameHUD* GameHUD::instance = nullptr;

// Creates the HUD on first use and returns null if that fails. The pointer owns nothing: a new HUD
// is autoreleased, so the caller must add it to a scene or retain it before the pool is drained.
GameHUD* GameHUD::getInstance() {
    if (!instance) create();
    return instance;
}

GameHUD* GameHUD::create() {
    auto* hud = new GameHUD();
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    hud->autorelease();
    // The first HUD alive stays the shared one; a later one doesn't replace it.
    if (!instance) instance = hud;
    return hud;
}

GameHUD::~GameHUD() {
    // Only the shared HUD clears the pointer, so destroying another one leaves it valid.
    if (instance == this) instance = nullptr;
}

bool GameHUD::init() {
    if (!Layer::init()) return false;
    panel = Interface::create();
    if (panel) addChild(panel, SceneOrder::kHudPanels);
    board = Musicom::create();
    if (board) addChild(board, SceneOrder::kHudRuneBoard);
    // Gives each action a flag, so that setNewFlag() and getNewFlag() can index by action from 0
    // to kActionCount - 1.
    newFlags.assign(kActionCount, false);
    return true;
}

void GameHUD::setController(GameController* gameController) {
    controller = gameController;
    if (board) board->setController(gameController);
}

void GameHUD::setNewFlag(int action, bool value) {
    CC_GUARD(action >= 0 && action < kActionCount, , "HUD: no action %d for a new flag", action);
    newFlags[size_t(action)] = value;
}

bool GameHUD::getNewFlag(int action) const {
    CC_GUARD(action >= 0 && action < kActionCount, false, "HUD: no action %d for a new flag", action);
    return newFlags[size_t(action)];
}

// --- fading notices ---------------------------------------------------------------------------------------

void GameHUD::showFading(Node* node, Vec2 position, float fadeTime, float holdTime) {
    if (!node) return;
    // A notice shown again while it still fades out starts over on this HUD.
    node->stopAllActions();
    if (node->getParent() != this) {
        // The old parent may hold the last reference, so this one keeps the node alive during the
        // move.
        node->retain();
        node->removeFromParent();
        addChild(node, SceneOrder::kHudNotices);
        node->release();
    }
    node->setPosition(position);
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    // A hold time of -1 leaves the notice up until fadeOutAndRemove() is called. Otherwise it
    // removes itself: a fade of 0.5 and a hold of 2 make 3 seconds in all. A caller that wants to
    // show it again must keep its own reference.
    if (holdTime == -1) {
        node->runAction(Sequence::create(FadeIn::create(fadeTime),
                                         CallFunc::create([node] { node->setOpacity(255); }), nullptr));
    } else {
        node->runAction(Sequence::create(FadeIn::create(fadeTime), DelayTime::create(holdTime),
                                         FadeOut::create(fadeTime), RemoveSelf::create(), nullptr));
    }
}

void GameHUD::fadeOutAndRemove(float duration, Node* node) {
    if (!node) return;
    node->stopAllActions();
    // A node without a parent is already off screen; only its actions are stopped.
    if (!node->getParent()) return;
    node->runAction(Sequence::create(FadeOut::create(duration), RemoveSelf::create(), nullptr));
}

// --- prompts ----------------------------------------------------------------------------------------------

void GameHUD::addNewTips(Node* prompt) {
    CustomLabel* word = CustomLabel::create(localizedText("Menus", "NewTips"), 0);
    if (!word) return;
    word->setScale(0.5f);
    Node* icon = prompt->getChildByTag(0);
    const Size iconSize = icon ? icon->getContentSize() : Size();
    // The word is centred near the top edge of the icon, the child with tag 0. As a child of the
    // prompt, it leaves with it.
    word->setPosition(iconSize.width / 2, iconSize.height - 2);
    prompt->addChild(word);
    // Blinks for ever, with a short pause while fully shown.
    word->runAction(RepeatForever::create(Sequence::create(SmoothFadeIn::create(0.6f, 255, 0),
                                                           SmoothFadeIn::create(0.6f, 0, 255),
                                                           DelayTime::create(0.3f), nullptr)));
}

void GameHUD::showActionPrompts(std::vector<ActionPrompt> prompts) {
    // The row is centred on x = 0 with 110 between prompts: two stand at -55 and 55, three at
    // -110, 0 and 110. A prompt that is already there is skipped below but still counts in n and
    // keeps its slot.
    const float n = float(prompts.size());
    // The layer's origin is taken as the middle of the screen: with a visible height of 320 this
    // gives -144, 16 above the bottom edge.
    const float bottom = 16 - Director::getInstance()->getVisibleSize().height / 2;
    for (size_t i = 0; i < prompts.size(); ++i) {
        const int action = prompts[i].action;
        CC_GUARD(action >= 0 && action < kActionCount, , "HUD: no action %d for a prompt", action);
        // Shown again without a hide: the prompt already there stays, and no second node is made
        // that the row would lose track of.
        if (promptRow.count(action)) continue;
        Sprite* prompt = createActionPrompt(action, prompts[i].textKey);
        prompt->setCascadeOpacityEnabled(true);
        prompt->setOpacity(0);
        addChild(prompt, SceneOrder::kHudPrompts);
        prompt->runAction(FadeIn::create(0.5f));
        prompt->setPosition(110 * float(i) - (n - 1) * 110 / 2, bottom);
        prompt->setTag(action);
        // The flag is read only now; changing it later doesn't alter a prompt already on show.
        if (newFlags[size_t(action)]) addNewTips(prompt);
        promptRow[action] = prompt;
    }
}

void GameHUD::hideActionPrompts() {
    while (!promptRow.empty()) {
        Node* prompt = promptRow.begin()->second;
        prompt->stopAllActions();
        // The fade starts from the current opacity, so a prompt hidden while still fading in
        // doesn't flash to full first.
        prompt->runAction(Sequence::create(SmoothFadeOut::create(0.5f, prompt->getOpacity(), 0), RemoveSelf::create(),
                                           nullptr));
        // Erased before the fade ends, so showActionPrompts() can add a fresh prompt for the same
        // action meanwhile.
        promptRow.erase(promptRow.begin());
    }
}

Node* GameHUD::rowPrompt(int action) const {
    auto found = promptRow.find(action);
    return found == promptRow.end() ? nullptr : found->second;
}

// Takes a prompt away at once, without a fade. Its row entry is found by pointer and erased first,
// or hideActionPrompts() would later use a node that may be gone.
void GameHUD::withdrawPrompt(Node* prompt) {
    if (!prompt) return;
    if (instance)
        for (auto entry = instance->promptRow.begin(); entry != instance->promptRow.end(); ++entry)
            if (entry->second == prompt) {
                instance->promptRow.erase(entry);
                // The erased iterator is no longer valid, so the loop must stop here.
                break;
            }
    prompt->stopAllActions();
    prompt->removeFromParent();
}

void GameHUD::showMusicomPrompt(std::string textKey) {
    if (sidePrompts.count(kMusicomAction)) return;
    Sprite* prompt = createActionPrompt(kMusicomAction, textKey);
    prompt->setCascadeOpacityEnabled(true);
    prompt->setOpacity(0);
    addNewTips(prompt);
    const Size visible = Director::getInstance()->getVisibleSize();
    // Computed before the prompt enters the map: with no side prompt yet, it stands 16 above the
    // bottom and 60 in from the right edge.
    prompt->setPosition(visible.width / 2 - 60, 16 * float(sidePrompts.size() + 1) - visible.height / 2);
    sidePrompts[kMusicomAction] = prompt;
    addChild(prompt, SceneOrder::kHudPrompts);
    prompt->runAction(FadeIn::create(0.5f));
}

void GameHUD::hideMusicomPrompt() {
    auto found = sidePrompts.find(kMusicomAction);
    if (found == sidePrompts.end()) return;
    found->second->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
    sidePrompts.erase(found);
}
