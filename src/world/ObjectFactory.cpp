// The object factory: the choice of class by dictionary, and building what it chose.
#include "world/ObjectFactory.h"

#include "actors/GameObject.h"
#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"
#include "world/GameRoom.h"
#include "world/TiledSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns room dictionaries into game content in two stages. The choice stage reads a dictionary's
// "Type", picks a table for it and walks its rows until one matches, giving a Choice: a result
// kind, a class name and a lighting flag. The build stage acts on that Choice: it calls the
// creator registered for the class, adds a decoration to a batch node, or widens the room's camera
// limits. buildObjects runs both stages over a whole room and scatters fireflies only afterwards,
// because their grid is laid over the finished limits. Decorations reach their batch nodes through
// LayersGesture::current, which buildObjects sets to the room first.
USING_NS_CC;

namespace {

// Fireflies cover at most this many 200 px cells a side of a room (12800 px).
constexpr int kMaxFireflyCells = 64;

// ---------------------------------------------------------------------------------------------
// The class table. A row matches when one of its `any` conditions holds (or it has none) and all
// of its `all` conditions hold; rows are tried in order within their group and the first match wins.

enum class Field { EditorName, LockerName, BlocType, InitialId, KeyTrue };
enum class Test { Is, StartsWith, Contains };

// One test on a dictionary. `test` counts only for the three text fields; holds ignores it for
// KeyTrue and InitialId, where the helpers below just fill it with Is. `literal` is a bare pointer
// kept as long as the table, so it must be a string literal and not the c_str() of a temporary.
struct Cond {
    Field field;
    Test test;
    const char* literal; // for KeyTrue: the key; for InitialId: the decimal value
};

// The helpers below fill this struct by position, so a new member belongs at the end, with a
// default, or each helper has to change with it.
struct Row {
    std::vector<Cond> any;
    std::vector<Cond> all;
    // Copied into a std::string by pick, so it may be "" but not null.
    const char* className; // or the special result below
    bool withLighting = false;
    ObjectFactory::Result result = ObjectFactory::Result::Object;
};

Cond is(const char* s) {
    return {Field::EditorName, Test::Is, s};
}
Cond startsWith(const char* s) {
    return {Field::EditorName, Test::StartsWith, s};
}
Cond contains(const char* s) {
    return {Field::EditorName, Test::Contains, s};
}
Cond lockIs(const char* s) {
    return {Field::LockerName, Test::Is, s};
}
// Holds when the dictionary has `key` and its value reads as true.
Cond keyTrue(const char* key) {
    return {Field::KeyTrue, Test::Is, key};
}
Cond blocTypeIs(const char* s) {
    return {Field::BlocType, Test::Is, s};
}
// The number is given as text because Cond has a single literal member; holds parses it back with
// atoi.
Cond initialIdIs(const char* s) {
    return {Field::InitialId, Test::Is, s};
}

// A plain class row: one of `any` is enough, and the creator gets a null lighting shader.
Row obj(std::vector<Cond> any, const char* cls) {
    return Row{std::move(any), {}, cls};
}
// Like obj, but sets withLighting, which makes buildChosen hand the room's lighting shader to the
// creator.
Row lit(std::vector<Cond> any, const char* cls) {
    return Row{std::move(any), {}, cls, true};
}
// Joins both lists: with an empty `any`, `all` decides alone; with both filled, one of `any` and
// the whole of `all` must hold. The DoorOrbLocked row, for example, needs one of the four colour
// locks and also "door" in the editor name.
Row objAll(std::vector<Cond> any, std::vector<Cond> all, const char* cls) {
    return Row{std::move(any), std::move(all), cls};
}
// A row that names no game class. Its result alone steers buildObjects and buildChosen, so the
// class name stays "".
Row special(std::vector<Cond> any, ObjectFactory::Result result) {
    return Row{std::move(any), {}, "", false, result};
}

// Enemies, bosses and characters.
const std::vector<Row> kEnnemi = {
    lit({is("goldenblob")}, "SmallBlob"),
    lit({is("iceblob")}, "IceBlob"),
    lit({is("fireblob")}, "FireBlob"),
    obj({is("darkblob")}, "DarkBlob"),
    obj({is("MediumPop")}, "PopEvent"),
    obj({is("abyssiar")}, "Abyssiar"),
    obj({is("tara")}, "Tara"),
    obj({is("harao")}, "Harao"),
    obj({is("raizara")}, "Raizara"),
    obj({is("anguis_final")}, "AnguisFinal"),
    obj({is("anguis")}, "Anguis"),
    obj({keyTrue("TokenNPC")}, "TokenNPC"),
    obj({is("nutyh")}, "NutyGemQuest"),
    obj({is("statue_empty")}, "NutyStatue"),
    obj({contains("explorer")}, "Explorer"),
    obj({is("frogcontrebasse")}, "FrogContrebasse"),
    obj({is("frogviolin")}, "FrogViolin"),
    obj({startsWith("sapintriste")}, "SapinSad"),
    obj({startsWith("lizy1")}, "LizyBlacksmith"),
    obj({contains("nuty"), startsWith("frog"), startsWith("sapin"), startsWith("lizy")}, "SimpleNPC"),
    obj({is("bat")}, "Bat"),
    obj({is("crow")}, "Crow"),
    obj({is("crobz")}, "Crobz"),
    obj({is("spider")}, "Spider"),
    obj({is("fishkid")}, "Fishkid"),
    obj({is("blueknight")}, "BlueKnight"),
    obj({is("redknight")}, "RedKnight"),
    lit({is("ghost")}, "Ghost"),
    obj({is("smallfish")}, "SmallFish"),
    obj({is("bigfish")}, "BigFish"),
    obj({is("icehornet")}, "IceHornet"),
    obj({is("hornet")}, "Hornet"),
    obj({is("bigcrystal")}, "BigCrystal"),
    obj({is("forest_guardian")}, "Guardian"),
    obj({is("snow_guardian")}, "SnowGuardian"),
    obj({is("swamp_guardian")}, "SwampGuardian"),
    lit({is("luciole")}, "Luciole"),
    obj({is("watersnake")}, "WaterSnake"),
    obj({is("firesnake")}, "FireSnake"),
    obj({is("redmouth")}, "RedMouth"),
    lit({is("magmaflower")}, "MagmaFlower"),
    obj({is("deathflower")}, "DeathFlower"),
    obj({is("fieldfrogus")}, "FieldFrogg"),
    lit({is("darkhead")}, "DarkHead"),
    lit({is("lighthead")}, "LightHead"),
    obj({is("icetower")}, "IceTower"),
    obj({is("fishman")}, "Fishman"),
    obj({is("fishman2")}, "FishmanFire"),
    obj({is("lizard1")}, "Lizard"),
    obj({is("lizard2")}, "LizardFire"),
    obj({is("wizard1")}, "Wizard"),
    obj({is("wizard2")}, "WizardFire"),
    obj({is("knight1")}, "Knight"),
    obj({is("knight2")}, "KnightFire"),
    obj({is("goblins1")}, "Goblin"),
    obj({is("goblins2")}, "GoblinSup"),
    obj({is("gargoles")}, "Gargole"),
    obj({is("skullshell1")}, "SkullShell"),
    obj({is("skullshell2")}, "SkullShellSup"),
    lit({is("acidblob")}, "AcidBlob"),
    obj({is("acidfrogus")}, "AcidFrogus"),
    obj({is("doublespike")}, "BigEarth"),
    lit({is("flyingglob")}, "FlyingGlob"),
    lit({is("flyingbloodglob")}, "FlyingBloodGlob"),
    obj({is("vendeur")}, "BoutiqueVendor"),
};

// Tiles and blocks ("Editable" whose "Deco" is false).
const std::vector<Row> kEditable = {
    objAll({}, {blocTypeIs("bloc"), initialIdIs("1")}, "SquareObject"),
    obj({blocTypeIs("bloc")}, "DiagoObject"),
    obj({blocTypeIs("blocuni")}, "TwowayUpdownBloc"),
    obj({blocTypeIs("rope")}, "Rope"),
};

// Zones, areas and stretched pieces.
const std::vector<Row> kScalable = {
    special({is("camera_limits")}, ObjectFactory::Result::CameraLimits),
    special({is("camera_limits_bis")}, ObjectFactory::Result::CameraLimitsBis),
    obj({is("skull")}, "DeadZone"),
    obj({is("grass")}, "Grass"),
    obj({startsWith("spike")}, "Spikes"),
    obj({is("water")}, "Water"),
    obj({is("eden_sol_loop")}, "EdenFloor"),
    obj({is("water_bloc")}, "WaterDepth"),
    special({contains("waterwall"), contains("waterground")}, ObjectFactory::Result::AnimatedTiles),
    obj({is("BossRoomEvent")}, "BossRoomEvent"),
    obj({is("kill_ennemies_event")}, "KillEnnemiesEvent"),
    obj({is("bloc_down")}, "OnewayDownbloc"),
    obj({is("bloc_up")}, "OnewayUpbloc"),
    obj({is("bluebloc"), is("greenbloc"), is("redbloc"), is("yellowbloc")}, "OrbBloc"),
    obj({is("fall_darkness")}, "FallInDarkness"),
};

// Pick-ups, chests, blocks, lights, events.
const std::vector<Row> kCommon = {
    obj({contains("pushable")}, "PushableObject"),
    obj({is("key")}, "SmallKey"),
    obj({is("token")}, "Token"),
    obj({is("diamond")}, "Diamond"),
    obj({is("berry")}, "Berry"),
    obj({is("star")}, "Star"),
    obj({is("bug")}, "Bug"),
    obj({is("destructible_small")}, "DestructibleBloc"),
    obj({is("destructible_big")}, "BigDestructibleBloc"),
    obj({is("jarre_big")}, "BigJarre"),
    obj({is("jarre_small")}, "Jarre"),
    obj({is("coffre_small")}, "Coffre"),
    obj({is("coffre_big")}, "BigCoffre"),
    obj({is("coffre_musicom")}, "MusicomCoffre"),
    obj({is("waterspiky_big"), is("waterspiky_small")}, "Urchin"),
    obj({is("door_bosslair")}, "MagicalDoor"),
    obj({is("rainimpact")}, "DropImpact"),
    obj({is("bloc_fall"), is("bloc_weak")}, "FallBloc"),
    obj({contains("egg_green"), contains("egg_blue"), contains("egg_red"), contains("egg_yellow")},
        "CristalEgg"),
    lit({contains("torche")}, "LightObject"),
    lit({is("point_light")}, "ColorLight"),
    obj({is("bloc_ice")}, "IcedBloc"),
    obj({is("bloc_spike_lock")}, "SpikedPF"),
    lit({is("fire_flower"), is("frost_flower")}, "Flower"),
    lit({is("firehole")}, "Cratere"),
    obj({is("choose_book")}, "ChooseBookLauncher"),
    obj({is("boutique_item")}, "BoutiqueItem"),
    obj({is("teleport")}, "Teleporter"),
    obj({is("anguis_start_lol")}, "AnguisStartLolEvent"),
    obj({is("anguis_kill_plimbo")}, "KillPlimboEvent"),
    obj({is("plimbo_house")}, "PlimboDarkness"),
    obj({is("plimbo_eden")}, "PlimboEden"),
    obj({is("room_continue")}, "RoomContinue"),
    obj({is("firstBookShine")}, "FirstBookCS"),
};

// Doors and room exits: the special locks first, then the editor names, then the other locks.
const std::vector<Row> kMapTP = {
    obj({lockIs("door_lock_lavakey")}, "DoorLavaKey"),
    obj({lockIs("door_lock_luciole")}, "DoorLucioleLocked"),
    obj({lockIs("door_lock_token")}, "DoorTokenLocked"),
    objAll({}, {is("door_big1"), keyTrue("EggDoor")}, "DoorEggs"),
    obj({is("door_boss"), is("door_wood"), is("door_big1")}, "DoorBoss"),
    obj({is("start_game")}, "StartingGame"),
    obj({is("teleport")}, "Teleporter"),
    obj({is("door_opened")}, "DoorOpened"),
    objAll({}, {contains("door"), lockIs("")}, "DoorObject"),
    objAll({lockIs("door_lock_blue"), lockIs("door_lock_green"), lockIs("door_lock_red"),
            lockIs("door_lock_yellow")},
           {contains("door")}, "DoorOrbLocked"),
    objAll({}, {contains("door"), lockIs("door_lock_ice")}, "DoorIced"),
    objAll({}, {contains("door"), lockIs("door_lock_spike")}, "DoorSpiked"),
    objAll({}, {contains("door")}, "DoorKeyLocked"),
    obj({is("offscreen_exit")}, "DoorTrigger"),
    obj({is("repop_area")}, "RepopArea"),
};

// ---------------------------------------------------------------------------------------------

// The texts the rows test, read once per dictionary rather than once per condition.
struct Subject {
    // Copies the three texts but keeps only a reference to the dictionary, which must therefore
    // outlive the Subject. pick satisfies this by using it as a local.
    explicit Subject(const ValueMap& d)
        : data(d), editorName(valueOr(d, "EditorName").asString()), lockerName(valueOr(d, "LockerName").asString()),
          blocType(valueOr(d, "BlocType").asString()) {}
    const ValueMap& data;
    const std::string editorName;
    const std::string lockerName;
    const std::string blocType;
};

// Tests one condition. KeyTrue and InitialId are answered straight from the dictionary in the
// first switch; the text fields only select their string there and are compared in the second.
bool holds(const Cond& c, const Subject& s) {
    const std::string* subject = nullptr;
    switch (c.field) {
    case Field::KeyTrue:
        return s.data.count(c.literal) && valueOr(s.data, c.literal).asBool();
    case Field::InitialId:
        // A missing "InitialID" reads as 0, so it does not match the "1" row of the tiles table,
        // and such a "bloc" goes on to the next row, DiagoObject.
        return valueOr(s.data, "InitialID").asInt() == std::atoi(c.literal);
    case Field::EditorName:
        subject = &s.editorName;
        break;
    case Field::LockerName:
        subject = &s.lockerName;
        break;
    case Field::BlocType:
        subject = &s.blocType;
        break;
    }
    switch (c.test) {
    case Test::Is:
        return *subject == c.literal;
    case Test::StartsWith:
        // Compares only the first strlen(literal) characters, so "spike_left" passes for "spike".
        // A subject shorter than the literal compares as unequal rather than reading past its end.
        return subject->compare(0, std::strlen(c.literal), c.literal) == 0;
    case Test::Contains:
        return subject->find(c.literal) != std::string::npos;
    }
    return false;
}

// Returns the first matching row, so narrow rows have to stand above the broad ones that would
// also take them. "sapintriste2" gives SapinSad only because that row precedes the "sapin" prefix
// of SimpleNPC, and a "door_big1" with "EggDoor" true gives DoorEggs because that row precedes
// DoorBoss.
ObjectFactory::Choice pick(const std::vector<Row>& rows, const ValueMap& data) {
    const Subject subject(data);
    for (const Row& row : rows) {
        // An empty `any` counts as satisfied; starting from false would make the rows that use
        // only `all` unreachable.
        bool anyOk = row.any.empty();
        for (const Cond& c : row.any)
            anyOk = anyOk || holds(c, subject);
        bool allOk = true;
        for (const Cond& c : row.all)
            allOk = allOk && holds(c, subject);
        if (anyOk && allOk) return {row.result, row.className, row.withLighting};
    }
    // No row matched: the default Choice carries Result::Nothing, which buildChosen turns into
    // null without logging.
    return {};
}

} // namespace

// Picks the table by the exact text of "Type"; the same editor name can thus mean different things
// under different types. "Deco" and "RoomDeco" need no table. An "Ennemi" named "goldenblob", for
// example, ends as SmallBlob with lighting.
ObjectFactory::Choice ObjectFactory::choose(const ValueMap& data) {
    std::string type = valueOr(data, "Type").asString();
    if (type == "Deco") return {Result::DecoSprite, "", false};
    if (type == "RoomDeco") return {Result::Object, "RoomDeco", false};
    if (type == "Ennemi") return pick(kEnnemi, data);
    if (type == "Editable") {
        // Tested before the table, so a decorative tile never becomes a block, whatever its
        // "BlocType".
        if (valueOr(data, "Deco").asBool()) return {Result::TiledDeco, "", false};
        return pick(kEditable, data);
    }
    if (type == "Scalable") return pick(kScalable, data);
    if (type == "Common") return pick(kCommon, data);
    if (type == "MapTP") return pick(kMapTP, data);
    return {};
}

// Here `limits` is a pair of corners, not an origin and an extent: `size` holds the far corner's
// coordinates. Markers of size 20 x 20 at (240, 135) and (720, 405) give upper corners (250, 145)
// and (730, 415) and lower corners (230, 125) and (710, 395), so origin becomes (250, 145) and
// size (710, 395). The span is then size minus origin, 460 by 250. Minimum and maximum make the
// result independent of the order of the markers.
void ObjectFactory::addCameraLimits(Rect& limits, int& count, const Vec2& p, const Size& s) {
    Vec2 upper(p.x + s.width / 2, p.y + s.height / 2);
    Vec2 lower(p.x - s.width / 2, p.y - s.height / 2);
    // The first marker overwrites what the rectangle held, so old or default values cannot leak
    // into the minimum and maximum. The caller must start `count` at 0 and keep one per rectangle.
    if (count == 0) {
        limits.origin = upper;
        limits.size = Size(lower.x, lower.y);
    } else {
        limits.origin = Vec2(std::min(limits.origin.x, upper.x), std::min(limits.origin.y, upper.y));
        limits.size = Size(std::max(limits.size.width, lower.x), std::max(limits.size.height, lower.y));
    }
    ++count;
}

// ---------------------------------------------------------------------------------------------
// Building.

namespace {

// Parses text of the form "{x,y}". A missing key or malformed text gives the zero point, not an
// error.
Vec2 pointAt(const ValueMap& data, const char* key) {
    return PointFromString(valueOr(data, key).asString());
}

// The same for "{w,h}" text, with the zero size as fallback.
Size sizeAt(const ValueMap& data, const char* key) {
    return SizeFromString(valueOr(data, key).asString());
}

// Adds a sprite to the batch node of its sheet and depth. An editor name with no loaded frame adds
// nothing.
void addDecoSprite(const ValueMap& data, int zDepth, const std::string& editorName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(editorName + ".png");
    if (!frame) return;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(pointAt(data, "Position"));
    if (data.count("FlipX")) sprite->setFlippedX(valueOr(data, "FlipX").asBool());
    if (data.count("FlipY")) sprite->setFlippedY(valueOr(data, "FlipY").asBool());
    // The sheet is the part of the name before the first underscore plus "Deco": "forest_tree" at
    // depth 2 uses sheet "forestDeco" and node name "forestDeco2". Without an underscore, find
    // returns npos and the whole name is used. The depth in the node name keeps the same sheet at
    // two depths in separate nodes.
    std::string sheet = editorName.substr(0, editorName.find('_')) + "Deco";
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(zDepth, sheet + std::to_string(zDepth), sheet))
        batch->addChild(sprite);
}

void addTiledDeco(const ValueMap& data, int zDepth) {
    std::string tile = valueOr(data, "TiledTileName").asString();
    // The tile name names the sheet's picture: one leaving the resource tree is refused (and logged).
    if (!FileUtils::getInstance()->isResourceName(tile, GameRoom::objectSource(valueOr(data, "ID").asInt())))
        return;
    // Only looks in the texture cache and loads nothing, so the tile's picture has to be loaded
    // before the room is built.
    if (!Director::getInstance()->getTextureCache()->getTextureForKey(tile + ".png")) return;
    TiledSprite* piece = TiledSprite::create(data);
    if (!piece) return;
    piece->setPosition(pointAt(data, "Position"));
    std::string sheet = TiledSprite::sheetForTile(tile);
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(zDepth, sheet + std::to_string(zDepth), sheet))
        batch->addChild(piece);
}

// Builds a strip of tiles from the animation's first frame, then sets each tile playing. If no
// animation is cached under the editor name, the strip stays still.
void addAnimatedTiles(const ValueMap& data, int zDepth, const std::string& editorName) {
    Size tiled = sizeAt(data, "TiledSize"), tile = sizeAt(data, "TileSize");
    TiledSprite* piece = TiledSprite::createWithFrame(editorName + "_0000", tiled, tile);
    if (!piece) return;
    if (Animation* animation = AnimationCache::getInstance()->getAnimation(editorName)) {
        // The animation comes from the shared cache, so this delay also applies to later users of
        // the same animation.
        animation->setDelayPerUnit(0.09f);
        // Each tile gets its own action, since a cocos2d action can drive only one target at a
        // time.
        for (Node* child : piece->getChildren())
            child->runAction(RepeatForever::create(Animate::create(animation)));
    }
    // Moves from the centre to the lower left corner by half the strip's extent, which is tile
    // size times tile count. With 32 x 32 tiles, 10 by 2 of them, and "Position" (400, 100), the
    // strip is placed at (240, 68).
    Vec2 at = pointAt(data, "Position") - Vec2(tile.width * tiled.width / 2, tile.height * tiled.height / 2);
    piece->setPosition(at);
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(
            zDepth, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet"))
        batch->addChild(piece);
}

} // namespace

GameObject* ObjectFactory::buildObject(GameRoom* room, ValueMap& data) {
    return buildChosen(room, data, choose(data));
}

// Acts on a choice already made. Null does not mean failure alone: decorations are added to their
// batch nodes and still return null, as do camera limits, which have no effect when they come
// through here. `room` may be null; the object is then built without lighting and joins no list.
GameObject* ObjectFactory::buildChosen(GameRoom* room, ValueMap& data, const Choice& choice) {
    int zDepth = valueOr(data, "ZDepth").asInt();
    std::string editorName = valueOr(data, "EditorName").asString();
    switch (choice.result) {
    case Result::Nothing:
        return nullptr;
    case Result::DecoSprite:
        addDecoSprite(data, zDepth, editorName);
        return nullptr;
    case Result::TiledDeco:
        addTiledDeco(data, zDepth);
        return nullptr;
    case Result::AnimatedTiles:
        addAnimatedTiles(data, zDepth, editorName);
        return nullptr;
    case Result::CameraLimits:
    case Result::CameraLimitsBis:
        return nullptr; // gathered by buildObjects
    case Result::Object:
        break;
    }
    // The tables may name a class that has no creator; such an object is logged and skipped, and
    // the rest of the room is still built.
    auto found = creators().find(choice.className);
    if (found == creators().end()) {
        CCLOG("ObjectFactory: %s is not built yet; \"%s\" of room %d skipped", choice.className.c_str(),
              editorName.c_str(), room ? room->roomId : -1);
        return nullptr;
    }
    // The shader is passed only when there is a room and the row asked for lighting, so creators
    // of other rows must accept null.
    GameObject* object = found->second(data, room && choice.withLighting ? room->lighting : nullptr);
    if (!object) return nullptr;
    object->syncPosition();
    // Room objects never join the scene tree: enter each as a running node, as a later room entry
    // does through activate, so actions it runs on itself are not held.
    if (!object->isRunning()) object->onEnter();
    if (room) {
        // The room keeps its own reference, so its list never points at a freed object.
        object->retain();
        room->objects.push_back(object);
    }
    return object;
}

// Builds the room in one pass over its "Objects" map, which the room dictionary must already
// contain. Limits markers are folded into the room's rectangles on the way and the rest goes to
// buildChosen.
void ObjectFactory::buildObjects(GameRoom* room) {
    // Kept so that it can be put back at the end; building one room while another is current
    // leaves the other one current.
    LayersGesture* previous = LayersGesture::current;
    LayersGesture::current = room; // decorations and objects go into this room's batch nodes
    // Starting at zero on each call makes the first marker of each kind replace the room's
    // rectangle. With no marker of a kind, that rectangle is left as it was.
    int limitsCount = 0, limitsBisCount = 0;
    // Taken by reference, so whatever a creator writes into its data stays in the room's own
    // dictionary.
    ValueMap& objects = room->roomDictionary["Objects"].asValueMap();
    for (auto& entry : objects) {
        ValueMap& data = entry.second.asValueMap();
        Choice choice = choose(data);
        if (choice.result == Result::CameraLimits || choice.result == Result::CameraLimitsBis) {
            bool bis = choice.result == Result::CameraLimitsBis;
            addCameraLimits(bis ? room->cameraLimitsBis : room->cameraLimits,
                            bis ? limitsBisCount : limitsCount, pointAt(data, "Position"),
                            sizeAt(data, "SpriteSize"));
            continue;
        }
        // The result can be dropped because buildChosen has already put the object in the room's
        // list.
        buildChosen(room, data, choice);
    }
    if (room->lucioles) {
        // One firefly per 200 px cell of the camera limits, counted in integers and at most
        // kMaxFireflyCells cells a side, so limits of any width end the loop.
        const Rect& l = room->cameraLimits;
        const std::string what = "room " + std::to_string(room->roomId) + " fireflies";
        // The width is far corner minus near corner, as addCameraLimits stores them. A span of 460
        // gives ceil(460 / 200 + 1) = 4 columns, and a height of 250 gives ceil(2.25) = 3 rows, so
        // 12 fireflies. A strongly negative span is cut to 0 and adds none.
        const int columns = clampedInt(Value(std::ceil(double(l.size.width - l.origin.x) / 200 + 1)), 0,
                                       kMaxFireflyCells, what, "CameraLimits width");
        const int rows = clampedInt(Value(std::ceil(double(l.size.height - l.origin.y) / 200 + 1)), 0,
                                    kMaxFireflyCells, what, "CameraLimits height");
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) {
                // A random spot inside the cell, so the grid does not show. With the origin at
                // (250, 145), cell (2, 1) covers x from 650 to 849 and y from 345 to 544. Cells in
                // the last column or row can reach past the far corner.
                float x = l.origin.x + 200 * i + float(GameRandom::next() % 200);
                float y = l.origin.y + 200 * j + float(GameRandom::next() % 200);
                room->addLucioleDeco(true, Vec2(x, y));
            }
    }
    LayersGesture::current = previous == room ? room : previous;
}

// Returns a reference, either into `data` or to one shared empty value, so nothing is copied. Do
// not keep it beyond the life of the entry, and do not pass a temporary map if the reference is to
// be stored.
const Value& valueOr(const ValueMap& data, const std::string& key) {
    static const Value empty;
    auto it = data.find(key);
    return it == data.end() ? empty : it->second;
}
