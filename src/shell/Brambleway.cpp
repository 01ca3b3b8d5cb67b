// The game run: creation, preloading, the world, and the first map of a new, continued or
// directly opened game.
#include "shell/Brambleway.h"

#include "actors/GameObject.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "effects/SmoothFadeIn.h"
#include "events/IntroHouseCS.h"
#include "events/RoomKept.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SpriteBatchShader.h"
#include "input/GameController.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "player/RuneWheelState.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "core/LanguageCodes.h"
#include "shell/LoadingScreen.h"
#include "shell/Preloading.h"
#include "core/ResourceArchives.h"
#include "ui/GameHUD.h"
#include "core/SaveSlots.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/Musicom.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "effects/LayersGesture.h"
#include "effects/LightingShader.h"
#include "ui/Lexicom.h"
#include "ui/MenuPause.h"
#include "ui/RuneLanguage.h"

#include <cmath>
#include <optional>
#include <ctime>

USING_NS_CC;

Brambleway* Brambleway::current = nullptr;

GameRun* GameRun::running() {
    return Brambleway::current;
}

void resetRunState() {
    Interface::resetInventory();
    Interface::life = 0;
    Interface::panelsShown = false;
    currentSaveSlot = 4;
    difficultyBonus = 0;
    LightingShader::resetPass();
    runeAvailable.fill(false);
    Lexicom::destroyInstance();
    musicomOpen = false;
}

int currentSaveSlot = 4;
int difficultyBonus = 0;

namespace {
constexpr float kPreloadDelay = 0.2f;
constexpr int kPlayerZ = 6;
const Vec2 kNewGameStart(380, 72);
const char* const kEndSaveMap = "biblioin.plist";
constexpr int kEndSaveObject = 488;
} // namespace

Brambleway* Brambleway::create(const std::string& entry) {
    auto* layer = new Brambleway();
    if (!layer->initWithEntry(entry)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    current = layer;
    return layer;
}

Brambleway::~Brambleway() {
    if (player) player->release();
    if (playerBatch) playerBatch->release();
    if (camera) camera->release();
    if (companion) companion->release();
    if (companionBatch) companionBatch->release();
    if (controller) controller->release();
    if (nextMap) nextMap->release();
    if (pitFloor) pitFloor->release();
    if (current == this) {
        current = nullptr;
        resetRunState();
    }
}

float Brambleway::overlayScale(const Size& picture, const Size& screen) {
    if (picture.width <= 0 || picture.height <= 0) return 1.0f;
    return std::ceil(std::max(screen.width / picture.width, screen.height / picture.height));
}

bool Brambleway::initWithEntry(const std::string& runEntry) {
    GameRandom::seed(unsigned(std::time(nullptr)));
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->clearEffects();
    if (!Layer::init()) return false;

    fadeOverlay = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    if (!fadeOverlay) fadeOverlay = Sprite::create();
    fadeOverlay->setColor(Color3B(0, 0, 0));
    fadeOverlay->setScale(overlayScale(fadeOverlay->getContentSize(), Director::getInstance()->getWinSize()));
    fadeOverlay->setOpacity(0);
    fadeOverlay->setVisible(false);
    addChild(fadeOverlay, 1000);

    Interface::resetInventory();

    entry = runEntry;
    difficultyBonus = 0;
    runAction(
        Sequence::create(DelayTime::create(kPreloadDelay), CallFunc::create([this] { preload(); }), nullptr));
    return true;
}

void Brambleway::preload() {
    std::vector<std::string> effects;
    if (SoundEngine* sound = SoundEngine::getInstance()) AudioStrut::registerGameRunSounds(sound, &effects);

    LoadingScreen* screen = LoadingScreen::create([this] { onPreloaded(); });
    addChild(screen, 1);
    screen->addNames(LoadingScreen::Sheets, Preloading::sheetNames());
    screen->addNames(LoadingScreen::Animations, Preloading::animationNames());
    screen->addNames(LoadingScreen::SoundEffects, effects);
    screen->startLoading();
    // The layer's child reference keeps it; the two of its creation are not needed any more.
    screen->release();
    screen->release();
}

void Brambleway::onPreloaded() {
    runAction(Sequence::create(CallFunc::create([this] { createWorld(); }),
                               CallFunc::create([this] { loadMap(entry + ".plist"); }),
                               CallFunc::create([this] { restoreProgress(); }),
                               // Under the loading screen's last frame rather than in the first pause's.
                               CallFunc::create([] { MenuPause::prepare(); }), nullptr));
}

void Brambleway::createWorld() {
    LayersGesture* world = LayersGesture::create();
    LayersGesture::current = world;
    addChild(world);

    createPlayer();
    createPlimbo();
    camera = Camera2D::create();
    camera->retain();
    // create hands over the construction reference, which the run keeps (released with it).
    controller = GameController::create();
    attachHud();

    player->setCamera(camera);
    player->setController(controller);
    camera->setTarget(player);
    schedule([this](float) { endFallOutOfRoom(); }, "fall out of the room");
}

void Brambleway::endFallOutOfRoom() {
    // A screen's height below the room: nothing of the room can catch her any more.
    constexpr float kFarBelow = 270;
    if (!player || !map || !map->currentRoom || mapTransition) return;
    const float bottom = map->getRoomBottom();
    if (player->getPositionY() > bottom - kFarBelow) {
        fallCaught = false;
        return;
    }
    // Once a fall: the pit holds her where it took her until she is put back. Out of her control she
    // is in a scene of her own (an arrival's drop, a hazard's or death's fade): its end decides.
    if (fallCaught || !player->controllable || !player->triggerCollider || !player->triggerCollider->enabled)
        return;
    fallCaught = true;
    log("%s: she fell out of room %d (at %.0f, its lowest line at %.0f); taken as by a pit", map->getFileName().c_str(),
        map->currentRoom->roomId, player->getPositionY(), bottom);
    // Put back where she would only fall again, she comes back at the room's start instead.
    Vec2 start;
    if (!player->getRespawnAnchor() && !map->hasFloorUnder(player->getRespawnPoint()) && map->roomStartSpot(&start))
        player->setRespawnPoint(start);
    // The pit's own way: a dead zone touches her.
    if (!pitFloor) {
        pitFloor = Collider::create(1, 1, "DeadZone", "DeadZone", nullptr);
        if (!pitFloor) return;
        pitFloor->retain();
    }
    ContactInfo touch(player->triggerCollider, pitFloor);
    player->onTriggerEnter(touch);
}

void Brambleway::createPlayer() {
    player = PlayerObject::create(Vec2(0, 0));
    player->roomId = -1;
    // Her death shows the death menu; the pause key opens the pause menu.
    player->setDeathHook([this] { onPlayerDied(); });
    PlayerObject::openPauseMenu = [](GameController* c, Sprite*, bool canSave) { openPauseMenu(c, canSave); };
    player->onDoorTouched = [this](MapTP* door) { onPlayerTouchedMapTP(door); };
    // The map keeps the heroine's batch node across map changes.
    if (auto* batch = LayersGesture::getBatchNode(
            player->zDepth, "playerSpriteSheet" + std::to_string(kPlayerZ), "playerSpriteSheet")) {
        playerBatch = batch;
        playerBatch->retain();
    }
    player->retain();
}

void Brambleway::createPlimbo() {
    companion = Plimbo::create();
    if (!companion) return;
    companion->roomId = -1;
    // Kept like the heroine's: the map carries the companion's batch node across map changes.
    if (auto* batch =
            LayersGesture::getBatchNode(companion->zDepth, "plimbo" + std::to_string(kPlayerZ), "plimbo")) {
        companionBatch = batch;
        companionBatch->retain();
    }
    companion->retain();
}

void Brambleway::attachHud() {
    // The game layer's origin is the screen's centre, and so is the HUD's.
    GameHUD* layer = GameHUD::create();
    if (!layer) return;
    layer->setController(controller);
    hud = layer;
    addChild(hud, 99);
    // The glow of an obtained skill or orb lights the room on screen.
    Interface::roomLighting = [] {
        Brambleway* run = Brambleway::current;
        return run && run->map && run->map->currentRoom ? run->map->currentRoom->lighting : nullptr;
    };
}

namespace {

// The dictionary under key, read without touching the state: empty when absent or not one.
ValueMap section(const ValueMap& state, const std::string& key) {
    auto found = state.find(key);
    return found != state.end() && found->second.getType() == Value::Type::MAP ? found->second.asValueMap()
                                                                               : ValueMap();
}

int intIn(const ValueMap& dict, const std::string& key) {
    auto found = dict.find(key);
    return found != dict.end() ? found->second.asInt() : 0;
}

} // namespace

bool Brambleway::endSaveAsked() const {
    auto end = progress.find("EndGame");
    if (end == progress.end() || end->second.getType() != Value::Type::MAP) return false;
    const ValueMap& endGame = end->second.asValueMap();
    auto save = endGame.find("EndSave");
    return save != endGame.end() && save->second.asBool();
}

namespace {

// Map names come from saves and from the doors of maps: one that would leave the resource tree is
// refused and loads as a missing map (no rooms), which the run then refuses to enter.
GameMap* createMapNamed(const std::string& name) {
    return GameMap::create(FileUtils::getInstance()->isResourceName(name, "a saved or door map name") ? name : "");
}

} // namespace

GameMap* Brambleway::openMap(const std::string& mapFile, int roomId, const char* otherwise) {
    FileUtils* files = FileUtils::getInstance();
    // A name leaving the resource tree is logged by the name check itself.
    if (!files->isResourceName(mapFile, "a map to enter")) return nullptr;
    if (!files->isFileExist(mapFile)) {
        log("%s cannot be entered at room %d (there is no such map): %s", mapFile.c_str(), roomId, otherwise);
        return nullptr;
    }
    GameMap* opened = GameMap::create(mapFile);
    return opened && canEnter(opened, roomId, otherwise) ? opened : nullptr;
}

bool Brambleway::canEnter(const GameMap* target, int roomId, const char* otherwise) {
    if (target->findRoom(roomId)) return true;
    log("%s cannot be entered at room %d (it has no such room): %s", target->getFileName().c_str(), roomId, otherwise);
    return false;
}

void Brambleway::loadMap(const std::string& mapFile, GameMap* opened) {
    const RunEntry parsed = RunEntry::parse(entry);
    bool endSave = false;
    // The room the run's first map is entered at; a later map is entered by whoever loads it.
    std::optional<int> firstRoom;

    switch (parsed.kind) {
    case RunEntry::Kind::Continue: {
        currentSaveSlot = parsed.slot;
        GameMap::applyMapStartData = false;
        loadProgress();
        endSave = endSaveAsked();
        if (endSave) {
            map = GameMap::create(kEndSaveMap);
            firstRoom = 0;
        } else {
            const ValueMap at = section(progress, "Entry");
            auto name = at.find("EntryMap");
            map = createMapNamed((name != at.end() ? name->second.asString() : std::string()) + ".plist");
            firstRoom = intIn(at, "EntryRoom");
        }
        break;
    }
    case RunEntry::Kind::NewGame:
        currentSaveSlot = parsed.slot;
        GameMap::applyMapStartData = false;
        map = GameMap::create(newGameMapName + ".plist");
        firstRoom = 0;
        Inventory::setItemCount(ItemTunic, 0, 1);
        Inventory::setItemCount(ItemSword, 0, 1);
        loadProgress();
        if (progress.count("EndGame"))
            Inventory::setItemCount(ItemPurse, 0, intIn(section(progress, "EndGame"), "Marbles"));
        break;
    case RunEntry::Kind::Map:
        map = opened ? opened : createMapNamed(mapFile);
        if (map && GameMap::applyMapStartData) firstRoom = map->startRoomId;
        break;
    }
    if (!map) return;
    if (firstRoom && !map->findRoom(*firstRoom)) {
        // Nothing could bring her back from a map without rooms to stand in: the run does not
        // start. The map was never added, so it goes at the end of the frame.
        log("%s has no room %d to start in: the game goes back to the title", map->getFileName().c_str(), *firstRoom);
        map = nullptr;
        // On the next frame: the steps of the run's start are still running.
        runAction(Sequence::create(DelayTime::create(0), CallFunc::create([] { quitToTitle(); }), nullptr));
        return;
    }

    addChild(map);
    map->loadSheetTextures();
    map->player = player;
    map->companion = companion;
    map->camera = camera;

    switch (parsed.kind) {
    case RunEntry::Kind::Continue: {
        const ValueMap at = section(progress, "Entry");
        auto name = at.find("EntryMap");
        entry = (name != at.end() ? name->second.asString() : std::string()) + ".plist";
        if (endSave) {
            map->enterRoomAt(0, kEndSaveObject);
            if (progress["Player"].getType() != Value::Type::MAP) progress["Player"] = Value(ValueMap());
            ValueMap& heroine = progress["Player"].asValueMap();
            heroine["Life"] = Value(2 * clampedInt(heroine["MaxLife"], 0, kMaxHeartContainers, saveSlotFile(), "MaxLife"));
            progress["EndGame"].asValueMap()["EndSave"] = Value(false);
            Interface::life = heroine["Life"].asInt();
        } else if (!map->enterRoomAt(intIn(at, "EntryRoom"), intIn(at, "EntryObject"))) {
            // Neither the saved place, nor the room's start point, nor the map's start is there.
            log("%s: nowhere to start the continue: the game goes back to the title", map->getFileName().c_str());
            runAction(Sequence::create(DelayTime::create(0), CallFunc::create([] { quitToTitle(); }), nullptr));
        }
        break;
    }
    case RunEntry::Kind::NewGame:
        entry = newGameMapName + ".plist";
        map->enterRoomAt(0, -2);
        if (player) player->setObjectPosition(kNewGameStart);
        if (camera && player) camera->position = player->getPosition();
        Interface::life = 2 * Interface::heartContainers;
        if (auto* opening = IntroHouseCS::create()) {
            keepInRoom(map->currentRoom, opening);
            opening->start();
        }
        break;
    case RunEntry::Kind::Map:
        // A start block gives items: she shows the tunic and sword it names.
        if (map->startFromMapData() && player) player->refreshEquipmentSheet();
        break;
    }
    // Once the start block is taken: a map read to check the respawn point applies none of its own.
    respawnEnterable = respawnCanBeEntered();
}

bool Brambleway::respawnCanBeEntered() const {
    if (map->repopRoomId == -1 || map->repopObjectId == -1) return false;
    const char* otherwise = "a save starts her at this map's start instead";
    if (map->repopMapName + ".plist" == map->getFileName()) return canEnter(map, map->repopRoomId, otherwise);
    GameMap* other = openMap(map->repopMapName + ".plist", map->repopRoomId, otherwise);
    return other != nullptr;
}

void Brambleway::loadProgress() {
    progress = loadSaveSlot(currentSaveSlot);
    auto end = progress.find("EndGame");
    if (end == progress.end() || end->second.getType() != Value::Type::MAP) return;
    const ValueMap& endGame = end->second.asValueMap();
    auto difficulty = endGame.find("Difficulty");
    if (difficulty == endGame.end()) return;
    difficultyBonus = clampedInt(difficulty->second, kMinDifficulty, kMaxDifficulty, saveSlotFile(), "Difficulty") - 1;
}

std::string Brambleway::saveSlotFile() const {
    return saveSlotPath(currentSaveSlot);
}

void Brambleway::restoreProgress() {
    if (player) player->loadState(progress);
    if (companion) companion->loadState(progress);
    if (map) map->loadCurrentRoomState(progress);
}

void Brambleway::storeProgress() {
    if (!progress.count("Entry") || progress["Entry"].getType() != Value::Type::MAP)
        progress["Entry"] = Value(ValueMap());
    ValueMap& at = progress["Entry"].asValueMap();
    if (map && respawnEnterable) {
        at["EntryMap"] = Value(map->repopMapName);
        at["EntryRoom"] = Value(map->repopRoomId);
        at["EntryObject"] = Value(map->repopObjectId);
    } else if (map) {
        // A slot that named it could never be continued: the continue starts in this map, at the
        // start point of its start room (of this room when that one is missing).
        std::string name = map->getFileName();
        const std::string extension = ".plist";
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            name.resize(name.size() - extension.size());
        const int room = map->findRoom(map->startRoomId) || !map->currentRoom ? map->startRoomId : map->currentRoom->roomId;
        at["EntryMap"] = Value(name);
        at["EntryRoom"] = Value(room);
        at["EntryObject"] = Value(-1);
    }
    if (player) player->saveState(progress);
    if (companion) companion->saveState(progress);
    if (!map) return;
    const std::string key = map->getMapName();
    if (!progress.count(key) || progress[key].getType() != Value::Type::MAP)
        progress[key] = Value(ValueMap());
    if (map->currentRoom) map->currentRoom->saveState(progress[key].asValueMap());
}

bool Brambleway::saveGame() {
    return writeSaveSlot(currentSaveSlot, progress, true);
}

// --- leaving a map ---------------------------------------------------------------------------------------

void Brambleway::unloadMap() {
    PhysicEngine::clearContacts();
    if (map) {
        map->unload();
        // Kept alive to the end of the frame: the step that asked for this may still be running in it.
        map->retain();
        map->autorelease();
        removeChild(map);
        map = nullptr;
    }
    PhysicEngine::getInstance()->removeAllExcept("Player");
    Director::getInstance()->setNextDeltaTimeZero(true);
    if (camera) camera->useSecondaryBounds = camera->easedFollow = false;
    if (player && player->body) {
        player->body->grounded = false;
        player->body->platform = nullptr;
    }
}

void Brambleway::showMapTitle() {
    if (!map) return;
    std::string key = map->getMapName();
    if (key.size() >= 6) key.resize(key.size() - 6);
    const ValueMap titles = localizedSection("MapsName");
    auto found = titles.find(key);
    if (found == titles.end()) return;
    CustomLabel* title = CustomLabel::createWithFont(found->second.asString(), "font.png", 0);
    auto* layer = dynamic_cast<GameHUD*>(hud);
    if (title && layer) layer->showFading(title, Vec2(0, 0), 1.5f, 1.0f);
}


void Brambleway::shakeCamera(const Vec2& amplitude) {
    if (camera) camera->startShake(amplitude);
}

void Brambleway::stopCameraShake() {
    if (camera) camera->setShake(false);
}
