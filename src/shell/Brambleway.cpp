// The game run: creation, preloading, the world, and the first map of a new, continued or
// directly opened game.
#include "shell/Brambleway.h"

#include "actors/GameObject.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/SceneOrder.h"
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "effects/SmoothFadeIn.h"
#include "events/IntroHouseCS.h"
#include "events/PlimboEden.h"
#include "events/RoomContinue.h"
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

#include "world/ObjectRegistry.h"
#include "world/StartPoint.h"

#include <algorithm>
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
    addChild(fadeOverlay, SceneOrder::kFade);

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
    addChild(screen, SceneOrder::kLoading);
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
    addChild(world, SceneOrder::kWorld);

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
    schedule(
        [this](float dt) {
            catchClock += dt;
            // What the put-backs taught is of this visit to the room only; a put-back that brought
            // her into the room is the visit's first.
            const std::string file = map ? map->getFileName() : std::string();
            const int room = map && map->currentRoom ? map->currentRoom->roomId : -1;
            if (failedIn.map != file || failedIn.roomId != room) {
                const PutBack last = lastPutBack;
                const bool pending = putBackPending;
                forgetPutBacks();
                if (last.map == file && last.roomId == room) {
                    lastPutBack = last;
                    putBackPending = pending;
                }
                failedIn.map = file;
                failedIn.roomId = room;
            }
            // One frame on the ground in control after being set down, however short the frame:
            // the place held her, and a later fall is her own (a pit she walked or jumped into),
            // not that place's.
            if (lastPutBack.when >= 0 && player && player->body && player->body->grounded && player->controllable)
                lastPutBack.when = -1;
            endFallOutOfRoom();
        },
        "fall out of the room");
}

void Brambleway::heroineSetDown() {
    if (!putBackPending || !player) return;
    putBackPending = false;
    // Where she is, not where the put-back asked: her anchor's width may have moved her.
    lastPutBack.at = player->getPosition();
    lastPutBack.when = catchClock;
}

void Brambleway::forgetPutBacks() {
    failedPlaces.clear();
    lastPutBack = PutBack();
    putBackPending = false;
}

void Brambleway::endFallOutOfRoom() {
    if (!player || !map || !map->currentRoom || mapTransition || sentOn) return;
    const Vec2 at = player->getPosition();
    // Every time she is out of the room, measured against the room's own extent. Her death, and a
    // hazard's fade that already puts her back, end it their own way.
    if (!map->outOfRoom(at) || player->dying || player->isTakenByHazard()) return;
    const bool nowhere = !std::isfinite(at.x) || !std::isfinite(at.y);
    const int roomId = map->currentRoom->roomId;
    const bool held = !player->controllable || !player->triggerCollider || !player->triggerCollider->enabled;
    // Out of her control, a scene of the room (a carried fall, a scripted walk, an arrival) held
    // her: nothing of it can bring her back from here, so it lets go of her first.
    auto letGo = [this] {
        GameRoom::stopRoomActions(player);
        player->letGoOfScene();
    };
    if (map->playsLastScene(roomId)) {
        const bool eden = map->currentRoom->findObjectByName("PlimboEden") != nullptr;
        if (lastSceneStarted()) {
            // Once begun, Eden's scene walks her off its floor and goes home its own way. The house
            // at the end only watches her walk home: out of its room, the game is over.
            if (eden) return;
            log("%s: she fell out of room %d (at %.0f, %.0f) while its last scene played; the game goes back to the "
                "title",
                map->getFileName().c_str(), roomId, at.x, at.y);
            sentOn = true;
            letGo();
            player->lockControls();
            quitToTitleSoon();
            return;
        }
        // Before, the fall ends the scene the way its map allows: Eden goes on home, the house at
        // the end back to the title.
        log("%s: she fell out of room %d (at %.0f, %.0f) before its last scene began; %s", map->getFileName().c_str(),
            roomId, at.x, at.y, eden ? "she goes home" : "the game goes back to the title");
        sentOn = true;
        letGo();
        player->lockControls();
        if (eden)
            goHome();
        else
            quitToTitleSoon();
        return;
    }
    log("%s: she fell out of room %d (at %.0f, %.0f, its lowest line at %.0f); taken as by a pit",
        map->getFileName().c_str(), roomId, at.x, at.y, map->getRoomBottom());
    if (held) letGo();
    // Caught again soon after being set down, without having stood since: that place does not
    // hold her, whatever the map says.
    const std::string file = map->getFileName();
    if (lastPutBack.map == file && lastPutBack.roomId == roomId && lastPutBack.when >= 0 &&
        catchClock - lastPutBack.when < kRecentCatch && !failedHere(lastPutBack.at)) {
        log("%s: she was caught again %.1f s after being put back at %.0f, %.0f in room %d; she is not put back there "
            "again",
            file.c_str(), double(catchClock - lastPutBack.when), double(lastPutBack.at.x), double(lastPutBack.at.y),
            roomId);
        failedPlaces.push_back(lastPutBack.at);
    }
    if (!putBackWhereSheStands()) {
        // Nothing of this map is left to stand at: she goes back to the library, and the game to
        // the title when the library is no place either.
        sentOn = true;
        enterLibraryAtStart();
        return;
    }
    if (nowhere) {
        // No physics can touch a body at no place: she is set down where the pit puts her back.
        player->setObjectPosition(player->getRespawnAnchor() ? player->getRespawnAnchor()->getPosition()
                                                             : player->getRespawnPoint());
    }
    // The pit's own way: a dead zone touches her.
    if (!pitFloor) {
        pitFloor = Collider::create(1, 1, "DeadZone", "DeadZone", nullptr);
        if (!pitFloor) return;
        pitFloor->retain();
    }
    if (!player->triggerCollider) return;
    ContactInfo touch(player->triggerCollider, pitFloor);
    player->onTriggerEnter(touch);
}

bool Brambleway::failedHere(const Vec2& at) const {
    // Within a tile: the same place, whatever the rounding of how she was set down there.
    constexpr float kSamePlace = 12.0f;
    if (!map || !map->currentRoom || failedIn.map != map->getFileName() || failedIn.roomId != map->currentRoom->roomId)
        return false;
    for (const Vec2& place : failedPlaces)
        if (place.distance(at) <= kSamePlace) return true;
    return false;
}

bool Brambleway::putBackWhereSheStands() {
    if (!player || !map || !map->currentRoom) return false;
    GameRoom* room = map->currentRoom;
    // Each put-back is remembered from the moment she is set down there (heroineSetDown): a catch
    // soon after, before she stood, marks that place as failed.
    auto putBack = [this](const Vec2& at) {
        lastPutBack = PutBack();
        lastPutBack.map = map->getFileName();
        lastPutBack.roomId = map->currentRoom ? map->currentRoom->roomId : -1;
        lastPutBack.at = at;
        putBackPending = true;
        return true;
    };
    std::string why;
    if (GameObject* anchor = player->getRespawnAnchor()) {
        // The platform she last stood on safely carries her, while it is still one of this room's
        // and she comes back within the room's own extent.
        const auto& here = room->objects;
        Rect own;
        const bool kept = std::find(here.begin(), here.end(), anchor) != here.end() && !anchor->destroyed;
        const Vec2 back = kept ? player->respawnPlace() : Vec2(NAN, NAN);
        if (kept && room->ownExtent(&own) && own.containsPoint(back) && !failedHere(back)) return putBack(back);
        why = !kept                 ? "the platform she stood on is gone"
              : failedHere(back)    ? "she was just caught after being put back there"
                                    : "the platform she stood on lies outside the room";
    } else if (failedHere(player->getRespawnPoint())) {
        why = "she was just caught after being put back there";
    } else if (map->standsAt(room->roomId, player->getRespawnPoint(), &why)) {
        return putBack(player->getRespawnPoint());
    }
    // Put back where she would only fall again, or at no place at all, she comes back at the room's
    // start instead, else at the map's; a start that just failed is passed over too.
    log("%s: no floor under her own respawn point in room %d (%s); she comes back at the room's start point",
        map->getFileName().c_str(), room->roomId, why.c_str());
    const char* toLibrary = "she goes back to the library";
    Vec2 start;
    const bool roomStart = map->roomStartSpot(&start) && !failedHere(start);
    if (roomStart) {
        if (!map->standAtRoomStart(toLibrary)) return false;
    } else {
        std::string mapWhy;
        const bool sameRoom = map->fallbackRoomId == room->roomId;
        if (!map->mapStartStands(&mapWhy) || (sameRoom && failedHere(map->fallbackPosition))) {
            log("%s: neither the room's start nor the map's start of room %d holds her; %s", map->getFileName().c_str(),
                room->roomId, toLibrary);
            return false;
        }
        if (!map->standAtMapStart(toLibrary)) return false;
    }
    player->setRespawnAnchor(nullptr);
    player->setRespawnPoint(player->getPosition());
    return putBack(player->getPosition());
}

bool Brambleway::lastSceneStarted() const {
    if (!map || !map->currentRoom) return false;
    for (GameObject* object : map->currentRoom->objects) {
        if (auto* eden = dynamic_cast<PlimboEden*>(object))
            if (!eden->armed) return true;
        if (auto* house = dynamic_cast<RoomContinue*>(object))
            if (!house->armed) return true;
    }
    return false;
}

bool Brambleway::landOtherwise(const Arrival& arrival) {
    if (!map || !player) return false;
    const int roomId = arrival.landing == GameMap::Landing::MapStart ? map->fallbackRoomId : arrival.roomId;
    Vec2 at;
    std::string why;
    // Where the way will set her, measured as it measures her (GameMap::landingOn).
    if (!map->askedSpot(roomId, arrival.landing, arrival.objectId, arrival.spot, &at)) return false;
    if (map->standsAt(roomId, at, &why)) return false;
    // The room's start point asked for (by its id too) and refused is not tried a second time.
    Vec2 start;
    const bool startRefused = arrival.landing == GameMap::Landing::StartPoint ||
                              (map->askedSpot(roomId, GameMap::Landing::StartPoint, -1, Vec2::ZERO, &start) && start == at);
    map->logRefusal(roomId, why,
                    startRefused ? "she stands at the map's start instead"
                                 : "she stands at the room's start point instead, else at the map's start");
    if (!map->currentRoom || map->currentRoom->roomId != roomId) map->enterRoom(roomId);
    GameRoom::stopRoomActions(player);
    const char* toTitle = "the game goes back to the title";
    if (!(startRefused ? map->standAtMapStart(toTitle) : map->standAtRoomStart(toTitle))) {
        // The gate found a place for her; a map that still has none cannot be played.
        quitToTitleSoon();
        return true;
    }
    // Wherever the way held her (a door's walk, a pad's lift), she stands here in control.
    player->letGoOfScene();
    player->setRespawnAnchor(nullptr);
    player->setRespawnPoint(player->getPosition());
    if (camera) camera->position = player->getPosition();
    return true;
}

void Brambleway::createPlayer() {
    player = PlayerObject::create(Vec2(0, 0));
    player->roomId = -1;
    // Her death shows the death menu; the pause key opens the pause menu.
    player->setDeathHook([this] { onPlayerDied(); });
    player->setRespawnHook([this] { heroineSetDown(); });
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
    addChild(hud, SceneOrder::kHud);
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

GameMap* Brambleway::admit(const std::string& mapFile, const Arrival& at, const char* otherwise, GameMap* current) {
    FileUtils* files = FileUtils::getInstance();
    GameMap* target = current && current->getFileName() == mapFile ? current : nullptr;
    auto refuse = [&](const std::string& why) -> GameMap* {
        if (!otherwise) return nullptr;
        // The room she was to enter: for the map's own start, the room it starts in.
        const bool start = at.landing == GameMap::Landing::MapStart;
        const int room = start ? (target ? target->fallbackRoomId : -1) : at.roomId;
        const std::string where = start && room == -1 ? "its start" : "room " + std::to_string(room);
        log("%s cannot be entered at %s (%s): %s", mapFile.c_str(), where.c_str(), why.c_str(), otherwise);
        return nullptr;
    };
    if (!target) {
        // A name leaving the resource tree is logged by the name check itself.
        if (!files->isResourceName(mapFile, "a map to enter")) return nullptr;
        if (!files->isFileExist(mapFile)) return refuse("there is no such map");
        target = GameMap::create(mapFile);
        if (!target) return refuse("it cannot be read");
    }
    std::string why;
    return target->canLand(at.roomId, at.landing, at.objectId, at.inControl, &why, at.spot) ? target : refuse(why);
}

void Brambleway::quitToTitleSoon() {
    sentOn = true;
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([] { quitToTitle(); }), nullptr));
}

void Brambleway::loadMap(const std::string& mapFile, GameMap* opened) {
    const RunEntry parsed = RunEntry::parse(entry);
    // A new map: whatever the catch sent her on to has come.
    sentOn = false;
    bool endSave = false;
    const char* toTitle = "the game goes back to the title";

    switch (parsed.kind) {
    case RunEntry::Kind::Continue: {
        currentSaveSlot = parsed.slot;
        GameMap::applyMapStartData = false;
        loadProgress();
        endSave = endSaveAsked();
        if (endSave) {
            map = admit(kEndSaveMap, {0, GameMap::Landing::Object, kEndSaveObject, true}, toTitle);
        } else {
            const ValueMap at = section(progress, "Entry");
            auto name = at.find("EntryMap");
            map = admit((name != at.end() ? name->second.asString() : std::string()) + ".plist",
                        {intIn(at, "EntryRoom"), GameMap::Landing::Object, intIn(at, "EntryObject"), true}, toTitle);
        }
        break;
    }
    case RunEntry::Kind::NewGame:
        currentSaveSlot = parsed.slot;
        GameMap::applyMapStartData = false;
        // She is put on her spot by the opening itself.
        map = admit(newGameMapName + ".plist", {0, GameMap::Landing::Anywhere, -1, false, kNewGameStart}, toTitle);
        Inventory::setItemCount(ItemTunic, 0, 1);
        Inventory::setItemCount(ItemSword, 0, 1);
        loadProgress();
        if (progress.count("EndGame"))
            Inventory::setItemCount(ItemPurse, 0, intIn(section(progress, "EndGame"), "Marbles"));
        break;
    case RunEntry::Kind::Map:
        // A map opened directly, as the level selection does, starts her at its own start; later
        // maps of the run come through the gate already, each way with its own place.
        map = opened ? opened : admit(mapFile, {-1, GameMap::Landing::MapStart, -1, false}, toTitle);
        break;
    }
    if (!map) {
        // Nothing could bring her back from a map she cannot stand in: the run does not start.
        quitToTitleSoon();
        return;
    }

    addChild(map, SceneOrder::kWorld);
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
            if (!landOtherwise({0, GameMap::Landing::Object, kEndSaveObject, true})) map->enterRoomAt(0, kEndSaveObject);
            if (progress["Player"].getType() != Value::Type::MAP) progress["Player"] = Value(ValueMap());
            ValueMap& heroine = progress["Player"].asValueMap();
            heroine["Life"] = Value(2 * clampedInt(heroine["MaxLife"], 0, kMaxHeartContainers, saveSlotFile(), "MaxLife"));
            progress["EndGame"].asValueMap()["EndSave"] = Value(false);
            Interface::life = heroine["Life"].asInt();
        } else if (!landOtherwise({intIn(at, "EntryRoom"), GameMap::Landing::Object, intIn(at, "EntryObject"), true}) &&
                   !map->enterRoomAt(intIn(at, "EntryRoom"), intIn(at, "EntryObject"))) {
            // What the map said it holds was not built: nowhere to stand after all.
            log("%s: nowhere to start the continue: %s", map->getFileName().c_str(), toTitle);
            quitToTitleSoon();
        }
        break;
    }
    case RunEntry::Kind::NewGame:
        entry = newGameMapName + ".plist";
        Interface::life = 2 * Interface::heartContainers;
        // Where the house gives her no floor, she starts at its start, without the opening.
        if (landOtherwise({0, GameMap::Landing::Anywhere, -1, false, kNewGameStart})) break;
        map->enterRoom(0);
        if (player) player->setObjectPosition(kNewGameStart);
        if (camera && player) camera->position = player->getPosition();
        if (auto* opening = IntroHouseCS::create()) {
            keepInRoom(map->currentRoom, opening);
            opening->start();
        }
        break;
    case RunEntry::Kind::Map:
        // A start block gives items: she shows the tunic and sword it names.
        if (map->startFromMapData() && player) player->refreshEquipmentSheet();
        // Only a map opened at its own start stands her there; a later map comes in by its way,
        // which puts her at its own place.
        if (!opened) landOtherwise({map->fallbackRoomId, GameMap::Landing::MapStart, -1, false});
        break;
    }
    // Once the start block is taken: a map read to check the respawn point applies none of its own.
    const Arrival repop = respawnArrival();
    // Asked without a line: nothing is refused here, a save only chooses what it will name.
    respawnEnterable = repop.roomId != -1 && repop.objectId != -1 && admit(map->repopMapName + ".plist", repop, nullptr, map);
}

Brambleway::Arrival Brambleway::respawnArrival() const {
    return {map ? map->repopRoomId : -1, GameMap::Landing::Object, map ? map->repopObjectId : -1, true};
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
        // start point of its start room (of this room when that one is missing), when she can
        // play there; else the slot keeps the last place it named.
        std::string name = map->getFileName();
        const std::string extension = ".plist";
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            name.resize(name.size() - extension.size());
        const int room = map->findRoom(map->fallbackRoomId) || !map->currentRoom ? map->fallbackRoomId : map->currentRoom->roomId;
        std::string why;
        if (map->canLand(room, GameMap::Landing::StartPoint, -1, true, &why)) {
            at["EntryMap"] = Value(name);
            at["EntryRoom"] = Value(room);
            at["EntryObject"] = Value(-1);
        }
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
