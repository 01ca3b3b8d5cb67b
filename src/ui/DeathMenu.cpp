// The death menu: the death and revive sequences, the marble burst and purse loss, and the menu.
#include "ui/DeathMenu.h"

#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "core/GameRun.h"
#include "core/ResourceArchives.h"
#include "core/SteamManager.h"
#include "effects/CustomLabel.h"
#include "effects/ParticlesFX.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "input/InputBinding.h"
#include "ui/DressedSprite.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/MenuInput.h"

#include <algorithm>
#include <vector>

// Stages the heroine's death over a mirror of the room, then offers four entries to continue or
// quit. The layer fades in while following the running game, then splits: a held crystal is spent
// on a revive that removes the layer, otherwise the death animation and marble burst lead to the
// panel. The steps are chained by actions, and update reads input only while inputEnabled is set,
// with confirmOpen choosing between the list and the save question. Leaving goes either through
// the close callback or through a fade to black that ends the run.
USING_NS_CC;

// Before C++17 the array needs this definition outside the class, because the range loop over it
// takes its address.
constexpr int DeathMenu::kEntryTags[4];

namespace {
constexpr int kEffectGetLife = 17;
constexpr int kEffectDeath = 24;
constexpr float kDeathMenuButtonScale = 0.375f;
// The words of an entry: at most this size, and this far from the ends of the button's picture
// (the picture's own frame takes the first few pixels).
constexpr float kMaxTextScale = 1.7f;
constexpr float kTextMargin = 12.0f;
const char* const kDeathMenuEntryKeys[4] = {"Continue", "Save and Continue", "Quit", "Save and Quit"};
// Given in the button's own unscaled units; createButton multiplies them by the button scale, so
// 76 becomes 28.5 in the panel.
const Vec2 kEntryAt[4] = {{0, 76}, {0, 30}, {0, -16}, {0, -62}};

// Falls back to an empty sprite, so callers can position it and run actions on it without a null
// check.
Sprite* frameSprite(const std::string& frame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : Sprite::create();
}

// The id is captured by value because the action plays long after this function has returned.
CallFunc* effect(int id) {
    return CallFunc::create([id] { MenuInput::playUnfaded(id); });
}

CSteamAchievements* steamStats() {
    SteamManager* steam = SteamManager::getInstance();
    return steam ? steam->achievements : nullptr;
}
} // namespace

DeathMenu* DeathMenu::create(GameController* c, std::function<void()> close) {
    auto* menu = new DeathMenu();
    if (!menu->init(c, std::move(close))) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

DeathMenu::~DeathMenu() {
    onClose = nullptr;
}

// One particle for every five marbles, held between 10 and 160: 30 marbles give 10, 400 give 80
// and 1000 give 160.
int DeathMenu::particleCount(int marbles) {
    return std::min(std::max(marbles / 5, 10), 160);
}

// Half the purse is kept, plus ten percent for each of the tunics 1 to 3 owned. With two of them,
// 155 marbles become 70 * 155 / 100 = 108, the fraction being dropped.
int DeathMenu::purseAfterDeath(int marbles) {
    int keep = 50;
    for (int tunic = 1; tunic <= 3; ++tunic)
        if (Inventory::getItemCount(ItemTunic, tunic) >= 1) keep += 10;
    return keep * marbles / 100;
}

// Builds the scene in drawing order, the mirrored room first and the panel above it, then starts
// the fade that leads to startSequence. Without a running game the positions fall back to zero and
// the heroine is not flipped.
bool DeathMenu::init(GameController* c, std::function<void()> close) {
    if (!Layer::init()) return false;
    controller = c;
    selectedIndex = 0;
    GameRun* run = GameRun::running();
    const Vec2 hero = run ? run->heroinePosition() : Vec2::ZERO;

    // Placed where the room layer stands, so that its children can use the heroine's room
    // coordinates unchanged.
    worldMirror = Node::create();
    worldMirror->setCascadeOpacityEnabled(true);
    worldMirror->setTag(kWorldMirrorTag);
    worldMirror->setPosition(run ? run->roomLayerPosition() : Vec2::ZERO);
    addChild(worldMirror);

    backdrop = MenuInput::archivePicture("divers.dat", "BlackSquareSword.png");
    backdrop->setTag(kBackdropTag);
    backdrop->setPosition(hero);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size own = backdrop->getContentSize();
    if (own.width > 0 && own.height > 0) {
        // Four screens wide and high, so the black still covers the view when centred on a heroine
        // near its edge. With a 480 wide screen it reaches 960 to either side.
        backdrop->setScaleX(4 * visible.width / own.width);
        backdrop->setScaleY(4 * visible.height / own.height);
    }
    worldMirror->addChild(backdrop);

    // In the tunic and sword she wears, as her own batch draws her.
    heroCopy = DressedSprite::create();
    if (Animation* damage = AnimationCache::getInstance()->getAnimation("player_damage")) {
        // The last frame of the damage animation is the still pose she holds until the death
        // animation plays.
        const auto& frames = damage->getFrames();
        if (!frames.empty()) heroCopy->setSpriteFrame(frames.back()->getSpriteFrame());
    }
    heroCopy->setTag(kHeroCopyTag);
    heroCopy->setPosition(hero);
    heroCopy->setFlippedX(run && run->heroineFlipped());
    worldMirror->addChild(heroCopy);

    panel = Node::create();
    panel->setCascadeOpacityEnabled(true);
    // Stays invisible through the whole death sequence; showMenu fades it in, and cascading
    // opacity carries its buttons along.
    panel->setOpacity(0);
    panel->setScale(1.4f);
    panel->setTag(kPanelTag);
    addChild(panel);
    panel->addChild(MenuInput::archivePicture("divers_menus.dat", "gameover.png"));
    for (int i = 0; i < 4; ++i)
        panel->addChild(createButton(kEntryTags[i], kEntryAt[i], kDeathMenuEntryKeys[i]));
    writeEntriesInOneSize();
    refreshEntries();

    setCascadeOpacityEnabled(true);
    setOpacity(0);
    // The sequence begins only after this 0.8 s fade, and until then update keeps the copy aligned
    // with the game.
    runAction(Sequence::create(SmoothFadeIn::create(0.8f, 0, 255),
                               CallFunc::create([this] { startSequence(); }), nullptr));
    sequenceStarted = inputEnabled = confirmOpen = false;
    onClose = std::move(close);
    scheduleUpdate();
    return true;
}

// Both button pictures are stacked in one node, and refreshEntries shows one of them. The label is
// added last so that it draws over either.
Node* DeathMenu::createButton(int tag, const Vec2& position, const std::string& textKey) {
    Node* button = Node::create();
    button->setCascadeOpacityEnabled(true);
    button->setTag(tag);
    button->setScale(kDeathMenuButtonScale);
    Sprite* select = MenuInput::archivePicture("divers_menus.dat", "bouton_select.png");
    select->setTag(kSelectTag);
    select->setVisible(false);
    button->addChild(select);
    Sprite* neutral = MenuInput::archivePicture("divers_menus.dat", "bouton_neutral.png");
    neutral->setTag(kNeutralTag);
    button->addChild(neutral);
    if (CustomLabel* label = MenuInput::label(textKey, 0)) {
        const float width = label->getContentSize().width;
        // With a picture 300 wide, 276 remain between the margins: a label of 200 gets 1.38, while
        // one of 100 would get 2.76 and is held to 1.7.
        const float fit = width > 0 ? (select->getContentSize().width - 2 * kTextMargin) / width : kMaxTextScale;
        label->setScale(std::min(kMaxTextScale, fit));
        button->addChild(label);
    }
    button->setPosition(position * kDeathMenuButtonScale);
    return button;
}

// Works in two passes because the smallest scale is known only after every button has been
// visited. It relies on createButton having already fitted each label.
void DeathMenu::writeEntriesInOneSize() {
    // Each button fits its own words; the four are then written in the size of the smallest, so
    // that a long entry ("Save and Continue") does not stand out in a smaller hand.
    float scale = kMaxTextScale;
    std::vector<Node*> words;
    for (int tag : kEntryTags) {
        Node* button = panel->getChildByTag(tag);
        for (Node* child : button ? button->getChildren() : Vector<Node*>())
            if (dynamic_cast<CustomLabel*>(child)) {
                words.push_back(child);
                scale = std::min(scale, child->getScale());
            }
    }
    for (Node* text : words)
        text->setScale(scale);
}

void DeathMenu::refreshEntries() {
    for (int i = 0; i < 4; ++i) {
        Node* button = panel->getChildByTag(kEntryTags[i]);
        if (!button) continue;
        if (Node* select = button->getChildByTag(kSelectTag)) select->setVisible(i == selectedIndex);
        if (Node* neutral = button->getChildByTag(kNeutralTag)) neutral->setVisible(i != selectedIndex);
    }
}

// Setting sequenceStarted stops update from copying the game's positions, which would otherwise
// undo the moves given to the heroine's copy.
void DeathMenu::startSequence() {
    sequenceStarted = true;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMaster(1.0f);
    if (Inventory::getItemCount(ItemCrystal, 0) >= 1)
        runReviveSequence();
    else
        runDeathSequence();
}

void DeathMenu::runReviveSequence() {
    // Taken at the start, so the crystal is already spent when the heroine comes back.
    Interface::removeItem(ItemCrystal, 0, 1);
    const Vec2 start = heroCopy->getPosition();

    Sprite* crystal = frameSprite("crystal.png");
    crystal->setPosition(start);
    crystal->setOpacity(0);
    // The high orders place the crystal just above its light, and both above the backdrop and the
    // heroine.
    worldMirror->addChild(crystal, 1234);
    crystal->runAction(SmoothyMove::create(1.2f, Vec2(0, 60)));
    crystal->runAction(FadeIn::create(0.8f));
    crystal->runAction(Sequence::create(DelayTime::create(2.8f), FadeOut::create(0.8f), nullptr));

    Sprite* light = frameSprite("get_item_lights2.png");
    light->setPosition(start + Vec2(0, 60));
    light->setOpacity(0);
    worldMirror->addChild(light, 1233);
    light->runAction(Sequence::create(DelayTime::create(0.6f), FadeIn::create(0.3f), nullptr));
    light->runAction(RotateBy::create(6.0f, 360));
    light->runAction(Sequence::create(DelayTime::create(2.8f), FadeOut::create(0.8f), nullptr));

    runAction(Sequence::create(DelayTime::create(4.0f), CallFunc::create([] {
                                   if (GameRun* run = GameRun::running()) run->reviveHeroineInPlace();
                               }),
                               CallFunc::create([] {
                                   if (SoundEngine* sound = SoundEngine::getInstance())
                                       sound->fadeInMaster(1.0f);
                               }),
                               SmoothFadeOut::create(1.0f, 255, 0),
                               CallFunc::create([this] { finishRevive(); }), RemoveSelf::create(), nullptr));
    // Each container schedules one sound and one addLife(1), a tenth of a second apart: five
    // containers run from 1.2 s to 1.6 s, while the crystal is still showing.
    for (int i = 0; i < Interface::heartContainers; ++i)
        runAction(Sequence::create(DelayTime::create(1.2f + 0.1f * i), effect(kEffectGetLife),
                                   CallFunc::create([] { Interface::addLife(1); }), nullptr));
}

// Called once the fade has ended and just before the layer removes itself, so the game resumes its
// heroine when nothing covers her any more.
void DeathMenu::finishRevive() {
    if (GameRun* run = GameRun::running()) run->finishHeroineRevive();
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement("ACH_CRISTAL");
}

// The first move is an offset that brings the copy to this layer's origin: with the mirror at
// (-300, -100) and the copy at (350, 180), she stands at (50, 80) and moves by (-50, -80). The
// waits of 0.03 and 0.01 s per frame add up to the animation's 0.04, so the marbles burst three
// quarters of the way through. Without the animation both waits are zero and the menu still comes.
void DeathMenu::runDeathSequence() {
    Animation* death = AnimationCache::getInstance()->getAnimation("player_death");
    const int frames = death ? int(death->getFrames().size()) : 0;
    heroCopy->runAction(Sequence::create(
        SmoothyMove::create(1.0f, -(worldMirror->getPosition() + heroCopy->getPosition())),
        DelayTime::create(0.1f), effect(kEffectDeath), CallFunc::create([this] { playDeathAnimation(); }),
        DelayTime::create(frames * 0.03f), CallFunc::create([this] { burstMarbles(); }),
        DelayTime::create(frames * 0.01f), SmoothFadeOut::create(0.4f, 255, 0), DelayTime::create(0.4f),
        CallFunc::create([this] { showMenu(); }), nullptr));
}

void DeathMenu::playDeathAnimation() {
    Animation* death = AnimationCache::getInstance()->getAnimation("player_death");
    if (!death) return;
    // This changes the cached animation itself, so anything else that plays it afterwards gets the
    // same speed.
    death->setDelayPerUnit(0.04f);
    heroCopy->runAction(Animate::create(death));
}

// Draws one of eight numbered marbles, then its family: remainders from 10 to 99 choose "bille",
// those below 10 "calo". If the spin animation is not cached, the still first frame is used.
Sprite* DeathMenu::makeMarbleParticle() {
    const int k = GameRandom::next() % 8 + 1;
    const std::string prefix = GameRandom::next() % 100 >= 10 ? "bille" : "calo";
    const std::string name = prefix + std::to_string(k);
    Sprite* sprite = frameSprite(name + "_0001.png");
    if (Animation* spin = AnimationCache::getInstance()->getAnimation(name)) {
        spin->setDelayPerUnit(1.0f / 12);
        sprite->runAction(RepeatForever::create(Animate::create(spin)));
    }
    return sprite;
}

// Reads the purse once, sizes the burst from that full amount and only then writes the reduced
// count. An empty purse gives neither burst nor loss.
void DeathMenu::burstMarbles() {
    const int marbles = Inventory::getItemCount(ItemPurse, 0);
    if (marbles == 0) return;
    const int n = particleCount(marbles);
    // The opening move has made these two positions cancel out, so the burst starts from the
    // layer's origin, where the copy now stands.
    burst = ParticlesFX::create(-heroCopy->getPosition() - worldMirror->getPosition(), 0, 1.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
        // Sideways speed runs from 0.1 to 1.69 with a random side, and upward speed from 0.5 to
        // 3.09, before both are doubled below.
        const float a = float(GameRandom::next() % 160) / 100 + 0.1f;
        const float b = float(GameRandom::next() % 260) / 100 + 0.5f;
        const float sign = GameRandom::next() % 2 == 1 ? -1.0f : 1.0f;
        const Vec2 velocity(sign * a, b);
        // The sideways part is tiny and shares the sign of the velocity. The next two lines vary
        // the downward pull by at most 0.01 around 0.05, so it never turns upward, and the
        // sideways part by at most a tenth.
        Vec2 acceleration(velocity.x / 7000, -0.05f);
        acceleration.y += float(GameRandom::next() % 200 - 100) / 10000;
        acceleration.x += float(GameRandom::next() % 200 - 100) * acceleration.x / 1000;
        ParticleFX particle;
        particle.sprite = makeMarbleParticle();
        particle.velocity = velocity * 2;
        particle.acceleration = acceleration * 2;
        particle.position = Vec2::ZERO;
        particle.delay = 2.5f;
        particle.time = 0;
        particle.fadeDuration = 2.5f;
        particle.fadeElapsed = 0;
        particle.done = false;
        particle.spinPeriod = -0.3f;
        particle.spinElapsed = 0;
        particle.spinning = true;
        burst->addParticle(particle);
    }
    addChild(burst);
    Interface::setItemCount(ItemPurse, 0, purseAfterDeath(marbles));
}

// Input opens only when the panel has fully faded in. The death is counted here, so a revive by
// crystal adds nothing to the statistic.
void DeathMenu::showMenu() {
    panel->runAction(Sequence::create(SmoothFadeIn::create(0.5f, 0, 255),
                                      CallFunc::create([this] { setInputEnabled(true); }), nullptr));
    if (CSteamAchievements* stats = steamStats()) stats->incrementStat("Deaths");
}

// Before the sequence it only follows the game; afterwards it handles at most one menu action per
// frame. The save question is tested first, so the list cannot move behind it.
void DeathMenu::update(float) {
    if (!sequenceStarted) {
        if (GameRun* run = GameRun::running()) {
            worldMirror->setPosition(run->roomLayerPosition());
            backdrop->setPosition(run->heroinePosition());
            heroCopy->setPosition(run->heroinePosition());
        }
        return;
    }
    if (!inputEnabled) return;
    MenuInput::refreshPadsEvery60Frames();
    if (confirmOpen) {
        if (MenuInput::backPressed(controller)) {
            MenuInput::playUnfaded(MenuInput::kEffectCancel);
            // Input stays enabled here, so the list answers again from the next frame with the
            // same entry selected.
            confirmOpen = false;
            removeChildByTag(kConfirmTag);
        } else if (MenuInput::confirmPressed(controller)) {
            MenuInput::playUnfaded(MenuInput::kEffectValidate);
            saveGame();
        }
        return;
    }
    const bool down = MenuInput::pressed(controller, InputAction::Down);
    if (down || MenuInput::pressed(controller, InputAction::Up)) {
        MenuInput::playUnfaded(MenuInput::kEffectCursor);
        // Up adds 3 instead of subtracting 1, which keeps the value from going negative: from 0 it
        // wraps to 3. Down wins when both are pressed.
        selectedIndex = (selectedIndex + (down ? 1 : 3)) % 4;
        refreshEntries();
        return;
    }
    // Backing out has nowhere to lead from the list.
    if (!MenuInput::confirmPressed(controller)) return;
    switch (selectedIndex) {
    case EntryContinue:
        MenuInput::playUnfaded(MenuInput::kEffectValidate);
        // Updates stop before the fade, so a second press cannot start the closing twice.
        unscheduleUpdate();
        inputEnabled = false;
        panel->runAction(Sequence::create(SmoothFadeOut::create(0.5f, 255, 0),
                                          CallFunc::create([this] { close(); }), nullptr));
        break;
    case EntrySaveContinue:
    case EntrySaveQuit:
        askSaveConfirmation();
        break;
    case EntryQuit:
        MenuInput::playUnfaded(MenuInput::kEffectValidate);
        startQuitting();
        break;
    }
}

void DeathMenu::askSaveConfirmation() {
    // Input stays shut for 0.4 s, so the press that opened the question cannot also answer it.
    inputEnabled = false;
    confirmOpen = true;
    MenuInput::playUnfaded(MenuInput::kEffectValidate);
    Sprite* box = MenuInput::createConfirmPanel("Confirm to Save ?", 0, Vec2(0, 14), 40, -14, 16);
    box->setTag(kConfirmTag);
    addChild(box);
    box->runAction(Sequence::create(DelayTime::create(0.4f),
                                    CallFunc::create([this] { setInputEnabled(true); }), nullptr));
}

void DeathMenu::saveGame() {
    inputEnabled = false;
    // Fills the life before the notice runs: with 5 containers and 3 life, min(3 + 10, 10) gives
    // 10.
    Interface::life =
        std::min(Interface::life + 2 * Interface::heartContainers, 2 * Interface::heartContainers);
    if (Node* confirm = getChildByTag(kConfirmTag))
        confirm->runAction(Sequence::create(DelayTime::create(0.1f), SmoothFadeOut::create(0.4f, 255, 0),
                                            RemoveSelf::create(), nullptr));
    Sprite* saved = MenuInput::createNoticePanel("Game saved !", 16);
    saved->setTag(kSavedTag);
    addChild(saved);
    // The layer stays alive and deaf to input until the notice calls back; only then are updates
    // stopped and the chosen way out taken.
    MenuInput::runSaveNotice(saved, true, [this] {
        setConfirmOpen(false);
        unscheduleUpdate();
        afterSave();
    });
}

void DeathMenu::afterSave() {
    removeChildByTag(kSavedTag);
    // The selection cannot have moved while the question was open, so it still tells which of the
    // two saving entries was chosen.
    if (selectedIndex == EntrySaveContinue) {
        panel->runAction(Sequence::create(SmoothFadeOut::create(0.5f, 255, 0),
                                          CallFunc::create([this] { close(); }), nullptr));
    } else {
        startQuitting();
    }
}

void DeathMenu::startQuitting() {
    inputEnabled = false;
    unscheduleUpdate();
    // The controllers are released by the run's teardown: until then the game scene still reads
    // the run's controller every frame.
    Sprite* black = MenuInput::archivePicture("divers.dat", "BlackSquareSword.png");
    black->setScale(200);
    black->setOpacity(0);
    // Order 99 puts the black above the panel and notices, which are added at the default order.
    addChild(black, 99);
    black->runAction(SmoothFadeIn::create(1.0f, 0, 255));
    // Leaving half a second after the black is complete keeps the teardown out of sight.
    runAction(
        Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { quitToTitle(); }), nullptr));
}

void DeathMenu::close() {
    if (onClose) onClose();
}

void DeathMenu::quitToTitle() {
    // The run's teardown removes this menu while its own action is running: it lives to the frame's end.
    retain();
    autorelease();
    if (GameRun* run = GameRun::running()) run->quitRunToTitle();
}
