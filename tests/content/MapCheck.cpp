// The content check of the built maps (see MapCheck.h).
#include "MapCheck.h"
#include "WorldWalk.h"

#include "actors/Ennemi.h"
#include "actors/NeoEnnemi.h"
#include "actors/NonPlayable.h"
#include "actors/UpPlace.h"
#include "core/AnimationBuilder.h"
#include "core/ResourceArchives.h"
#include "effects/CustomLabel.h"
#include "effects/LayersGesture.h"
#include "enemies/AcidFrogus.h"
#include "enemies/DarkBlob.h"
#include "enemies/FieldFrogg.h"
#include "enemies/Fishman.h"
#include "enemies/Gargole.h"
#include "enemies/Goblin.h"
#include "enemies/Knight.h"
#include "enemies/SkullShell.h"
#include "events/ChooseBookLauncher.h"
#include "events/LightColumn.h"
#include "events/StartingGame.h"
#include "events/Teleporter.h"
#include "npcs/BoutiqueItem.h"
#include "npcs/BoutiqueVendor.h"
#include "npcs/NutyGemQuest.h"
#include "npcs/TalkingCharacter.h"
#include "objects/CollectibleFunctions.h"
#include "objects/DoorObject.h"
#include "objects/Flower.h"
#include "objects/LightObject.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "shell/LoadingScreen.h"
#include "shell/Preloading.h"
#include "support/BuiltMaps.h"
#include "ui/Interface.h"
#include "ui/LevelSelection.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"
#include "world/RoomDeco.h"
#include "world/SpriteBackgrounds.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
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

// A sheet from the archive of the run's archives that holds it.
void loadSheet(const std::string& sheet) {
    for (const std::string& archive : LoadingScreen::kArchives)
        if (archiveHolds(archive, sheet + ".png")) {
            loadSpriteSheetFromArchive(archive, sheet);
            return;
        }
}

// The sheets and shared animations a game run loads before it builds a world.
void preloadAsAGameRun() {
    for (const std::string& sheet : Preloading::sheetNames())
        loadSheet(sheet);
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
};

Rect rectAt(const ValueMap& data) {
    const Vec2 at = PointFromString(textOf(data, "Position"));
    const Size size = SizeFromString(textOf(data, "SpriteSize"));
    return Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
}

std::string span(float from, float to) {
    return std::to_string(int(std::lround(from))) + ".." + std::to_string(int(std::lround(to)));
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

// A sprite's own picture read texel by texel: its size, and whether the texel at column x, row y
// (rows counted from the picture's top) holds paint. Empty when its pixels cannot be read.
struct Texels {
    int w = 0, h = 0;
    std::function<bool(int, int)> painted;
};
std::optional<Texels> texelsOf(Sprite* sprite) {
    Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
    if (!texture || sprite->isTextureRectRotated()) return std::nullopt;
    const Rect rect = sprite->getTextureRect();
    const int x0 = int(rect.getMinX()), y0 = int(rect.getMinY()), w = int(rect.size.width), h = int(rect.size.height);
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    const std::vector<unsigned char>& pixels = texture->getPixels();
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > tw || y0 + h > th ||
        pixels.size() < size_t(tw) * size_t(th) * 4)
        return std::nullopt;
    return Texels{w, h, [&pixels, x0, y0, tw](int x, int y) {
                      return pixels[(size_t(y0 + y) * size_t(tw) + size_t(x0 + x)) * 4 + 3] > 0;
                  }};
}

// What a sprite paints of its own picture, in the sprite's coordinates (origin its lower left
// corner): the box of every painted pixel, and the columns painted in its lowest painted row, its
// foot. Empty when it paints nothing or its pixels cannot be read.
struct Painted {
    Rect box;
    float footLeft = 0, footRight = 0;
};
std::optional<Painted> paintedBy(Sprite* sprite) {
    const std::optional<Texels> texels = texelsOf(sprite);
    if (!texels) return std::nullopt;
    const int w = texels->w, h = texels->h;
    const auto& painted = texels->painted;
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (painted(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return std::nullopt;
    // The foot: the lowest row as drawn, the top one when the sprite is drawn upside down.
    const int footRow = sprite->isFlippedY() ? top : bottom;
    int footLeft = w, footRight = -1;
    for (int x = 0; x < w; ++x)
        if (painted(x, footRow)) {
            footLeft = std::min(footLeft, x);
            footRight = std::max(footRight, x);
        }
    auto column = [&](float x) { return sprite->isFlippedX() ? float(w) - x : x; };
    auto row = [&](float y) { return sprite->isFlippedY() ? y : float(h) - y; };
    Painted out;
    const Vec2 offset = sprite->getOffsetPosition();
    const float x1 = column(float(left)), x2 = column(float(right + 1));
    const float y1 = row(float(top)), y2 = row(float(bottom + 1));
    out.box = Rect(offset.x + std::min(x1, x2), offset.y + std::min(y1, y2), std::fabs(x2 - x1),
                   std::fabs(y2 - y1));
    const float f1 = column(float(footLeft)), f2 = column(float(footRight + 1));
    out.footLeft = offset.x + std::min(f1, f2);
    out.footRight = offset.x + std::max(f1, f2);
    return out;
}

// The bottom of what a node tree draws, in the coordinates of the node's parent: its lowest painted
// row over all its visible sprites, and the columns painted there.
struct Foot {
    float y = 0, left = 0, right = 0;
    bool found = false;
};
void lowestPaint(Node* node, const Vec2& origin, float scaleX, float scaleY, Foot& foot) {
    if (!node || !node->isVisible()) return;
    // Where the node's own coordinates lie in the tree's root's parent.
    const Vec2 at = node->getPosition() - Vec2(node->getAnchorPointInPoints().x * node->getScaleX(),
                                               node->getAnchorPointInPoints().y * node->getScaleY());
    const Vec2 own(origin.x + at.x * scaleX, origin.y + at.y * scaleY);
    const float sx = scaleX * node->getScaleX(), sy = scaleY * node->getScaleY();
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        if (const auto painted = paintedBy(sprite)) {
            const float y = own.y + painted->box.getMinY() * sy;
            const float a = own.x + painted->footLeft * sx, b = own.x + painted->footRight * sx;
            if (!foot.found || y < foot.y - 0.01f)
                foot = {y, std::min(a, b), std::max(a, b), true};
            else if (y < foot.y + 0.01f)
                foot = {foot.y, std::min(foot.left, std::min(a, b)), std::max(foot.right, std::max(a, b)),
                        true};
        }
    for (Node* child : node->getChildren())
        lowestPaint(child, own, sx, sy, foot);
}
Foot drawnFoot(Node* node) {
    Foot foot;
    lowestPaint(node, Vec2::ZERO, 1, 1, foot);
    return foot;
}

// --- her whole body in view wherever she can stand, and a wall drawn where the room stops her ---------

// Her body as the game builds her: the box the physics stands and stops (her collider), and that box
// together with every pixel her standing, walking and running pictures paint, facing
// either way; the latter counted from the middle of her feet.
struct HeroineBody {
    float width = 0, height = 0;
    Rect drawn;
};
HeroineBody heroineBody(PlayerObject* her) {
    HeroineBody body;
    if (!her || !her->collider) return body;
    // Her standing collider set in place under her, as every frame of the game sets it; away from
    // every room's pieces, which would hold her crouched. Her feet are counted from her node.
    const Vec2 at = her->getPosition(), away(-1e5f, -1e5f);
    const bool flip = her->flipX;
    her->setObjectPosition(away);
    her->updatePostureColliders();
    her->setFlipX(flip);
    const Rect standing = her->collider->getRect();
    body.width = standing.size.width;
    body.height = standing.size.height;
    body.drawn = Rect(-body.width / 2, 0, body.width, body.height);
    const Vec2 feet = at + Vec2(standing.getMidX(), standing.getMinY()) - away;
    her->setObjectPosition(at);
    her->setFlipX(flip);
    Sprite* sprite = her->sprite;
    if (!sprite) return body;
    SpriteFrame* shown = sprite->getSpriteFrame();
    if (shown) shown->retain();
    for (const char* name : {"player_stand", "player_marche", "player_run"}) {
        auto found = her->animations.find(name);
        if (found == her->animations.end() || !found->second) continue;
        for (AnimationFrame* frame : found->second->getFrames())
            for (bool facingLeft : {false, true}) {
                sprite->setSpriteFrame(frame->getSpriteFrame());
                her->setFlipX(facingLeft);
                const auto painted = paintedBy(sprite);
                if (!painted) continue;
                const Vec2 corner = sprite->getPosition() -
                                    Vec2(sprite->getAnchorPointInPoints().x * sprite->getScaleX(),
                                         sprite->getAnchorPointInPoints().y * sprite->getScaleY());
                const Rect box(corner.x + painted->box.getMinX() * sprite->getScaleX() - feet.x,
                               corner.y + painted->box.getMinY() * sprite->getScaleY() - feet.y,
                               painted->box.size.width * sprite->getScaleX(),
                               painted->box.size.height * sprite->getScaleY());
                body.drawn = body.drawn.unionWithRect(box);
            }
    }
    her->setFlipX(flip);
    if (shown) {
        sprite->setSpriteFrame(shown);
        shown->release();
    }
    return body;
}

// How much of a wall that stops her the view shows beyond her at least: a tile, or the whole wall
// when it is thinner.
constexpr float kWallShown = 12;

// Wherever she can stand (a top of a block or platform with her height free above it, under the
// room's highest block), her whole body, as she is drawn, lies inside the room's camera limits: out
// of them the camera stops and she walks off the view. She stands from where a wall stops her
// collider, or, at a ledge's end, as long as her collider still rests on it. Where a wall stops
// her, the view shows it: a tile of it, or all of a thinner one, lies inside the limits; otherwise
// she stops against nothing the screen shows. What stops her in a room is its solid blocks, which
// are drawn with their tiles.
void checkBodyInViewWhereSheStands(const RoomShape& r, const HeroineBody& her, std::vector<Finding>& out) {
    if (!r.limitsCount || r.solids.empty() || her.width <= 0) return;
    // The room's area, as the camera keeps its view to it: both its limits (a scene or a fight may
    // take the view on to the second).
    const Rect area = Camera2D::roomAreaOf(r.limits, r.limitsBis);
    const float minX = area.origin.x, maxX = area.size.width, minY = area.origin.y, maxY = area.size.height;
    float roomTop = -1e9f;
    for (const Rect& s : r.solids) roomTop = std::max(roomTop, s.getMaxY());
    // The tops she walks on: pieces side by side at one height are one floor.
    std::vector<Rect> surfaces = r.solids;
    surfaces.insert(surfaces.end(), r.platforms.begin(), r.platforms.end());
    std::sort(surfaces.begin(), surfaces.end(), [](const Rect& a, const Rect& b) {
        return a.getMaxY() != b.getMaxY() ? a.getMaxY() < b.getMaxY() : a.getMinX() < b.getMinX();
    });
    std::vector<std::pair<float, std::pair<float, float>>> floors; // top, x from..to
    for (const Rect& s : surfaces) {
        if (!floors.empty() && floors.back().first == s.getMaxY() && s.getMinX() <= floors.back().second.second)
            floors.back().second.second = std::max(floors.back().second.second, s.getMaxX());
        else
            floors.push_back({s.getMaxY(), {s.getMinX(), s.getMaxX()}});
    }
    const std::string limits = "the camera limits x " + span(minX, maxX) + " y " + span(minY, maxY);
    for (const auto& [top, extent] : floors) {
        if (top + her.height > roomTop) continue;
        // The stretches of the floor that no block at her height covers, and the block that ends
        // each stretch on either side, if any.
        struct Stretch {
            float a, b;
            const Rect *leftWall = nullptr, *rightWall = nullptr;
        };
        std::vector<Stretch> free = {{extent.first, extent.second}};
        for (const Rect& o : r.solids) {
            if (!(o.getMinY() < top + her.height && o.getMaxY() > top)) continue;
            std::vector<Stretch> left;
            for (const Stretch& f : free) {
                // A block that reaches or touches the stretch's end is the wall there.
                if (o.getMinX() > f.a)
                    left.push_back({f.a, std::min(f.b, o.getMinX()), f.leftWall, o.getMinX() <= f.b ? &o : f.rightWall});
                if (o.getMaxX() < f.b)
                    left.push_back({std::max(f.a, o.getMaxX()), f.b, o.getMaxX() >= f.a ? &o : f.leftWall, f.rightWall});
            }
            free.clear();
            for (const Stretch& piece : left)
                if (piece.b > piece.a) free.push_back(piece);
        }
        for (const Stretch& f : free) {
            // Where her middle can be: against a wall, or with her collider's edge on the ledge's end.
            const float from = f.leftWall ? f.a + her.width / 2 : f.a - her.width / 2;
            const float to = f.rightWall ? f.b - her.width / 2 : f.b + her.width / 2;
            if (from > to) continue; // too narrow for her between two walls
            const Rect body(from + her.drawn.getMinX(), top + her.drawn.getMinY(),
                            to - from + her.drawn.size.width, her.drawn.size.height);
            if (body.getMinX() < minX - 0.01f || body.getMaxX() > maxX + 0.01f || body.getMinY() < minY - 0.01f ||
                body.getMaxY() > maxY + 0.01f)
                out.push_back({r.map, r.room, -1,
                               "she can stand at x " + span(f.a, f.b) + " on y " + span(top, top) +
                                   ", where her body as drawn spans x " + span(body.getMinX(), body.getMaxX()) + " y " +
                                   span(body.getMinY(), body.getMaxY()) + ", outside " + limits +
                                   ": the camera stops and she leaves the view"});
            for (const Rect* wall : {f.leftWall, f.rightWall}) {
                if (!wall) continue;
                const bool onLeft = wall == f.leftWall;
                const float face = onLeft ? f.a : f.b;
                const float shown = onLeft ? face - minX : maxX - face;
                if (shown + 0.01f >= std::min(kWallShown, wall->size.width)) continue;
                out.push_back({r.map, r.room, -1,
                               "the wall that stops her at x " + number(face) + " on y " + number(top) + " (the block at x " +
                                   span(wall->getMinX(), wall->getMaxX()) + " y " +
                                   span(wall->getMinY(), wall->getMaxY()) + ") shows " +
                                   pixels(std::max(0.0f, shown)) + " inside " + limits +
                                   ": she stops against nothing the screen shows"});
            }
        }
    }
}

// The columns of a sheet frame that hold any paint, counted from the frame's centre: the door as
// drawn. Empty when the frame or its pixels cannot be read.
std::optional<std::pair<float, float>> drawnColumns(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    Sprite* sprite = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    const auto painted = paintedBy(sprite);
    if (!painted) return std::nullopt;
    const float half = sprite->getContentSize().width / 2;
    return std::make_pair(painted->box.getMinX() - half, painted->box.getMaxX() - half);
}

// A door answers Up over its trigger: the door as drawn (its shut picture's painted columns) lies
// within it, or she stands on the door and Up does nothing.
void checkDoorPictureWithinTrigger(const BuiltObject& p, DoorObject* door, std::vector<Finding>& out) {
    if (!door->triggerCollider) return;
    const std::string frame = textOf(p.data, "EditorName") + "_0000.png";
    const auto drawn = drawnColumns(frame);
    if (!drawn) return;
    const float half = door->triggerCollider->getRect().size.width / 2;
    if (drawn->first < -half - 0.5f || drawn->second > half + 0.5f)
        out.push_back({p.map, p.room, p.id,
                       "its picture " + frame + " is drawn over x " + span(drawn->first, drawn->second) +
                           " about its centre, wider than the part that answers Up (x " + span(-half, half) +
                           "): a door's picture is twice as wide as the door drawn in it"});
}

// --- where the Up places and the doors lie, and what stands on the ground ---------------------------

// A built object's rectangle in the room, and the rectangle of the part of it the rule reads.
struct Area {
    const BuiltObject* object;
    Rect rect;
    std::string what;
};

std::string box(const Rect& r) {
    return "x " + span(r.getMinX(), r.getMaxX()) + " y " + span(r.getMinY(), r.getMaxY());
}

// The part of an object that answers Up, other than a door (the game's Up places: the start point's
// beam where it leads back to the library, a pad, a chest, the book stand), how a finding names it and
// whether it measures her by her whole body rather than her trigger. Null for anything else.
const Collider* upPlaceOf(GameObject* object, std::string& what, bool& byBody) {
    auto* place = dynamic_cast<UpPlace*>(object);
    if (!place || dynamic_cast<MapTP*>(object)) return nullptr;
    if (dynamic_cast<StartingGame*>(object))
        what = "the start point's light column";
    else if (dynamic_cast<Teleporter*>(object))
        what = "the pad's light column";
    else if (object->isType("Container"))
        what = "the chest";
    else if (dynamic_cast<ChooseBookLauncher*>(object))
        what = "the book stand";
    else
        what = "the place that answers Up";
    byBody = place->measuresHerBody();
    return place->upArea();
}

// A door's trigger: what the heroine's contact takes for a door (the "MapTP" tag), answering Up or
// taken on contact.
const Collider* doorTriggerOf(GameObject* object) {
    if (!dynamic_cast<MapTP*>(object) || !object->triggerCollider) return nullptr;
    return object->triggerCollider->hasTag("MapTP") ? object->triggerCollider : nullptr;
}

// How far apart two rectangles lie along one axis; 0 where they overlap or touch.
float gapBetween(float minA, float maxA, float minB, float maxB) {
    return std::max(0.0f, std::max(minA - maxB, minB - maxA));
}

// Nowhere can she touch a door's trigger and another place that answers Up at once: on one axis at
// least, the gap between them is as wide as she is there (her trigger as the game builds her, or her
// body where the place measures her by it). Else she stands in both, and the door and the place
// vie for the same Up.
void checkUpPlacesClearOfDoors(const std::vector<BuiltObject>& placed, std::vector<Finding>& out) {
    auto* her = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    if (!her || !her->triggerCollider || !her->collider) return;
    const Size trigger = her->triggerCollider->getRect().size, body = her->collider->getRect().size;
    struct UpArea {
        Area area;
        bool byBody;
    };
    std::map<std::pair<std::string, int>, std::vector<UpArea>> places;
    std::map<std::pair<std::string, int>, std::vector<Area>> doors;
    for (const BuiltObject& p : placed) {
        std::string what;
        bool byBody = false;
        if (const Collider* up = upPlaceOf(p.object, what, byBody))
            places[{p.map, p.room}].push_back({{&p, up->getRect(), what}, byBody});
        if (const Collider* door = doorTriggerOf(p.object))
            doors[{p.map, p.room}].push_back({&p, door->getRect(), "door"});
    }
    for (const auto& [room, list] : places)
        for (const UpArea& up : list)
            for (const Area& door : doors[room]) {
                const Rect& a = up.area.rect;
                const Rect& b = door.rect;
                // The door knows her by her trigger; the place by her trigger or her body.
                const float width = up.byBody ? std::max(trigger.width, body.width) : trigger.width;
                const float height = up.byBody ? std::max(trigger.height, body.height) : trigger.height;
                const float across = gapBetween(a.getMinX(), a.getMaxX(), b.getMinX(), b.getMaxX());
                const float upDown = gapBetween(a.getMinY(), a.getMaxY(), b.getMinY(), b.getMaxY());
                if (across >= width || upDown >= height) continue;
                out.push_back({up.area.object->map, up.area.object->room, up.area.object->id,
                               up.area.what + " (" + box(a) + ") lies " + pixels(across) + " across and " +
                                   pixels(upDown) + " up or down from the trigger of door " +
                                   std::to_string(door.object->id) + " (" + box(b) + "): she, " +
                                   pixels(width) + " wide and " + pixels(height) +
                                   " tall, touches both at once"});
            }
}

// The top of a solid piece the game builds: flat, or a floor slope from its left end's height to its
// right end's. A ceiling slope is flat on top.
struct Ground {
    float left, right, leftY, rightY, bottom;
    float heightAt(float x) const {
        return right > left ? leftY + (rightY - leftY) * (x - left) / (right - left)
                            : std::max(leftY, rightY);
    }
};

Ground groundOf(const Collider* piece) {
    const Rect r = piece->getRect();
    Ground g{r.getMinX(), r.getMaxX(), r.getMaxY(), r.getMaxY(), r.getMinY()};
    if (piece->shape == ColliderShapeSlope && piece->orientation == SlopeFloorRising) g.leftY = r.getMinY();
    if (piece->shape == ColliderShapeSlope && piece->orientation == SlopeFloorFalling) g.rightY = r.getMinY();
    return g;
}

// What the room's ground is: the solid pieces that stay where they are (blocks, slopes, platforms and
// the like), not what walks, falls or is picked up.
bool isGround(GameObject* owner, const Collider* piece) {
    if (!owner || !piece || piece->trigger || !piece->enabled) return false;
    if (owner->body && owner->body->gravity) return false;
    return !dynamic_cast<Ennemi*>(owner) && !dynamic_cast<NeoEnnemi*>(owner) &&
           !dynamic_cast<NonPlayable*>(owner) && !owner->isType("Collectible") && !owner->isType("Bille");
}

// The highest ground under a foot spanning x left..right whose lower edge is not above the foot: the
// ground it stands on, or the ground it sinks into. False when there is none.
bool groundUnder(const std::vector<Ground>& ground, float left, float right, float footY, float& top) {
    bool found = false;
    for (const Ground& g : ground) {
        const float a = std::max(left, g.left), b = std::min(right, g.right);
        if (a > b || g.bottom > footY + 1) continue;
        const float height = std::max(g.heightAt(a), g.heightAt(b));
        if (!found || height > top) top = height;
        found = true;
    }
    return found;
}

// The ground of each room, by map and room.
using GroundByRoom = std::map<std::pair<std::string, int>, std::vector<Ground>>;
GroundByRoom groundOfRooms(const std::vector<BuiltObject>& placed) {
    GroundByRoom ground;
    for (const BuiltObject& p : placed) {
        if (p.object && isGround(p.object, p.object->collider))
            ground[{p.map, p.room}].push_back(groundOf(p.object->collider));
        else
            ground[{p.map, p.room}];
    }
    return ground;
}

// A thing that stands, where its foot is and how a finding names it.
struct Standing {
    std::string map;
    int room;
    long long id;
    std::string what;
    Foot foot;
};

// Whether a thing of this class stands on the ground where it is placed: what falls (a body with
// gravity) comes to rest on it, and the characters, the vendor, chests, torches, statues, pads,
// flowers and the room's painted pieces are set down on it. What flies, swims or hangs has no body
// with gravity and is none of these. Enemies leap, dive, rise out of the ground and crouch from
// their first frame: they are read through a run once they rest (EnemyFootingRunTest.cpp).
bool stands(GameObject* object) {
    if (dynamic_cast<Ennemi*>(object) || dynamic_cast<NeoEnnemi*>(object)) return false;
    if (object->body) return object->body->gravity;
    return dynamic_cast<TalkingCharacter*>(object) || dynamic_cast<BoutiqueVendor*>(object) ||
           object->isType("Container") || dynamic_cast<LightObject*>(object) ||
           dynamic_cast<NutyStatue*>(object) || dynamic_cast<Teleporter*>(object) ||
           dynamic_cast<RoomDeco*>(object) || dynamic_cast<Flower*>(object);
}

// The decorations that hang on a wall or from the ceiling, or lie in a pool: every other one stands.
const std::set<std::string> kHangingDecorations = {"house_window", "house_lamp", "house_lava"};

// The feet of what stands in the built objects: the bottom of what each one draws; the goods of a
// shop sway in the air over their price, which stands.
void gatherStanding(const std::vector<BuiltObject>& placed, const GroundByRoom& ground,
                    std::vector<Standing>& standing) {
    for (const BuiltObject& p : placed) {
        if (!p.object || (p.data.count("InSolid") && p.data.at("InSolid").asBool())) continue;
        Foot foot;
        std::string what = p.className;
        if (auto* item = dynamic_cast<BoutiqueItem*>(p.object)) {
            if (!item->priceLabel) continue;
            const Rect label = item->priceLabel->getBoundingBox();
            foot = {label.getMinY(), label.getMinX(), label.getMaxX(), true};
            what = "the price of the shop's goods";
        } else if (stands(p.object) && p.object->sprite) {
            // Drawn as its animation shows it from its first frame on.
            Animation* shown = p.object->currentAnimation;
            if (shown && !shown->getFrames().empty())
                p.object->sprite->setSpriteFrame(shown->getFrames().front()->getSpriteFrame());
            foot = drawnFoot(p.object->sprite);
        }
        // What falls is read where it comes to rest: its collider on the ground under it.
        if (foot.found && p.object->body && p.object->collider) {
            const Rect body = p.object->collider->getRect();
            float top = 0;
            if (groundUnder(ground.at({p.map, p.room}), body.getMinX(), body.getMaxX(), body.getMinY(),
                            top)) {
                foot.y += top - body.getMinY();
                what += " once it has landed";
            }
        }
        if (foot.found) standing.push_back({p.map, p.room, p.id, what, foot});
    }
}

// For each column of a picture's pixels, how far above its bottom edge its lowest painted pixel lies;
// -1 for a column it leaves clear. Empty when its pixels cannot be read.
std::vector<int> lowestPaintByColumn(Sprite* sprite) {
    const std::optional<Texels> texels = texelsOf(sprite);
    if (!texels) return {};
    std::vector<int> lowest(size_t(texels->w), -1);
    for (int x = 0; x < texels->w; ++x)
        for (int y = texels->h - 1; y >= 0; --y)
            if (texels->painted(x, y)) {
                lowest[size_t(x)] = texels->h - 1 - y;
                break;
            }
    return lowest;
}

// A column of light stands on flat ground: the game sets its beam down on the floor under its
// point (the highest solid top within the column's width, by its own rule, with only the room's
// pieces in play), and under every column of pixels its rays paint, swaying from one end of their
// sway to the other, the ground lies at the bottom of the beam there within a design pixel: the
// beam neither sinks into a slope or a step beside it nor hangs over a drop.
void checkLightColumnsStandOnFlatGround(const std::vector<BuiltObject>& placed, GroundByRoom& ground,
                                        std::vector<Finding>& out) {
    std::map<std::pair<std::string, int>, std::set<const PhysicsOwner*>> rooms;
    for (const BuiltObject& p : placed)
        if (p.object) rooms[{p.map, p.room}].insert(p.object);
    // The columns are made in a world layer of their own, as a room makes them.
    LayersGesture* previous = LayersGesture::current;
    LayersGesture* layer = LayersGesture::create();
    layer->retain();
    LayersGesture::current = layer;
    for (const BuiltObject& p : placed) {
        const bool start = dynamic_cast<StartingGame*>(p.object) != nullptr;
        if (!start && !dynamic_cast<Teleporter*>(p.object)) continue;
        // A room without a solid piece is no room she walks in (a loose map of a test).
        if (!p.object->triggerCollider || ground[{p.map, p.room}].empty()) continue;
        const std::string what = start ? "the start point's light column" : "the pad's light column";
        const std::vector<LightRay>& rays = start ? StartingGame::kLightRays : Teleporter::kLightRays;
        const Vec2 at = p.object->getPosition();
        Sprite* column = createLightColumn("columns", 0, at, rays);
        if (!column || column->getChildrenCount() != ssize_t(rays.size())) {
            out.push_back({p.map, p.room, p.id, what + " cannot be built from its rays"});
            continue;
        }
        const std::set<const PhysicsOwner*>& own = rooms[{p.map, p.room}];
        std::vector<Collider*> off;
        for (Collider* c : PhysicEngine::getInstance()->getColliders())
            if (c->enabled && !own.count(c->owner)) {
                c->setEnabled(false);
                off.push_back(c);
            }
        float floorY = 0;
        const bool seated = floorUnderColumn(at, p.object->triggerCollider->getRect().size.width / 2, floorY);
        for (Collider* c : off)
            c->setEnabled(true);
        if (!seated) {
            out.push_back({p.map, p.room, p.id, what + " finds no floor under it"});
            continue;
        }
        standColumnOn(column, floorY);

        // The bottom of the beam over each column of pixels (x to x + 1) its rays paint as they sway.
        std::map<int, float> bottom;
        for (size_t i = 0; i < rays.size(); ++i) {
            auto* ray = static_cast<Sprite*>(column->getChildren().at(ssize_t(i)));
            const std::vector<int> lowest = lowestPaintByColumn(ray);
            const Size size = ray->getContentSize();
            const float left = column->getPositionX() + ray->getPositionX() - size.width / 2;
            const float foot = column->getPositionY() + ray->getPositionY() - size.height / 2;
            const int from = int(std::min(0.0f, rays[i].firstMove)),
                      to = int(std::max(0.0f, rays[i].firstMove));
            for (int sway = from; sway <= to; ++sway)
                for (size_t c = 0; c < lowest.size(); ++c) {
                    if (lowest[c] < 0) continue;
                    const int x = int(std::floor(left + float(c) + float(sway)));
                    const float y = foot + float(lowest[c]);
                    auto found = bottom.find(x);
                    if (found == bottom.end() || y < found->second) bottom[x] = y;
                }
        }
        // Runs of neighbouring columns that sink (+1) or hang (-1), and how far at most.
        struct Run {
            int kind, left, right;
            float most;
        };
        std::vector<Run> runs;
        const std::vector<Ground>& under = ground[{p.map, p.room}];
        for (const auto& [x, y] : bottom) {
            float top = 0;
            const bool any = groundUnder(under, float(x) + 0.5f, float(x) + 0.5f, y, top);
            const int kind = !any || top < y - 1 ? -1 : top > y + 1 ? 1 : 0;
            if (kind == 0) continue;
            const float by = any ? std::fabs(top - y) : std::numeric_limits<float>::infinity();
            if (!runs.empty() && runs.back().kind == kind && runs.back().right == x) {
                runs.back().right = x + 1;
                runs.back().most = std::max(runs.back().most, by);
            } else {
                runs.push_back({kind, x, x + 1, by});
            }
        }
        for (const Run& r : runs)
            out.push_back({p.map, p.room, p.id,
                           what + " (its foot at y " + number(floorY) + ") " +
                               (r.kind > 0 ? "sinks into the ground" : "hangs over a drop") + " at x " +
                               span(float(r.left), float(r.right)) +
                               (std::isinf(r.most) ? std::string(", with no ground under it")
                                                   : " by up to " + pixels(r.most)) +
                               ": a column of light stands on flat ground"});
    }
    LayersGesture::current = previous;
    layer->release();
}

// The decorations placed as pictures, drawn from their sheet as the room draws them.
void gatherStandingDecorations(const std::vector<BuiltObject>& decorations, std::vector<Standing>& standing) {
    for (const BuiltObject& d : decorations) {
        const std::string editor = textOf(d.data, "EditorName");
        if (kHangingDecorations.count(editor)) continue;
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(editor + ".png");
        if (!frame) continue;
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(PointFromString(textOf(d.data, "Position")));
        if (d.data.count("FlipX")) sprite->setFlippedX(d.data.at("FlipX").asBool());
        if (d.data.count("FlipY")) sprite->setFlippedY(d.data.at("FlipY").asBool());
        const Foot foot = drawnFoot(sprite);
        if (foot.found) standing.push_back({d.map, d.room, d.id, "the decoration " + editor, foot});
    }
}

// Everything that stands has ground under its foot within a design pixel: neither in the air nor
// sunk into the ground.
void checkStandingOnGround(GroundByRoom& ground, const std::vector<Standing>& standing,
                           std::vector<Finding>& out) {
    for (const Standing& s : standing) {
        // A room without a solid piece is no room she walks in (a loose map of a test).
        if (ground[{s.map, s.room}].empty()) continue;
        const std::string where = s.what + " (its foot at x " + span(s.foot.left, s.foot.right);
        if (!s.foot.found) {
            out.push_back({s.map, s.room, s.id, s.what + " finds no floor under it"});
            continue;
        }
        float top = 0;
        if (!groundUnder(ground[{s.map, s.room}], s.foot.left, s.foot.right, s.foot.y, top))
            out.push_back(
                {s.map, s.room, s.id, where + " y " + number(s.foot.y) + ") has no ground under it"});
        else if (std::fabs(top - s.foot.y) > 1)
            out.push_back({s.map, s.room, s.id,
                           where + " y " + number(s.foot.y) + ") " +
                               (top < s.foot.y ? "stands in the air" : "sinks into the ground") +
                               ": the ground under it is at y " + number(top)});
    }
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

DrawnFoot drawnFootOf(Node* node) {
    const Foot foot = drawnFoot(node);
    return {foot.y, foot.left, foot.right, foot.found};
}

bool groundTopUnder(const std::vector<GameObject*>& roomObjects, float left, float right, float y, float& top) {
    std::vector<Ground> ground;
    for (GameObject* object : roomObjects)
        if (object && !object->destroyed && isGround(object, object->collider)) ground.push_back(groundOf(object->collider));
    return groundUnder(ground, left, right, y, top);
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
    std::vector<BuiltObject> placed, decorations;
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
                if (choice.result == ObjectFactory::Result::DecoSprite)
                    decorations.push_back({name, roomId, id, "", data, nullptr});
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
    const HeroineBody heroine = heroineBody(PlayerObject::create(Vec2(0, 0)));
    for (const RoomShape& shape : shapes)
        checkBodyInViewWhereSheStands(shape, heroine, out);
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
        // Set in place as the room's factory does.
        object->syncPosition();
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

    // Up at a door or at what stands over it, and whether what stands stands on the ground.
    checkUpPlacesClearOfDoors(placed, out);
    GroundByRoom ground = groundOfRooms(placed);
    std::vector<Standing> standing;
    gatherStanding(placed, ground, standing);
    checkLightColumnsStandOnFlatGround(placed, ground, out);
    for (const BuiltObject& d : decorations) {
        const std::string editor = textOf(d.data, "EditorName");
        loadSheet(editor.substr(0, editor.find('_')) + "Deco");
    }
    gatherStandingDecorations(decorations, standing);
    checkStandingOnGround(ground, standing, out);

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
