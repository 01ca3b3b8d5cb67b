// One room of a map: building, entry, leaving, culling and saved state.
#include "world/GameRoom.h"

#include "actors/GameObject.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/SpriteBatchShader.h"
#include "world/MapTP.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "core/GameRandom.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

USING_NS_CC;

namespace {

ValueMap& dictionaryAt(ValueMap& map, const std::string& key) {
    return map[key].asValueMap();
}

// A screen of the game, in room pixels: how far camera limits may reach past the room.
constexpr float kScreenWidth = 480;
constexpr float kScreenHeight = 270;
// A level piece's tiles are this many pixels a side, whatever its "TileSize" says.
constexpr float kRoomTile = 12;

// The rectangle of size `size` centred on `centre`; false when it is empty or not a number.
bool centredBox(const Vec2& centre, const Size& size, Rect* box) {
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(size.width) || !std::isfinite(size.height))
        return false;
    *box = Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return true;
}

} // namespace

GameRoom* GameRoom::currentRoom() { return dynamic_cast<GameRoom*>(LayersGesture::current); }

GameRoom* GameRoom::create(ValueMap room) {
    auto* layer = new GameRoom();
    if (!layer->initWithData(std::move(room))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameRoom::~GameRoom() {
    destroyObjects();
    if (playerLight && lighting) lighting->removeLight(playerLight);
    delete playerLight;
    CC_SAFE_RELEASE(lighting);
}

bool GameRoom::init() {
    if (!LayersGesture::init()) return false;
    roomId = -1;
    built = entered = false;
    objects.clear();
    player = companion = nullptr;
    camera = nullptr;
    cameraLimits = cameraLimitsBis = Rect(0, 0, 0, 0);
    cameraZoomFrom = cameraZoomTo = 1.0f;
    lucioles = false;

    // Lit as a dark room until entered; the heroine's glow waits off-screen.
    if (!lighting) {
        lighting = LightingShader::create();
        CC_SAFE_RETAIN(lighting);
    }
    if (lighting) {
        lighting->color = Color3B::WHITE;
        lighting->intensity = 0.2f;
    }
    if (!playerLight) {
        playerLight = new LightSource();
        playerLight->intensity = 0.9f;
        playerLight->position = Vec2(-99999, -99999);
        playerLight->size = Director::getInstance()->getWinSize();
        playerLight->sheetName = "playerSpriteSheet.png";
        playerLight->falloff[0] = 0.6f;
        playerLight->falloff[1] = 0.1f;
        playerLight->falloff[2] = 0.0f;
    }
    if (lighting) lighting->addLight(playerLight);
    return true;
}

SpriteBatchShader* GameRoom::createBatchNode(const std::string& texture) {
    SpriteBatchShader* batch = LayersGesture::createBatchNode(texture);
    if (batch) batch->lighting = lighting;
    return batch;
}

bool GameRoom::initWithData(ValueMap room) {
    if (!init()) return false;
    roomDictionary = std::move(room);
    roomId = roomDictionary["RoomID"].asInt();
    readMusic(dictionaryAt(roomDictionary, "BGM"), "room " + std::to_string(roomId));
    readOwnGround();
    return true;
}

void GameRoom::readOwnGround() {
    levelPieces.clear();
    passages.clear();
    hasExtent = false;
    auto objects = roomDictionary.find("Objects");
    if (objects == roomDictionary.end() || objects->second.getType() != Value::Type::MAP) return;
    for (const auto& entry : objects->second.asValueMap()) {
        if (entry.second.getType() != Value::Type::MAP) continue;
        const ValueMap& data = entry.second.asValueMap();
        const ObjectFactory::Choice choice = ObjectFactory::choose(data);
        // Where the piece stands once built, on a whole pixel.
        const Vec2 at = GameObject::wholePixel(PointFromString(valueOr(data, "Position").asString()));
        Rect box;
        if (choice.className == "DoorTrigger") {
            // Built as the exit builds its zone: offset from the object, that size.
            const Rect area = RectFromString(valueOr(data, "TriggerArea").asString());
            const bool down = MapTP::directionFromName(valueOr(data, "OutDirection").asString()) == OutDown;
            if (centredBox(at + area.origin, area.size, &box)) passages.push_back({box, down});
            continue;
        }
        Piece piece;
        bool solid = true;
        if (choice.className == "SquareObject") {
            piece.kind = Piece::Box;
        } else if (choice.className == "TwowayUpdownBloc") {
            piece.kind = Piece::FromAbove;
        } else if (choice.className == "DiagoObject") {
            // As the slope builds its collider from its kind; an unknown kind has none.
            switch (valueOr(data, "InitialID").asInt()) {
            case 2: piece.kind = Piece::Slope, piece.orientation = SlopeFloorRising; break;
            case 3: piece.kind = Piece::Slope, piece.orientation = SlopeFloorFalling; break;
            case 4: piece.kind = Piece::Ceiling, piece.orientation = SlopeCeilingRising; break;
            case 5: piece.kind = Piece::Ceiling, piece.orientation = SlopeCeilingFalling; break;
            default: solid = false; break;
            }
        } else if (choice.className == "Rope") {
            solid = false;
        } else {
            continue;
        }
        // Sized as the blocks size their colliders: whole tiles.
        const Size tiles = SizeFromString(valueOr(data, "TiledSize").asString());
        if (!centredBox(at, Size(kRoomTile * tiles.width, kRoomTile * tiles.height), &box)) continue;
        piece.box = box;
        if (solid) levelPieces.push_back(piece);
        extent = hasExtent ? extent.unionWithRect(box) : box;
        hasExtent = true;
    }
}

bool GameRoom::ownExtent(Rect* box) const {
    if (hasExtent) *box = extent;
    return hasExtent;
}

Rect GameRoom::heroineBody(const Vec2& position) {
    return Rect(position.x - kHeroineWidth / 2, position.y - kHeroineBodyDrop - kHeroineHeight / 2, kHeroineWidth,
                kHeroineHeight);
}

GameRoom::Footing GameRoom::footing(const Rect& body) const {
    // Measured as the step measures a body coming down: a top holds her only from at or under her
    // feet, and a piece that only touches her side holds nothing.
    const float feet = body.getMinY();
    Footing found;
    bool any = false;
    auto offer = [&](Footing::Kind kind, float top) {
        if (any && top <= found.top) return;
        found.kind = kind, found.top = top, any = true;
    };
    // A ceiling's underside pushes her down wherever it touches her, at her side too.
    auto touchesCeiling = [this](const Rect& at) {
        for (const Piece& piece : levelPieces)
            if (piece.kind == Piece::Ceiling && PhysicEngine::slopeTouchesBox(piece.orientation, at, piece.box)) return true;
        return false;
    };
    bool inside = false;
    const bool underCeiling = touchesCeiling(body);
    for (const Piece& piece : levelPieces) {
        const Rect& r = piece.box;
        if (r.getMinX() >= body.getMaxX() || r.getMaxX() <= body.getMinX()) continue;
        switch (piece.kind) {
        case Piece::Box:
            if (r.getMaxY() <= feet)
                offer(Footing::Floor, r.getMaxY());
            else if (r.getMinY() < feet && r.getMinX() < body.getMidX() && r.getMaxX() > body.getMidX())
                inside = true; // under her middle: a wall she only brushes with a side is no floor
            break;
        case Piece::FromAbove:
        case Piece::Ceiling:
            if (r.getMaxY() <= feet) offer(Footing::Floor, r.getMaxY());
            break;
        case Piece::Slope: {
            // The surface where her nearest corner meets it: she comes down onto it, and a body
            // touching the slope is lifted onto it.
            const bool falling = piece.orientation == SlopeFloorFalling;
            const float x = falling ? std::max(body.getMinX(), r.getMinX()) : std::min(body.getMaxX(), r.getMaxX());
            const float t = (x - r.getMinX()) / r.size.width;
            const float surface = falling ? r.getMaxY() - r.size.height * t : r.getMinY() + r.size.height * t;
            if (surface <= feet || PhysicEngine::slopeTouchesBox(piece.orientation, body, r)) offer(Footing::Floor, surface);
            break;
        }
        }
    }
    // Exits know her by her trigger.
    const float left = body.getMidX() - kHeroineTriggerWidth / 2, right = body.getMidX() + kHeroineTriggerWidth / 2;
    auto across = [&](const Rect& zone) { return zone.getMinX() <= right && zone.getMaxX() >= left; };
    for (const Passage& passage : passages) {
        const Rect& r = passage.zone;
        if (!passage.inTheAir || !across(r) || r.getMinY() > body.getMaxY()) continue;
        // Already in it, she is taken at once.
        offer(Footing::Exit, std::min(r.getMaxY(), feet));
    }
    if (underCeiling) {
        found.kind = Footing::UnderCeiling;
        return found;
    }
    // A block at her feet lets her through to whatever lies under it: that is no place to stand.
    if (inside && (!any || found.kind == Footing::Floor)) {
        found.kind = Footing::InsideBlock;
        return found;
    }
    if (!any) {
        found.kind = Footing::Nothing;
        return found;
    }
    // Come to rest on a floor under a ceiling slope that touches her there, she is pushed through it.
    if (found.kind == Footing::Floor && touchesCeiling(Rect(body.getMinX(), found.top, body.size.width, body.size.height))) {
        found.kind = Footing::UnderCeiling;
        return found;
    }
    // Come to rest on a floor inside an exit that only takes her on the ground, she is taken there.
    if (found.kind == Footing::Floor)
        for (const Passage& passage : passages) {
            const Rect& r = passage.zone;
            if (!passage.inTheAir && across(r) && r.getMinY() <= found.top + kHeroineHeight && r.getMaxY() >= found.top) {
                found.kind = Footing::Exit;
                break;
            }
        }
    return found;
}

void GameRoom::keepCameraLimitsToRoom() {
    if (!hasExtent) return;
    // A limits rectangle holds its lower corner in its origin and its upper corner in its size.
    bool kept = false;
    for (Rect* limits : {&cameraLimits, &cameraLimitsBis}) {
        Rect& l = *limits;
        if (l.equals(Rect::ZERO)) continue;
        if (l.origin.x < extent.getMinX() - kScreenWidth || !std::isfinite(l.origin.x)) l.origin.x = extent.getMinX(), kept = true;
        if (l.origin.y < extent.getMinY() - kScreenHeight || !std::isfinite(l.origin.y)) l.origin.y = extent.getMinY(), kept = true;
        if (l.size.width > extent.getMaxX() + kScreenWidth || !std::isfinite(l.size.width)) l.size.width = extent.getMaxX(), kept = true;
        if (l.size.height > extent.getMaxY() + kScreenHeight || !std::isfinite(l.size.height)) l.size.height = extent.getMaxY(), kept = true;
    }
    if (kept)
        log("%s: camera limits reach more than a screen beyond the room (%.0f,%.0f to %.0f,%.0f); they are kept to it",
            source().c_str(), double(extent.getMinX()), double(extent.getMinY()), double(extent.getMaxX()),
            double(extent.getMaxY()));
}

std::string GameRoom::source() const {
    auto* map = dynamic_cast<GameMap*>(getParent());
    return "map " + (map ? map->getFileName() : std::string("(none)")) + ", room " + std::to_string(roomId);
}

std::string GameRoom::objectSource(int objectId) {
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    return (room ? room->source() : std::string("no room")) + ", object " + std::to_string(objectId);
}

void GameRoom::buildRoom() {
    backgroundName = roomDictionary["Background"].asString();

    readCamera(dictionaryAt(roomDictionary, "Camera"));
    readWeather(dictionaryAt(roomDictionary, "Meteo"), "ConstantMeteo", "ConstantWind", source());
    readLight(dictionaryAt(roomDictionary, "Light"), source());
    lightingOn = globalLight != "no";

    if (roomDictionary.count("Others"))
        lucioles = dictionaryAt(roomDictionary, "Others")["Lucioles"].asBool();

    ObjectFactory::buildObjects(this);
    keepCameraLimitsToRoom();
    built = true;
}

void GameRoom::takeBatchNode(const std::string& key, const std::string& texture) {
    SpriteBatchShader* node = LayersGesture::getBatchNode(6, key, texture);
    // Held across the move: taking it off its old parent may drop the last other reference.
    CC_SAFE_RETAIN(node);
    detachBatchNode(key, false);
    LayersGesture* previous = LayersGesture::current;
    LayersGesture::current = this;
    LayersGesture::attachBatchNode(node, key);
    LayersGesture::current = previous;
    CC_SAFE_RELEASE(node);
}

void GameRoom::enter() {
    if (entered) return;

    takeBatchNode("playerSpriteSheet6", "playerSpriteSheet");
    takeBatchNode("plimbo6", "plimbo");
    LayersGesture::current = this;
    for (const char* key : {"playerSpriteSheet6", "plimbo6"}) {
        auto found = batchNodes.find(key);
        if (found != batchNodes.end() && found->second->lighting) found->second->lighting = lighting;
    }

    if (built) {
        for (GameObject* object : objects) {
            if (object->destroyed) continue;
            object->activate();
            object->reset();
            if (auto* door = dynamic_cast<MapTP*>(object)) door->setOpened(false);
        }
    } else {
        buildRoom();
    }

    LightingShader::passEnabled = lightingOn;
    if (lighting) {
        lighting->color = globalLightColor;
        lighting->intensity = globalLightIntensity;
    }
    startMusic();

    // A companion remembered from an earlier entry counts only while the registry still lists it:
    // a finished game run may have freed it.
    const auto& all = GameObject::allObjects;
    if (companion && std::find(all.begin(), all.end(), companion) == all.end()) companion = nullptr;
    if (!companion) companion = ObjectRegistry::findObjectByName("Plimbo");
    if (companion) {
        companion->onEnter();
        if (Sprite* s = companion->getSprite()) s->onEnter();
        companion->stopAnimation();
        companion->playAnimation("plimbo_stand", 16.666667f, true, false);
    }

    if (camera) camera->shaking = false;
    entered = true;
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 99, false);
}

void GameRoom::startMusic() {
    SoundEngine* sound = SoundEngine::getInstance();
    if (!sound) return;
    if (musicName.empty()) {
        sound->stopMusic();
        return;
    }
    for (int i = 0; i < int(AudioStrut::SoundsBGMsCount); ++i)
        if (musicName == musicNames[i]) {
            sound->playMusic(i);
            sound->fadeInMusic(1.0f, musicVolume);
            return;
        }
    // A name outside the table leaves the current music playing.
}

void GameRoom::leave() {
    if (!entered) return;
    for (GameObject* object : objects)
        if (!object->destroyed) object->deactivate();

    // Shots, loose marbles and bombs belong to no room.
    static const char* const roomless[] = {"Projectile", "SoulProjectile", "AcidProjectile", "Bille",
                                           "HaraoBomb"};
    for (size_t i = GameObject::allObjects.size(); i-- > 0;) {
        if (i >= GameObject::allObjects.size()) continue;
        GameObject* object = GameObject::allObjects[i];
        for (const char* kind : roomless)
            if (object->isType(kind)) {
                object->deactivate();
                break;
            }
    }
    for (GameObject* object : GameObject::allObjects)
        if (object->getName() == "LucioleDeco") object->unscheduleUpdate();
    for (size_t i = GameObject::allObjects.size(); i-- > 0;) {
        if (i >= GameObject::allObjects.size()) continue;
        GameObject* object = GameObject::allObjects[i];
        if (object->roomId != -1) continue;
        stopRoomActions(object);
        object->roomLeft();
    }

    entered = false;
    setVisible(false);
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

Action* GameRoom::runOnVisitor(Node* visitor, Action* action) {
    if (!visitor || !action) return nullptr;
    action->setTag(kRoomActionTag);
    return visitor->runAction(action);
}

void GameRoom::stopRoomActions(GameObject* visitor) {
    if (!visitor) return;
    for (Node* target : {static_cast<Node*>(visitor), static_cast<Node*>(visitor->getSprite())})
        if (target && target->getActionManager()) target->getActionManager()->removeAllActionsByTag(kRoomActionTag, target);
}

bool GameRoom::outOfView(const Vec2& o, const Size& s, const Vec2& c, float z) {
    double mx = 320.0 / double(z), my = 180.0 / double(z);
    return double(o.x - s.width / 2 - c.x) > mx || double(c.x - o.x - s.width / 2) > mx ||
           double(o.y - s.height / 2 - c.y) > my || double(c.y - o.y - s.height / 2) > my;
}

void GameRoom::updatePlayerLight() {
    Camera2D* cam = camera ? camera : Camera2D::current;
    if (!playerLight || !player || !cam) return;
    Sprite* body = player->getSprite();
    const Vec2 at = body ? body->getPosition() : player->getObjectPosition();
    const float zoom = cam->zoom;
    playerLight->position = (at + getPosition()) * zoom;
    playerLight->size = Size(270 * zoom, 270 * zoom);
    Sprite* halo = playerLight->halo;
    halo->setPosition(playerLight->position);
    const float height = halo->getContentSize().height;
    if (height > 0) halo->setScale(playerLight->size.height / height * zoom);
    halo->setOpacity(135);
}

void GameRoom::update(float) {
    updatePlayerLight();
    Camera2D* cam = camera ? camera : Camera2D::current;
    if (!cam) return;
    for (GameObject* object : objects) {
        if (object->destroyed) continue;
        if (!outOfView(object->getObjectPosition(), object->objectSize, cam->position, cam->zoom)) {
            object->resumeObject();
        } else if ((object->cullable && object->body && !object->body->frozen) ||
                   object->getName() == "Urchin") {
            object->pauseObject();
        }
    }
}

void GameRoom::saveState(ValueMap& mapState) {
    std::string key = stateKey();
    if (!mapState.count(key)) mapState[key] = Value(ValueMap());
    ValueMap& state = mapState[key].asValueMap();
    for (GameObject* object : objects)
        object->saveState(state);
}

void GameRoom::loadState(ValueMap& mapState) {
    auto it = mapState.find(stateKey());
    if (it == mapState.end()) return;
    ValueMap& state = it->second.asValueMap();
    for (GameObject* object : objects)
        object->loadState(state);
}

void GameRoom::destroyObjects() {
    if (!built) return;
    std::vector<GameObject*> list;
    list.swap(objects);
    for (GameObject* object : list) {
        // Objects of the room still in the registry (the room was never left, as when the game
        // run ends) carry the registry's reference too; destroying them takes it with it.
        const auto& all = GameObject::allObjects;
        const bool listed = std::find(all.begin(), all.end(), object) != all.end();
        object->destroyObject();
        if (listed) object->release(); // the registry's reference
        object->release();             // the room's own reference
    }
    built = false;
}

void GameRoom::addLucioleDeco(bool randomOffset, const Vec2& position) {
    Vec2 at = position;
    if (randomOffset) {
        float dx = float(GameRandom::next() % 100);
        float dy = float(GameRandom::next() % 100);
        at += Vec2(dx, dy);
    }
    // Made through the class table, which alone sees the object classes.
    auto maker = ObjectFactory::creators().find("LucioleDeco");
    if (maker == ObjectFactory::creators().end()) return;
    char text[64];
    snprintf(text, sizeof text, "{%.9g,%.9g}", double(at.x), double(at.y));
    ValueMap place{{"Position", Value(std::string(text))}};
    GameObject* firefly = maker->second(place, lighting);
    if (!firefly) return;
    firefly->retain(); // the room's own reference, as for every object of its list
    objects.push_back(firefly);
}

GameObject* GameRoom::findObjectByName(const std::string& name) const {
    return ObjectRegistry::findObjectByName(name, objects);
}

std::vector<GameObject*> GameRoom::findObjectsByType(const std::string& type) const {
    return ObjectRegistry::findObjectsByType(type, objects);
}
