// Container: the content, the ice and its melt, the marble spill, the saved entry and the count.
#include "objects/Container.h"

#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "core/GameRun.h"
#include "core/CSteamAchievements.h"
#include "core/SteamManager.h"
#include "objects/Bille.h"
#include "objects/CollectibleFunctions.h"
#include "objects/DoorIced.h"
#include "physics/Collider.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

// Carries a chest from its map data to its opened state, with the pictures left to subclasses.
// Setup resets the fields and then reads the content, quantity and ice. While iced, each update
// tests the trigger against fire, and a touch clears the ice and holds the heroine's controls
// until the overlay has faded. Opening passes through countOpened, which adds to the run's count
// once and starts the spill for marble contents; other contents are handed over by giveContent.
// The opened and iced flags are saved per room, while the count of chests lives in the run's
// progress.
USING_NS_CC;

namespace {
// The round number of chests the store's statistic is told about.
constexpr int kChestsStat = 154;

// Points into the run's live progress map, so writes through it are kept there. Null when no run
// is going; a missing or non-map entry is replaced by an empty map, even when the caller only
// wants to read.
ValueMap* progressPlayerEntry() {
    GameRun* run = GameRun::running();
    if (!run) return nullptr;
    ValueMap& progress = run->progressState();
    Value& entry = progress["Player"];
    if (entry.getType() != Value::Type::MAP) entry = Value(ValueMap());
    return &entry.asValueMap();
}
} // namespace

Collider* Container::upArea() const {
    return isType("Musicom") ? nullptr : triggerCollider;
}

bool Container::answersUpNow() const {
    return !opened && !iced;
}

int Container::openedCount() {
    ValueMap* entry = progressPlayerEntry();
    if (!entry) return 0;
    auto found = entry->find("CoffresOpened");
    return found == entry->end() ? 0 : found->second.asInt();
}

// Has no guard of its own against counting a chest twice; countOpened provides it.
void Container::countChestInRun() {
    ValueMap* entry = progressPlayerEntry();
    if (!entry) return;
    Value& count = (*entry)["CoffresOpened"];
    if (count.isNull()) count = Value(0);
    count = Value(count.asInt() + 1);
    // An exact match, so the statistic is sent only by the chest that brings the count to this
    // number, not by later ones.
    if (count.asInt() != kChestsStat) return;
    SteamManager* steam = SteamManager::getInstance();
    if (steam->achievements && steamAvailable && steam->achievements->statsReceived && SteamUserStats())
        SteamUserStats()->SetStat("Coffres", kChestsStat);
}

// Has to run after the base init and before the map data is read, since it overwrites the content,
// quantity and ice.
void Container::resetContainer() {
    opened = false;
    marbleContent = false;
    iced = false;
    iceOverlay = nullptr;
    content = -1;
    quantity = 1;
    setName("Container");
    addType("Container");
    // Never in the scene graph, yet its update and actions run.
    onEnter();
}

bool Container::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    resetContainer();
    auto text = [&data](const char* key) {
        auto found = data.find(key);
        return found == data.end() ? std::string() : found->second.asString();
    };
    content = CollectibleFunctions::objectFromName(text("Contain"));
    auto found = data.find("Quantity");
    // Without the key the quantity becomes 0, not the 1 set by the reset. releaseContent treats
    // the two differently.
    quantity = found == data.end() ? 0 : found->second.asInt();
    found = data.find("Iced");
    iced = found != data.end() && found->second.asBool();
    marbleContent = content == CollectibleFunctions::Billes || content == CollectibleFunctions::Calos;
    return true;
}

bool Container::initDefault() {
    if (!GameObject::init()) return false;
    resetContainer();
    return true;
}

void Container::buildChestBody(Sprite* openedPicture, Sprite* closedPicture) {
    Sprite* body = Sprite::create();
    body->setContentSize(openedPicture->getContentSize());
    const Vec2 centre(body->getContentSize().width / 2, body->getContentSize().height / 2);
    for (Sprite* picture : {openedPicture, closedPicture}) {
        picture->setPosition(centre);
        body->addChild(picture);
    }
    // Both pictures stay in the body from the start, so opening only needs to swap which one is
    // visible.
    openedPicture->setVisible(false);
    setSprite(body);
    const Size size = body->getContentSize();
    setTriggerCollider(Collider::create(size.width, size.height, "Coffre", "Coffre", this));
}

void Container::syncPosition() {
    GameObject::syncPosition();
    // The overlay is made here at most once, as it needs the body's sprite, which does not exist
    // yet when the map data is read.
    if (!iced || iceOverlay || !sprite) return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("coffre_glace_0000.png");
    iceOverlay = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
    const Size body = sprite->getContentSize();
    const float height = iceOverlay->getContentSize().height;
    // Centred, its bottom on the chest's bottom.
    iceOverlay->setPosition(Vec2(body.width / 2, body.height / 2 + (height - body.height) / 2));
    sprite->addChild(iceOverlay);
}

void Container::update(float dt) {
    GameObject::update(dt);
    if (iced) meltIfFireTouches();
}

void Container::meltIfFireTouches() {
    if (!triggerCollider) return;
    if (!IceMelter::fireTouches(triggerCollider->getRect())) return;
    // Cleared before the fade starts, so the next update does not melt the chest again. It also
    // means the chest answers Up as soon as the melt begins, but the heroine's controls are locked
    // until the fade ends.
    iced = false;
    DoorHeroine* heroine = DoorHeroine::of(ObjectRegistry::findObjectByName("Player"));
    if (heroine) heroine->doorLockControls();
    // With no overlay there is no fade to wait for, so the controls are given back at once.
    if (!iceOverlay) {
        if (heroine) heroine->doorUnlockControls();
        return;
    }
    iceOverlay->runAction(Sequence::create(FadeOut::create(1.0f), CallFunc::create([heroine] {
                                               if (heroine) heroine->doorUnlockControls();
                                           }),
                                           Hide::create(), nullptr));
}

void Container::countOpened() {
    // Must be tested before the flag is set: a second call would otherwise add to the run's count
    // and start another spill.
    if (opened) return;
    countChestInRun();
    opened = true;
    if (marbleContent) releaseContent();
}

void Container::giveContent() {
    CollectibleFunctions::giveObject(content);
    // These two change how the heroine looks, so her pictures are refreshed after the give has
    // updated what she owns.
    if (content == CollectibleFunctions::Tunique || content == CollectibleFunctions::Sword)
        if (ChestHeroine* heroine = ChestHeroine::of(ObjectRegistry::findObjectByName("Player")))
            heroine->refreshEquipment();
}

// Lists all the marbles first, then schedules them. Quantity 0 spills a fixed number of marbles of
// the content's own kind; a positive quantity is a total value paid in small marbles worth 1 and
// big ones worth 5. A negative quantity spills nothing.
void Container::releaseContent() {
    if (!marbleContent || !sprite || quantity < 0) return;
    std::vector<std::function<void()>> marbles;
    const bool calos = content == CollectibleFunctions::Calos;
    if (quantity == 0) {
        for (int i = 0; i < (calos ? 24 : 16); ++i) marbles.push_back([this] { spawnContentMarble(); });
    } else {
        // Quantity 1 stands for the default total, 28 or 46, and not for a single marble.
        int value = quantity == 1 ? (calos ? 46 : 28) : quantity;
        while (value > 0) {
            // A big marble is drawn one time in ten, and only while at least 5 is left, so the
            // total comes out exact. A quantity of 12 gives 12 small marbles, or 8 if one of them
            // is big (5 + 7 x 1).
            const bool big = value >= 5 && GameRandom::next() % 100 < 10;
            marbles.push_back([this, big] { spawnMarble(big ? 1 : 0); });
            value -= big ? 5 : 1;
        }
    }
    // Marble i waits i x 0.1 s, so 16 marbles take 1.5 s from first to last.
    for (size_t i = 0; i < marbles.size(); ++i)
        sprite->runAction(Sequence::create(DelayTime::create(0.1f * float(i)), CallFunc::create(marbles[i]), nullptr));
}

void Container::spawnContentMarble() {
    if (content == CollectibleFunctions::Billes) Bille::createAt(10, 5, getPosition());
    else if (content == CollectibleFunctions::Calos) Bille::createAt(20, 5, getPosition());
}

void Container::spawnMarble(int kind) {
    if (kind == 0) Bille::createAt(0, 5, getPosition());
    else if (kind == 1) Bille::createAt(101, 5, getPosition());
}

void Container::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    auto flag = [entry](const char* key) {
        auto found = entry->find(key);
        return found != entry->end() && found->second.asBool();
    };
    // Sets the flag directly and shows the opened look without countOpened, so coming back to a
    // room neither counts the chest again nor spills its marbles.
    opened = flag("Opened");
    if (opened) showOpened();
    // Replaces the value from the map, so a chest once melted stays free of ice. If the overlay is
    // not made yet, the cleared flag keeps syncPosition from making it.
    iced = flag("Iced");
    if (!iced && iceOverlay) iceOverlay->setVisible(false);
}

void Container::saveState(ValueMap& roomState) {
    ValueMap& entry = savedStateEntry(roomState);
    entry["Opened"] = Value(opened);
    entry["Iced"] = Value(iced);
}
