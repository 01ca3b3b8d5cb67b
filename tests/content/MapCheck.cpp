// The content check of the built maps (see MapCheck.h).
#include "MapCheck.h"
#include "WorldWalk.h"

#include "actors/Ennemi.h"
#include "actors/NeoEnnemi.h"
#include "core/AnimationBuilder.h"
#include "core/ResourceArchives.h"
#include "enemies/AcidFrogus.h"
#include "enemies/DarkBlob.h"
#include "enemies/FieldFrogg.h"
#include "enemies/Fishman.h"
#include "enemies/Gargole.h"
#include "enemies/Goblin.h"
#include "enemies/Knight.h"
#include "enemies/SkullShell.h"
#include "objects/CollectibleFunctions.h"
#include "objects/DoorObject.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "shell/LoadingScreen.h"
#include "shell/Preloading.h"
#include "ui/LevelSelection.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"
#include "world/Camera2D.h"
#include "world/SpriteBackgrounds.h"
#include "ui/Interface.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

USING_NS_CC;

namespace mapcheck {

std::string Finding::text() const {
    std::string t = "map " + map;
    if (room >= 0) t += " room " + std::to_string(room);
    if (object >= 0) t += " object " + std::to_string(object);
    return t + ": " + why;
}

namespace {

// The classes of the factory's "MapTP" rows that are no doors: the start point, the library's
// teleporter (its target is set in play) and the respawn area.
const std::set<std::string> kNotDoors = {"StartingGame", "Teleporter", "RepopArea"};

struct Door {
    std::string map;
    int room = 0;
    long long id = 0;
    std::string toMap;
    int toRoom = 0, toObject = 0;
};

// A link id as the door reads it: missing reads 0, a text that is no number leads nowhere (-1).
int linkId(const ValueMap& data, const char* key) {
    auto found = data.find(key);
    if (found == data.end()) return 0;
    if (found->second.getType() == Value::Type::STRING) {
        const std::string& text = found->second.asString();
        char* end = nullptr;
        std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end) return -1;
    }
    return found->second.asInt();
}

std::string textOf(const ValueMap& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? std::string() : found->second.asString();
}

// The sheets and shared animations a game run loads before it builds a world.
void preloadAsAGameRun() {
    for (const std::string& sheet : Preloading::sheetNames())
        for (const std::string& archive : LoadingScreen::kArchives)
            if (archiveHolds(archive, sheet + ".png")) {
                loadSpriteSheetFromArchive(archive, sheet);
                break;
            }
    for (const std::string& name : Preloading::animationNames())
        LoadingScreen::buildNumberedAnimation(name);
}

// What a map says of where she starts: its respawn point and, opened directly, its start block.
struct MapStarts {
    std::string repopMap;
    int repopRoom = -1;
    long long repopObject = -1;
    bool hasStart = false;
    int startRoom = -1;
    Vec2 startPosition;
};

// A place she arrives at in a room, and how a finding names it.
struct Arrival {
    std::string map;
    int room = 0;
    Vec2 at;
    std::string what;
};

std::string pixels(float distance) {
    return std::to_string(int(std::lround(distance))) + " px";
}

// The room's background: one the backgrounds archive has all three layers of, or none on a room
// its map marks dark on purpose. Any other room is drawn against plain black.
void checkBackground(const std::string& map, int roomId, const ValueMap& room, std::vector<Finding>& out) {
    const std::string name = textOf(room, "Background");
    if (name.empty()) {
        auto dark = room.find("DarkOnPurpose");
        if (dark == room.end() || !dark->second.asBool())
            out.push_back({map, roomId, -1,
                           "has no background, so it is drawn against black (a room dark on purpose "
                           "says so: background - dark)"});
        return;
    }
    for (const char* layer : {"a", "b", "c"}) {
        const std::string file = SpriteBackgrounds::frameFile(name + layer, 0);
        if (!archiveHolds("backgrounds.dat", file))
            out.push_back({map, roomId, -1,
                           "its background \"" + name + "\" has no picture " + file + " in backgrounds.dat"});
    }
}

// What the rules of a room's shape read: its solid blocks and the platforms crossed from below (as
// the grid made them), its camera limits as the game gathers them, and its zoom on entry and after.
struct RoomShape {
    std::string map;
    int room = 0;
    std::vector<Rect> solids, platforms;
    Rect limits, limitsBis;
    int limitsCount = 0, limitsBisCount = 0;
    float zoomFrom = 1, zoomTo = 1;
    std::string background;
    // The objects placed in it: id, what a finding calls it, where its centre is, whether its map
    // marks it inside solid ground on purpose.
    struct Placed {
        long long id;
        std::string what;
        Vec2 at;
        bool inSolidOnPurpose;
    };
    std::vector<Placed> placed;
    // The camera's area (origin: lower corner, size fields: upper corner), widened by the second
    // area a room's events may move it to.
    float minX() const { return limitsBisCount ? std::min(limits.origin.x, limitsBis.origin.x) : limits.origin.x; }
    float maxX() const { return limitsBisCount ? std::max(limits.size.width, limitsBis.size.width) : limits.size.width; }
    float minY() const { return limitsBisCount ? std::min(limits.origin.y, limitsBis.origin.y) : limits.origin.y; }
    float maxY() const { return limitsBisCount ? std::max(limits.size.height, limitsBis.size.height) : limits.size.height; }
};

Rect rectAt(const ValueMap& data) {
    const Vec2 at = PointFromString(textOf(data, "Position"));
    const Size size = SizeFromString(textOf(data, "SpriteSize"));
    return Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
}

std::string span(float from, float to) {
    return std::to_string(int(std::lround(from))) + ".." + std::to_string(int(std::lround(to)));
}

// Every place she can stand lies inside the camera limits, her body's half width aside: a top of a
// block or platform with room for her above it, under the room's highest block. Out of the limits
// the camera stops and she walks off the view.
void checkStandingInView(const RoomShape& r, std::vector<Finding>& out) {
    if (!r.limitsCount || r.solids.empty()) return;
    float roomTop = -1e9f;
    for (const Rect& s : r.solids) roomTop = std::max(roomTop, s.getMaxY());
    std::vector<Rect> surfaces = r.solids;
    surfaces.insert(surfaces.end(), r.platforms.begin(), r.platforms.end());
    for (const Rect& s : surfaces) {
        const float top = s.getMaxY();
        if (top + kHeroineHeight > roomTop) continue;
        // The stretches of its top that no block over her head covers.
        std::vector<std::pair<float, float>> free = {{s.getMinX(), s.getMaxX()}};
        for (const Rect& o : r.solids) {
            if (!(o.getMinY() < top + kHeroineHeight && o.getMaxY() > top)) continue;
            std::vector<std::pair<float, float>> left;
            for (auto [a, b] : free) {
                if (o.getMinX() > a) left.push_back({a, std::min(b, o.getMinX())});
                if (o.getMaxX() < b) left.push_back({std::max(a, o.getMaxX()), b});
            }
            free.clear();
            for (auto piece : left)
                if (piece.second > piece.first) free.push_back(piece);
        }
        const float half = kHeroineWidth / 2;
        for (auto [a, b] : free) {
            const bool outX = a < r.minX() - half || b > r.maxX() + half;
            const bool outY = top < r.minY() || top + kHeroineHeight > r.maxY();
            if (outX || outY)
                out.push_back({r.map, r.room, -1,
                               "she can stand at x " + span(a, b) + " on y " + span(top, top) +
                                   ", outside the camera limits x " + span(r.minX(), r.maxX()) + " y " +
                                   span(r.minY(), r.maxY()) + ": the camera stops and she leaves the view"});
        }
    }
}

// No object's centre lies inside a solid block, unless its map marks it so (InSolid=true): it
// would be drawn buried, or be out of her reach.
void checkNothingInsideSolid(const RoomShape& r, std::vector<Finding>& out) {
    for (const RoomShape::Placed& p : r.placed) {
        if (p.inSolidOnPurpose) continue;
        for (const Rect& s : r.solids)
            if (p.at.x > s.getMinX() && p.at.x < s.getMaxX() && p.at.y > s.getMinY() && p.at.y < s.getMaxY()) {
                out.push_back({r.map, r.room, p.id,
                               p.what + " lies inside solid ground (the block at x " +
                                   span(s.getMinX(), s.getMaxX()) + " y " + span(s.getMinY(), s.getMaxY()) +
                                   "); one there on purpose says so: InSolid=true"});
                break;
            }
    }
}

// The view the game draws, in design pixels, and where the run puts the world's origin: at its
// centre, where the camera's point lands.
const Size kView(480, 270);
// The back layer drops as the camera climbs (a sixty-first of its height), so a room's top edge may
// show a strip of a few pixels; more is a band of black.
constexpr float kBackgroundSlack = 3;

// The camera positions a room allows at a zoom: the corners of the region its limits leave (a
// limits area narrower than the view keeps the camera at one place on that axis).
std::vector<Vec2> cameraCorners(const RoomShape& r, float zoom) {
    const Camera2D::Region region = Camera2D::allowedRegion(r.limits, kView, zoom);
    std::vector<Vec2> corners;
    for (float x : {region.clampX(-1e9f), region.clampX(1e9f)})
        for (float y : {region.clampY(-1e9f), region.clampY(1e9f)})
            corners.push_back(Vec2(x, y));
    return corners;
}

std::vector<float> zoomsOf(const RoomShape& r) {
    std::vector<float> zooms;
    for (float z : {r.zoomFrom, r.zoomTo})
        if (z > 0 && std::find(zooms.begin(), zooms.end(), z) == zooms.end()) zooms.push_back(z);
    return zooms;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// The background's back layer (its pictures are opaque) fills the whole view wherever the camera
// may stand, at the room's zoom on entry and after: the map scales the background with the room.
// Its layers are placed by the game's own background node, under a world node scaled as the map
// scales itself.
void checkBackgroundCoversView(const RoomShape& r, std::vector<Finding>& out) {
    if (r.background.empty() || !r.limitsCount) return;
    if (!archiveHolds("backgrounds.dat", SpriteBackgrounds::frameFile(r.background + "a", 0))) return;
    for (float zoom : zoomsOf(r)) {
        Node* screen = Node::create();
        screen->setPosition(kView.width / 2, kView.height / 2);
        Layer* world = Layer::create();
        world->setContentSize(kView);
        world->setScale(zoom);
        world->setPosition((zoom - 1) * kView.width / 2, (zoom - 1) * kView.height / 2);
        screen->addChild(world);
        testing::internal::CaptureStderr();
        SpriteBackgrounds* background = SpriteBackgrounds::create(r.background);
        testing::internal::GetCapturedStderr();
        if (!background) return;
        world->addChild(background);
        Camera2D* camera = Camera2D::create();
        background->camera = camera;
        Rect worst;
        float worstGap = 0;
        bool short_ = false;
        for (const Vec2& at : cameraCorners(r, zoom)) {
            camera->setPosition(at.x, at.y);
            background->update(0);
            Node* back = background->getChildByTag(0);
            if (!back) continue;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (Node* panel : back->getChildren()) {
                const Rect box = panel->getBoundingBox();
                for (const Vec2& corner : {Vec2(box.getMinX(), box.getMinY()), Vec2(box.getMaxX(), box.getMaxY())}) {
                    const Vec2 p = back->convertToWorldSpace(corner);
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
            }
            const float gap = std::max({x0, y0, kView.width - x1, kView.height - y1});
            if (gap > kBackgroundSlack && (!short_ || gap > worstGap)) {
                short_ = true;
                worstGap = gap;
                worst = Rect(x0, y0, x1 - x0, y1 - y0);
            }
        }
        background->camera = nullptr;
        background->unloadLayerFrames();
        if (short_)
            out.push_back({r.map, r.room, -1,
                           "its background \"" + r.background + "\" does not fill the view at zoom " + number(zoom) +
                               ": its back layer spans x " + span(worst.getMinX(), worst.getMaxX()) + " y " +
                               span(worst.getMinY(), worst.getMaxY()) + " of the view's 0..480 x 0..270"});
    }
}

// The HUD's panels as the game shows them (the orbs', the skills' and the counters' boxes), in view
// pixels: a panel made and shown as a run shows it, its slides run to their end.
std::vector<std::pair<std::string, Rect>> hudPanels() {
    std::vector<std::pair<std::string, Rect>> panels;
    Interface* previous = Interface::instance;
    Interface* panel = Interface::create();
    if (!panel) return panels;
    panel->retain();
    panel->onEnter();
    Interface::show();
    for (int i = 0; i < 40; ++i)
        Director::getInstance()->getActionManager()->update(0.05f);
    panels.push_back({"orb panel", panel->orbPanel->getBoundingBox()});
    panels.push_back({"skill panel", panel->skillPanel->getBoundingBox()});
    for (Interface::ItemBox* box : panel->itemBoxes)
        panels.push_back({"counter box " + Interface::itemName(box->category, box->index), box->getBoundingBox()});
    Interface::panelsShown = false;
    panel->onExit();
    panel->release();
    Interface::instance = previous;
    return panels;
}

// No place she arrives at draws her under a HUD panel, at the room's zoom on entry or after: the
// camera starts on her, inside the room's limits.
void checkArrivalsClearOfHud(const RoomShape& r, const Vec2& at, const std::string& what,
                             const std::vector<std::pair<std::string, Rect>>& panels, std::vector<Finding>& out) {
    if (!r.limitsCount) return;
    for (float zoom : zoomsOf(r)) {
        const Camera2D::Region region = Camera2D::allowedRegion(r.limits, kView, zoom);
        const Vec2 camera(region.clampX(at.x), region.clampY(at.y));
        const Vec2 centre = Vec2(kView.width / 2, kView.height / 2) + (at - camera) * zoom;
        const Rect body(centre.x - kHeroineWidth * zoom / 2, centre.y - kHeroineHeight * zoom / 2,
                        kHeroineWidth * zoom, kHeroineHeight * zoom);
        for (const auto& [name, box] : panels)
            if (body.intersectsRect(box)) {
                out.push_back({r.map, r.room, -1,
                               what + " draws her under the HUD's " + name + " at zoom " + number(zoom) +
                                   " (she at x " + span(body.getMinX(), body.getMaxX()) + " y " +
                                   span(body.getMinY(), body.getMaxY()) + ", the panel at x " +
                                   span(box.getMinX(), box.getMaxX()) + " y " + span(box.getMinY(), box.getMaxY()) +
                                   " of the view)"});
                return;
            }
    }
}

// The columns of a sheet frame that hold any paint, counted from the frame's centre: the door as
// drawn. Empty when the picture cannot be read.
std::optional<std::pair<float, float>> drawnColumns(const std::string& archive, const std::string& sheet,
                                                    const std::string& frameName) {
    // Read once per run of the check, and given back when the program ends.
    struct HeldPicture {
        Image* image = nullptr;
        ~HeldPicture() {
            if (image) image->release();
        }
    };
    static std::map<std::string, HeldPicture> pictures;
    Image*& picture = pictures[archive + "/" + sheet].image;
    if (!picture) {
        FileUtils* files = FileUtils::getInstance();
        ssize_t size = 0;
        unsigned char* bytes = files->getFileDataFromZip(files->fullPathForFilename(archive), sheet + ".png", &size);
        if (!bytes) return std::nullopt;
        picture = new Image();
        const bool read = picture->initWithImageData(bytes, size);
        std::free(bytes);
        if (!read) return std::nullopt;
    }
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame || frame->isRotated()) return std::nullopt;
    const Rect rect = frame->getRect();
    const int x0 = int(rect.getMinX()), y0 = int(rect.getMinY()), w = int(rect.size.width), h = int(rect.size.height);
    if (x0 < 0 || y0 < 0 || x0 + w > picture->getWidth() || y0 + h > picture->getHeight()) return std::nullopt;
    int first = w, last = -1;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (picture->getData()[(size_t(y) * size_t(picture->getWidth()) + size_t(x)) * 4 + 3] > 0) {
                first = std::min(first, x - x0);
                last = std::max(last, x - x0);
            }
    if (last < 0) return std::nullopt;
    return std::make_pair(float(first) - w / 2.0f, float(last + 1) - w / 2.0f);
}

// A door answers Up over its trigger: the door as drawn (its shut picture's painted columns) lies
// within it, or she stands on the door and Up does nothing.
void checkDoorPictureWithinTrigger(const BuiltObject& p, DoorObject* door, std::vector<Finding>& out) {
    if (!door->triggerCollider) return;
    const std::string frame = textOf(p.data, "EditorName") + "_0000.png";
    const auto drawn = drawnColumns("materials.dat", "materialsSpriteSheet", frame);
    if (!drawn) return;
    const float half = door->triggerCollider->getRect().size.width / 2;
    if (drawn->first < -half - 0.5f || drawn->second > half + 0.5f)
        out.push_back({p.map, p.room, p.id,
                       "its picture " + frame + " is drawn over x " + span(drawn->first, drawn->second) +
                           " about its centre, wider than the part that answers Up (x " + span(-half, half) +
                           "): a door's picture is twice as wide as the door drawn in it"});
}

// Logged lines, the first of them, for a finding.
std::string firstLine(const std::string& log) {
    return log.substr(0, log.find('\n'));
}

// The animations a class acts on at a frame index (a weapon box live from a frame on, a shot at a
// frame, timed steps spanning frames), each with the frames it needs at least. A shorter sheet
// loads clean and the object still plays, but the box is never live or the shot never leaves.
std::vector<std::pair<std::string, int>> framesNeeded(GameObject* object) {
    if (auto* knight = dynamic_cast<Knight*>(object))
        return {{knight->nameOf(Knight::Attack), Knight::kFirstLiveFrame + 1}};
    if (auto* goblin = dynamic_cast<Goblin*>(object))
        return {{goblin->nameOf(Goblin::Attack), Goblin::kFirstLiveFrame + 1}};
    if (auto* fishman = dynamic_cast<Fishman*>(object))
        return {{fishman->nameOf(Fishman::HitUp), Fishman::kHighStabLiveFrame + 1},
                {fishman->nameOf(Fishman::HitDown), Fishman::kLowStabLiveFrame + 1}};
    if (dynamic_cast<DarkBlob*>(object)) return {{DarkBlob::animationNames[4], DarkBlob::kShotFrame + 1}};
    if (auto* shell = dynamic_cast<SkullShell*>(object))
        return {{shell->animationName(2), SkullShell::kShotFrame + 1}};
    if (dynamic_cast<Gargole*>(object)) return {{Gargole::animationNames[1], Gargole::kAttackFrames}};
    if (dynamic_cast<FieldFrogg*>(object))
        return {{FieldFrogg::animationNames[1], FieldFrogg::kAttackFrames}};
    if (dynamic_cast<AcidFrogus*>(object))
        return {{AcidFrogus::animationNames[1], AcidFrogus::kAttackFrames}};
    return {};
}

} // namespace

std::vector<std::string> levelSelectionZones() {
    std::vector<std::string> zones;
    for (const std::string& zone : LevelSelection::zoneNameList())
        if (zone != "QuickTest") zones.push_back(zone);
    return zones;
}

std::vector<Finding> checkMapFolder(const std::string& folder) {
    return checkMapFolder(folder, levelSelectionZones());
}

std::vector<Finding> checkMapFolder(const std::string& folder,
                                    const std::optional<std::vector<std::string>>& zones) {
    std::vector<Finding> out;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".plist") files.push_back(e.path().stem().string());
    std::sort(files.begin(), files.end());

    std::map<std::string, std::map<int, std::set<long long>>> objects; // map -> room -> object ids
    std::map<std::string, MapStarts> starts;
    std::vector<Door> doors;
    std::vector<BuiltObject> placed;
    std::vector<RoomShape> shapes;
    const auto& creators = ObjectFactory::creators();
    for (const std::string& name : files) {
        // The map is read as a game run reads it; anything it logs is a data error.
        testing::internal::CaptureStderr();
        GameMap* map = GameMap::create(folder + "/" + name + ".plist");
        if (map) map->retain();
        const std::string logged = testing::internal::GetCapturedStderr();
        if (!logged.empty()) out.push_back({name, -1, -1, "loading logs \"" + firstLine(logged) + "\""});
        if (!map) {
            out.push_back({name, -1, -1, "does not load"});
            continue;
        }
        auto& rooms = objects[name];
        MapStarts& start = starts[name];
        start.repopMap = map->repopMapName;
        start.repopRoom = map->repopRoomId;
        start.repopObject = map->repopObjectId;
        // Reading the map fills in an empty start block: the file tells whether it has one.
        start.hasStart =
            FileUtils::getInstance()->getValueMapFromFile(folder + "/" + name + ".plist").count("Player") > 0;
        start.startRoom = map->startRoomId;
        start.startPosition = map->startPosition;
        // Each room holds its own dictionary, as the map handed it over.
        for (GameRoom* gameRoom : map->rooms) {
            ValueMap& room = gameRoom->roomDictionary;
            const int roomId = room["RoomID"].asInt();
            auto& ids = rooms[roomId];
            checkBackground(name, roomId, room, out);
            shapes.push_back({name, roomId});
            RoomShape& shape = shapes.back();
            shape.background = textOf(room, "Background");
            if (room["Camera"].getType() == Value::Type::MAP) {
                ValueMap& camera = room["Camera"].asValueMap();
                shape.zoomFrom = camera["CameraZoomFrom"].asFloat();
                shape.zoomTo = camera["CameraZoomTo"].asFloat();
            }
            if (room["Objects"].getType() != Value::Type::MAP) continue;
            for (auto& [objectKey, objectValue] : room["Objects"].asValueMap()) {
                if (objectValue.getType() != Value::Type::MAP) continue;
                const ValueMap& data = objectValue.asValueMap();
                const long long id = data.count("ID") ? data.at("ID").asInt() : -1;
                ids.insert(id);
                const std::string type = textOf(data, "Type"), editor = textOf(data, "EditorName");
                const ObjectFactory::Choice choice = ObjectFactory::choose(data);
                if (choice.result == ObjectFactory::Result::CameraLimits ||
                    choice.result == ObjectFactory::Result::CameraLimitsBis) {
                    const bool bis = choice.result == ObjectFactory::Result::CameraLimitsBis;
                    ObjectFactory::addCameraLimits(bis ? shape.limitsBis : shape.limits,
                                                   bis ? shape.limitsBisCount : shape.limitsCount,
                                                   PointFromString(textOf(data, "Position")),
                                                   SizeFromString(textOf(data, "SpriteSize")));
                    continue;
                }
                const bool piece = type == "Editable" && data.count("BlocType") &&
                                   !(data.count("Deco") && data.at("Deco").asBool());
                if (piece && textOf(data, "BlocType") == "bloc" && data.count("InitialID") &&
                    data.at("InitialID").asInt() == 1)
                    shape.solids.push_back(rectAt(data));
                else if (piece && textOf(data, "BlocType") == "blocuni")
                    shape.platforms.push_back(rectAt(data));
                else if (!piece && data.count("Position"))
                    shape.placed.push_back({id, type + " \"" + editor + "\"",
                                            PointFromString(textOf(data, "Position")),
                                            data.count("InSolid") && data.at("InSolid").asBool()});
                if (choice.result == ObjectFactory::Result::Nothing) {
                    out.push_back({name, roomId, id, "the factory knows no " + type + " \"" + editor + "\""});
                    continue;
                }
                if (choice.result == ObjectFactory::Result::Object && !creators.count(choice.className))
                    out.push_back({name, roomId, id,
                                   type + " \"" + editor + "\" needs class " + choice.className +
                                       ", which the game does not build"});
                const std::string content = textOf(data, "Contain");
                if (!content.empty() && CollectibleFunctions::objectFromName(content) < 0)
                    out.push_back(
                        {name, roomId, id, "contains \"" + content + "\", which is no content kind"});
                if (choice.result == ObjectFactory::Result::Object)
                    placed.push_back({name, roomId, id, choice.className, data, nullptr});
                if (type == "MapTP" && choice.result == ObjectFactory::Result::Object &&
                    !kNotDoors.count(choice.className)) {
                    const int toRoom = linkId(data, "LinkedRoom"), toObject = linkId(data, "LinkedDoor");
                    // A link of -1 is a door she only arrives through: the game does not let her use
                    // it. A link that is no number reads so too, and the door's class logs it when built.
                    if (toRoom == -1 || toObject == -1) continue;
                    const std::string linked = textOf(data, "LinkedMap");
                    doors.push_back({name, roomId, id, linked.empty() ? name : linked, toRoom, toObject});
                }
            }
        }
        map->release();
    }

    for (const RoomShape& shape : shapes) {
        checkStandingInView(shape, out);
        checkNothingInsideSolid(shape, out);
        checkBackgroundCoversView(shape, out);
    }

    // Every door leads to an object of an existing room, and a door of that room leads back.
    for (const Door& d : doors) {
        auto toMap = objects.find(d.toMap);
        if (toMap == objects.end()) {
            out.push_back({d.map, d.room, d.id, "leads to map " + d.toMap + ", which does not exist"});
            continue;
        }
        auto toRoom = toMap->second.find(d.toRoom);
        if (toRoom == toMap->second.end()) {
            out.push_back(
                {d.map, d.room, d.id,
                 "leads to room " + std::to_string(d.toRoom) + " of " + d.toMap + ", which does not exist"});
            continue;
        }
        if (!toRoom->second.count(d.toObject)) {
            out.push_back({d.map, d.room, d.id,
                           "leads to object " + std::to_string(d.toObject) + " of room " +
                               std::to_string(d.toRoom) + " of " + d.toMap + ", which does not exist"});
            continue;
        }
        const bool back = std::any_of(doors.begin(), doors.end(), [&d](const Door& o) {
            return o.map == d.toMap && o.room == d.toRoom && o.toMap == d.map && o.toRoom == d.room;
        });
        if (!back)
            out.push_back({d.map, d.room, d.id,
                           "no door of room " + std::to_string(d.toRoom) + " of " + d.toMap +
                               " leads back to room " + std::to_string(d.room)});
    }

    // Each object built by its own class, as a game run builds it: after the run's preload and with
    // the heroine made. A frame or animation the class needs and does not find is logged; a door's
    // leaf opens from its first frame to its last, so it needs two; an animation a class acts on at
    // a frame index needs that frame.
    preloadAsAGameRun();
    PlayerObject::create(Vec2(0, 0));
    for (BuiltObject& p : placed) {
        auto creator = creators.find(p.className);
        if (creator == creators.end()) continue;
        testing::internal::CaptureStderr();
        GameObject* object = creator->second(p.data, nullptr);
        const std::string logged = testing::internal::GetCapturedStderr();
        if (!object) out.push_back({p.map, p.room, p.id, p.className + " refuses the object's data"});
        if (!logged.empty())
            out.push_back({p.map, p.room, p.id, "building it logs \"" + firstLine(logged) + "\""});
        if (!object) continue;
        // Kept for the walk through the world below.
        object->retain();
        p.object = object;
        if (auto* door = dynamic_cast<DoorObject*>(object)) {
            checkDoorPictureWithinTrigger(p, door, out);
            const std::string editor = textOf(p.data, "EditorName");
            const size_t frames = buildAnimation(editor, "materialsSpriteSheet")->getFrames().size();
            if (frames < 2)
                out.push_back({p.map, p.room, p.id,
                               "the door's animation " + editor + " has " + std::to_string(frames) +
                                   " frame(s); it opens from the first to the last"});
        }
        for (const auto& [animation, needed] : framesNeeded(object)) {
            if (animation.empty()) continue;
            auto found = object->animations.find(animation);
            const int frames = found != object->animations.end() && found->second
                                   ? int(found->second->getFrames().size())
                                   : 0;
            if (frames < needed)
                out.push_back({p.map, p.room, p.id,
                               "the animation " + animation + " has " + std::to_string(frames) +
                                   " frame(s); " + p.className + " acts on its frame " +
                                   std::to_string(needed - 1) + ", so it needs " + std::to_string(needed)});
        }
    }

    // No enemy within reach of a place she arrives at: the start points, respawn areas and pads, the
    // doors and exits other doors lead to, and the start block of a map opened directly.
    std::map<std::tuple<std::string, int, long long>, const BuiltObject*> byId;
    for (const BuiltObject& p : placed)
        if (p.object) byId[{p.map, p.room, p.id}] = &p;
    std::vector<Arrival> arrivals;
    for (const BuiltObject& p : placed) {
        if (!p.object) continue;
        const std::string id = " (object " + std::to_string(p.id) + ")";
        if (p.className == "StartingGame")
            arrivals.push_back({p.map, p.room, p.object->getPosition(), "the start point" + id});
        else if (p.className == "RepopArea")
            arrivals.push_back({p.map, p.room, p.object->getPosition(), "the respawn area" + id});
        else if (p.className == "Teleporter")
            arrivals.push_back({p.map, p.room, p.object->getPosition(), "the pad" + id});
    }
    std::set<std::tuple<std::string, int, long long>> doorArrivals;
    for (const Door& d : doors) {
        auto target = byId.find({d.toMap, d.toRoom, d.toObject});
        if (target == byId.end() || !doorArrivals.insert(target->first).second) continue;
        const BuiltObject& t = *target->second;
        arrivals.push_back({t.map, t.room, t.object->getPosition(),
                            "the arrival at door " + std::to_string(t.id)});
    }
    for (const auto& [name, start] : starts)
        if (start.hasStart)
            arrivals.push_back({name, start.startRoom, start.startPosition, "the map's start"});
    const auto panels = hudPanels();
    for (const Arrival& a : arrivals)
        for (const RoomShape& shape : shapes)
            if (shape.map == a.map && shape.room == a.room) checkArrivalsClearOfHud(shape, a.at, a.what, panels, out);
    for (const BuiltObject& p : placed) {
        if (!dynamic_cast<Ennemi*>(p.object) && !dynamic_cast<NeoEnnemi*>(p.object)) continue;
        for (const Arrival& a : arrivals) {
            if (a.map != p.map || a.room != p.room) continue;
            const float distance = p.object->getPosition().distance(a.at);
            if (distance < kEnemyClearance)
                out.push_back({p.map, p.room, p.id,
                               p.className + " stands " + pixels(distance) + " from " + a.what +
                                   ", nearer than " + pixels(kEnemyClearance)});
        }
    }

    std::vector<MapRooms> maps;
    for (const auto& [name, rooms] : objects) {
        maps.push_back({name, {}});
        for (const auto& room : rooms)
            maps.back().rooms.push_back(room.first);
    }
    if (zones) {
        std::map<std::string, int> entered;
        for (Finding& f : walkTheWorld(maps, placed, *zones, &entered))
            out.push_back(std::move(f));
        // A continue starts at the map's respawn point: it lies in the room she first entered the
        // map by (the room the book, egg, pad or door that first leads into it arrives in), so a
        // continue never puts her in a room she has not seen.
        for (const auto& [name, start] : starts) {
            if (start.repopRoom < 0 || start.repopObject < 0) continue;
            const std::string repopMap = start.repopMap.empty() ? name : start.repopMap;
            const std::string point = "the respawn point (room " + std::to_string(start.repopRoom) +
                                      " object " + std::to_string(start.repopObject) + " of " + repopMap + ")";
            auto inRoom = objects.find(repopMap);
            if (inRoom == objects.end() || !inRoom->second.count(start.repopRoom) ||
                !inRoom->second.at(start.repopRoom).count(start.repopObject)) {
                out.push_back({name, -1, -1, point + " does not exist"});
                continue;
            }
            auto first = entered.find(repopMap);
            if (first != entered.end() && first->second != start.repopRoom)
                out.push_back({name, -1, -1,
                               point + " is not in room " + std::to_string(first->second) +
                                   ", the room she first enters " + repopMap + " by"});
        }
    }
    for (BuiltObject& p : placed)
        if (p.object) p.object->release();
    return out;
}

} // namespace mapcheck
