// The game run's death, respawn, pause and end: the death menu and the covered respawn, the pause
// menu's scene and the pausing of the room's objects with it, and the full teardown of a run.
#include "shell/Brambleway.h"

#include "actors/GameObject.h"
#include "audio/SoundEngine.h"
#include "core/SceneOrder.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "events/StartingGame.h"
#include "input/GameController.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "shell/StartUp.h"
#include "ui/DeathMenu.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "ui/Lexicom.h"
#include "ui/MenuPause.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <algorithm>

USING_NS_CC;

namespace {
// Objects of these kinds pause and resume with the layer even where the room's culling leaves them.
const char* const kAlwaysPausedTypes[] = {"Boss",    "Projectile",   "BossElement",
                                          "HitZone", "IntroHouseCS", "PlimboDarkness"};

bool hasAlwaysPausedType(const GameObject* object) {
    for (const std::string& type : object->getTypes())
        if (std::find(std::begin(kAlwaysPausedTypes), std::end(kAlwaysPausedTypes), type) !=
            std::end(kAlwaysPausedTypes))
            return true;
    return false;
}

// The scene the node lives in; null when it is in none.
Scene* sceneOf(Node* node) {
    while (node && !dynamic_cast<Scene*>(node))
        node = node->getParent();
    return static_cast<Scene*>(node);
}
} // namespace

// --- death and respawn -----------------------------------------------------------------------------------

void Brambleway::onPlayerDied() {
    forgetPutBacks();
    DeathMenu* menu = DeathMenu::create(controller, [this] { continueAfterDeath(); });
    if (!menu) return;
    menu->setTag(DeathMenu::kTag);
    addChild(menu, SceneOrder::kDeathMenu);
}

void Brambleway::continueAfterDeath() {
    if (fadeOverlay) {
        fadeOverlay->setVisible(true);
        fadeOverlay->runAction(Sequence::create(SmoothFadeIn::create(1.0f, 0, 255), CallFunc::create([this] {
                                                    removeChildByTag(DeathMenu::kTag);
                                                    respawnPlayer();
                                                    PlayerObject::restoreFullLife();
                                                    if (SoundEngine* sound = SoundEngine::getInstance())
                                                        sound->fadeInMaster(1.0f);
                                                }),
                                                SmoothFadeOut::create(1.0f, 255, 0), Hide::create(),
                                                CallFunc::create([this] {
                                                    if (!player) return;
                                                    player->resetToStand();
                                                    player->unlockControls();
                                                    if (player->triggerCollider)
                                                        player->triggerCollider->setEnabled(true);
                                                }),
                                                nullptr));
    }
    if (camera) camera->useSecondaryBounds = camera->easedFollow = false;
    quietRuneBoard();
}

void Brambleway::quietRuneBoard() {
    Musicom::hideSubtitles();
    Musicom::hideSpeech();
    Musicom::cancelEnigma();
}

void Brambleway::respawnPlayer() {
    if (!player) return;
    forgetPutBacks();
    storeProgress();
    PhysicEngine::clearContacts();
    Director::getInstance()->setNextDeltaTimeZero(true);

    const std::string mapName = map ? map->repopMapName : std::string();
    const int room = map ? map->repopRoomId : -1;
    const int objectId = map ? map->repopObjectId : -1;
    bool atMarker = false;
    // A respawn map she cannot enter is taken as no respawn point: she comes back at her own, in
    // the map she fell in, which stays loaded.
    GameMap* next = room != -1 && objectId != -1
                        ? admit(mapName + ".plist", respawnArrival(), "she comes back at her own respawn point")
                        : nullptr;
    if (next) {
        // Her respawn anchor is an object of the map about to go: it is found again by its id.
        const int anchorId = player->getRespawnAnchor() ? player->getRespawnAnchor()->id : -1;
        player->setRespawnAnchor(nullptr);
        releaseMap();
        PhysicEngine::getInstance()->removeAllExcept("Player");
        loadMap(mapName + ".plist", next);
        if (player->body) {
            player->body->grounded = false;
            player->body->platform = nullptr;
        }
        if (map) map->enterRoom(room);
        GameObject* target = map ? ObjectRegistry::findObjectById(objectId) : nullptr;
        // Set down on the marker as the gate measured her on it.
        Vec2 onMarker;
        if (target && target != ObjectRegistry::findObjectByName("StartingGame") &&
            !GameMap::landingOn(target->data, &onMarker, player->objectSize.height))
            target = nullptr;
        if (landOtherwise(respawnArrival())) {
            // The marker is no place to stand: she is at the room's start, and comes back there.
            player->respawn();
        } else if (target) {
            player->stop();
            if (target == ObjectRegistry::findObjectByName("StartingGame")) {
                // The start point hangs at the top of its beam, whose box reaches below the floor:
                // feet at the box's bottom would be inside the ground, so she stands on the floor
                // under it, as she does when a map is entered there.
                map->standUnderStart(target);
            } else {
                player->setObjectPosition(onMarker);
            }
            player->playAnimation("player_stand", 20, true, false);
            // Until she stands on safe ground again, a hazard puts her back here.
            player->setRespawnPoint(player->getPosition());
            atMarker = true;
        } else {
            // A marker id that names no object (a damaged map): her own respawn point, when its
            // ground is in the reloaded map; else the room's start point or the map's start, which
            // the gate found for her.
            player->setRespawnAnchor(anchorId >= 0 && map ? ObjectRegistry::findObjectById(anchorId) : nullptr);
            if (!player->getRespawnAnchor()) {
                if (map && map->standAtRoomStart())
                    log("%s: room %d has no object %d; she comes back at the room's start point",
                        map->getFileName().c_str(), room, objectId);
                player->setRespawnPoint(player->getPosition());
            }
            player->respawn();
        }
    } else if (!map || !map->currentRoom || putBackWhereSheStands()) {
        // Her own respawn point, when she can stand there (none may have been recorded in this
        // room); else the room's start point or the map's start.
        player->respawn();
    } else {
        // Nothing of this map is left to stand at: she goes back to the library, and the game to the
        // title when the library is no place either.
        player->respawn();
        enterLibraryAtStart();
        if (!map) return;
    }
    player->pauseObject();
    player->resumeObject();

    if (camera) camera->position = player->getPosition();
    player->controllable = false;
    if (companion) companion->setObjectPosition(player->getPosition() + Vec2(16, -22));
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                   if (player) player->controllable = true;
                                   storeProgress();
                               }),
                               nullptr));
    if (atMarker) {
        player->loadState(progress);
        if (companion) companion->loadState(progress);
        if (map) map->loadCurrentRoomState(progress);
    }
    if (player->body) {
        player->body->setMaxVelocityY(6);
        if (!player->body->active) player->body->setActive(true);
    }
    if (player->collider) player->collider->setEnabled(true);
    if (player->triggerCollider) player->triggerCollider->setEnabled(true);
    if (!map) return;
    if (map->currentRoom) {
        GameObject* starting = map->currentRoom->findObjectByName("StartingGame");
        if (auto* event = dynamic_cast<StartingGame*>(starting))
            if (event->id != objectId) event->setArrived();
    }
    for (GameRoom* built : map->rooms) {
        if (!built || !built->built) continue;
        for (GameObject* object : built->objects)
            if (auto* door = dynamic_cast<MapTP*>(object)) door->setOpened(false);
    }
}

void Brambleway::releaseMap() {
    if (!map) return;
    map->unload();
    // Kept alive to the end of the frame: the step that asked for this may still be running in it.
    map->retain();
    map->autorelease();
    removeChild(map);
    map = nullptr;
}

void Brambleway::reviveHeroineInPlace() {
    if (!player) return;
    player->resetToStand();
    player->respawn();
}

void Brambleway::finishHeroineRevive() {
    if (!player) return;
    player->unlockControls();
    player->pauseObject();
    player->resumeObject();
    player->resetAfterRevive();
}

std::string Brambleway::currentMapName() const {
    return map ? map->getMapName() : std::string();
}

Vec2 Brambleway::heroinePosition() const {
    return player ? player->getPosition() : Vec2::ZERO;
}

Vec2 Brambleway::roomLayerPosition() const {
    return map && map->currentRoom ? map->currentRoom->getPosition() : Vec2::ZERO;
}

bool Brambleway::heroineFlipped() const {
    return player && player->getSprite() && player->getSprite()->isFlippedX();
}

// --- pause ----------------------------------------------------------------------------------------------

void Brambleway::openPauseMenu(GameController* c, bool canSave) {
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    const Size visible = director->getVisibleSize();
    RenderTexture* still = RenderTexture::create(int(visible.width), int(visible.height));
    Sprite* screenshot = nullptr;
    if (still && running) {
        still->setPosition(visible.width / 2, visible.height / 2);
        still->begin();
        running->visit(director->getRenderer(), Mat4::IDENTITY, 0);
        still->end();
        screenshot = still->getSprite();
    }
    Scene* scene = Scene::create();
    // The still's picture is drawn when this frame is; the render texture waits, hidden, with it.
    if (still) {
        still->setVisible(false);
        scene->addChild(still);
    }
    MenuPause* menu = MenuPause::create(c, screenshot, canSave);
    if (!menu) return;
    scene->addChild(menu);
    director->pushScene(scene);
}

std::vector<GameObject*> Brambleway::objectsPausedWithLayer() const {
    std::vector<GameObject*> chosen;
    const int room = map && map->currentRoom ? map->currentRoom->roomId : -1;
    for (GameObject* object : GameObject::allObjects) {
        if (!object || (object->roomId != -1 && object->roomId != room)) continue;
        if ((object->cullable && object->body && !object->body->frozen) || hasAlwaysPausedType(object))
            chosen.push_back(object);
    }
    return chosen;
}

void Brambleway::onEnter() {
    Layer::onEnter();
    for (GameObject* object : objectsPausedWithLayer())
        object->resumeObject();
    if (map && map->currentRoom) {
        map->setRainActive(map->currentRoom->meteoKind == 1);
        map->setSnowActive(map->currentRoom->meteoKind == 2);
    }
}

void Brambleway::onExit() {
    Layer::onExit();
    for (GameObject* object : objectsPausedWithLayer())
        object->pauseObject();
    if (map && map->currentRoom) {
        map->setRainActive(false);
        map->setSnowActive(false);
    }
}

// --- the end of a run -----------------------------------------------------------------------------------

void Brambleway::quitToTitle() {
    endRun(&StartUp::startMenuScene);
}

void Brambleway::quitToStartUp() {
    endRun(&StartUp::createScene);
}

void Brambleway::endRun(Scene* (*makeNext)()) {
    Brambleway* run = current;
    if (!run || !makeNext) return;
    // The layer, its scene and the scene shown now live to the end of the frame: the menu that
    // asked for this is still running its step.
    Director* director = Director::getInstance();
    Scene* own = sceneOf(run);
    Scene* running = director->getRunningScene();
    for (Ref* kept : std::initializer_list<Ref*>{run, own, running})
        if (kept) {
            kept->retain();
            kept->autorelease();
        }

    run->releaseMap();
    GameMap::applyMapStartData = true;
    for (const char* name : {"Player", "Plimbo"})
        if (GameObject* object = ObjectRegistry::findObjectByName(name)) {
            object->deactivate();
            object->destroyObject();
        }
    PhysicEngine::getInstance()->removeAllExcept("");
    PhysicEngine::removeAll();
    if (LayersGesture::current) {
        LayersGesture::clearAll();
        LayersGesture::current = nullptr;
    }
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        sound->clearMusics();
        sound->clearEffects();
    }
    GameController::purgeAll();
    Interface::resetInventory();
    ObjectRegistry::destroyAllObjects();

    run->removeAllChildrenWithCleanup(true);
    if (running) running->removeAllChildrenWithCleanup(true);
    // Quitting from the pause menu: the paused game scene under it goes too.
    if (own && own != running) own->removeAllChildrenWithCleanup(true);
    // The HUD and the word book are the run's: the next run makes its own.
    GameHUD::forgetInstance();
    Lexicom::destroyInstance();

    // Only what nothing uses any more goes: a picture still drawn stays cached, so it is never
    // read a second time beside the one on screen. The next scene is made after the purge and
    // loads the frames it needs itself.
    AnimationCache::destroyInstance();
    director->purgeCachedData();
    Scene* next = makeNext();
    if (!next) return;

    // The next scene replaces the whole stack, so no paused game scene stays under it.
    if (own && own != running) director->popScene();
    director->replaceScene(next);
}
