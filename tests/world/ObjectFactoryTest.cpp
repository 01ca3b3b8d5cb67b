// The factory's choice of class from "Type", "EditorName" and the other selecting keys, and the
// camera limits rule.
#include "world/ObjectFactory.h"

#include <gtest/gtest.h>

// Feeds small object dictionaries to ObjectFactory::choose() and compares the kind of result and
// the class name it returns, without building an object. A second test passes camera limits to
// addCameraLimits(), which keeps its running area and count in variables owned by the caller.
USING_NS_CC;
using R = ObjectFactory::Result;

namespace {

// One row of the table. The class name is filled in for R::Object and stays empty for the other
// results.
struct Case {
    ValueMap data;
    R result;
    std::string className;
};

// "Type" and "EditorName" are written last, so they win over the same keys in "more"; the map is
// taken by value and the caller's stays unchanged.
ValueMap obj(const std::string& type, const std::string& editor, ValueMap more = {}) {
    more["Type"] = type;
    more["EditorName"] = editor;
    return more;
}

} // namespace

// Several names contain another one, so the more specific rule has to be tried first: "icehornet"
// also contains "hornet", and "anguis_final" starts with "anguis". Case counts, as "Bat" gives
// nothing. Selecting keys can override the name: a true "TokenNPC" turns a bat into a TokenNPC,
// while a false one or an empty "LockerName" acts as if the key were absent.
TEST(ObjectFactoryChoice, TheTableOrderDecides) {
    const Case cases[] = {
        {obj("Ennemi", "anguis_final"), R::Object, "AnguisFinal"},
        {obj("Ennemi", "anguis"), R::Object, "Anguis"},
        {obj("Ennemi", "icehornet"), R::Object, "IceHornet"},
        {obj("Ennemi", "hornet"), R::Object, "Hornet"},
        {obj("Ennemi", "sapintriste2"), R::Object, "SapinSad"},
        {obj("Ennemi", "sapinjoyeux"), R::Object, "SimpleNPC"},
        {obj("Ennemi", "frogviolin"), R::Object, "FrogViolin"},
        {obj("Ennemi", "frogbasse"), R::Object, "SimpleNPC"},
        {obj("Ennemi", "bignutyx"), R::Object, "SimpleNPC"},
        {obj("Ennemi", "lizy12"), R::Object, "LizyBlacksmith"},
        {obj("Ennemi", "bat", {{"TokenNPC", Value(true)}}), R::Object, "TokenNPC"},
        {obj("Ennemi", "bat", {{"TokenNPC", Value(false)}}), R::Object, "Bat"},
        {obj("Ennemi", "Bat"), R::Nothing, ""},
        {obj("Scalable", "spikes_up"), R::Object, "Spikes"},
        {obj("Scalable", "bigspike"), R::Nothing, ""},
        {obj("Scalable", "camera_limits"), R::CameraLimits, ""},
        {obj("Scalable", "camera_limits_bis"), R::CameraLimitsBis, ""},
        {obj("Scalable", "big_waterwall2"), R::AnimatedTiles, ""},
        {obj("Scalable", "bloc_down"), R::Object, "OnewayDownbloc"},
        {obj("Scalable", "eden_sol_loop"), R::Object, "EdenFloor"},
        {obj("MapTP", "door_wood", {{"LockerName", Value("door_lock_red")}}), R::Object, "DoorBoss"},
        {obj("MapTP", "door_basic", {{"LockerName", Value("door_lock_red")}}), R::Object, "DoorOrbLocked"},
        {obj("MapTP", "door_basic", {{"LockerName", Value("door_lock_gold")}}), R::Object, "DoorKeyLocked"},
        {obj("MapTP", "door_basic", {{"LockerName", Value("")}}), R::Object, "DoorObject"},
        {obj("MapTP", "door_basic"), R::Object, "DoorObject"},
        {obj("MapTP", "gate", {{"LockerName", Value("door_lock_token")}}), R::Object, "DoorTokenLocked"},
        {obj("MapTP", "door_big1"), R::Object, "DoorBoss"},
        {obj("MapTP", "door_big1", {{"EggDoor", Value(true)}}), R::Object, "DoorEggs"},
        {obj("MapTP", "repop_area"), R::Object, "RepopArea"},
        {obj("MapTP", "gate"), R::Nothing, ""},
        {obj("Common", "egg_red_small"), R::Object, "CristalEgg"},
        {obj("Common", "torche2"), R::Object, "LightObject"},
        {obj("Editable", "bloc", {{"BlocType", Value("bloc")}, {"InitialID", Value(1)}}), R::Object,
         "SquareObject"},
        {obj("Editable", "bloc", {{"BlocType", Value("bloc")}, {"InitialID", Value(3)}}), R::Object,
         "DiagoObject"},
        {obj("Editable", "x", {{"BlocType", Value("blocuni")}}), R::Object, "TwowayUpdownBloc"},
        {obj("Editable", "x", {{"BlocType", Value("rope")}}), R::Object, "Rope"},
        {obj("Editable", "x", {{"BlocType", Value("rope")}, {"Deco", Value(true)}}), R::TiledDeco, ""},
        {obj("Editable", "x", {{"BlocType", Value("wall")}}), R::Nothing, ""},
        {obj("Deco", "house_table"), R::DecoSprite, ""},
        {obj("RoomDeco", "anything"), R::Object, "RoomDeco"},
        {obj("Decor", "house_table"), R::Nothing, ""},
    };
    // The rows are const, hence at() instead of the inserting operator. Results are compared as
    // numbers, and the type and editor name in the message tell which row failed.
    for (const Case& c : cases) {
        ObjectFactory::Choice got = ObjectFactory::choose(c.data);
        std::string what = c.data.at("Type").asString() + "/" + c.data.at("EditorName").asString();
        EXPECT_EQ(int(got.result), int(c.result)) << what;
        EXPECT_EQ(got.className, c.className) << what;
    }
    // The choice also says whether the class is to be given the lighting; a ghost is, a bat isn't.
    EXPECT_TRUE(ObjectFactory::choose(obj("Ennemi", "ghost")).withLighting);
    EXPECT_FALSE(ObjectFactory::choose(obj("Ennemi", "bat")).withLighting);
}

TEST(ObjectFactoryChoice, CameraLimitsCombineIntoTheBoundingBox) {
    // Deliberately not empty: with a count of zero the first limits replace this rectangle instead
    // of extending it. Centre (240, 135) with a size of 480 by 270 gives (0, 0, 480, 270), and no
    // trace of 1, 2, 3, 4 remains.
    Rect limits(1, 2, 3, 4);
    int count = 0;
    // Limits objects describe their area with a negative size.
    ObjectFactory::addCameraLimits(limits, count, Vec2(240, 135), Size(-480, -270));
    EXPECT_EQ(limits, Rect(0, 0, 480, 270));
    ObjectFactory::addCameraLimits(limits, count, Vec2(600, 100), Size(-200, -400));
    EXPECT_EQ(limits, Rect(0, -100, 700, 300));
    EXPECT_EQ(count, 2);
}
