// Water pieces: tiles, the flowing surface over frames, the two triggers and their sizes, the zone
// that follows activation, and a swimmer's contact with the water area through the physics step.
#include "WorldFixtures.h"

#include "core/ResourceArchives.h"
#include "objects/Water.h"
#include "objects/WaterDepth.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "shell/AppDelegate.h"
#include "world/TiledSprite.h"

#include <gtest/gtest.h>

// Takes surface and deep water pieces from level data through to physics contact. Each test
// creates a piece, calls syncPosition, then reads its tiled sprite, its own trigger or the second
// trigger held by its zone. The two triggers carry different tags, so a body can tell them apart.
// Activation is switched on the piece and must reach the zone's trigger, and destruction must
// remove both. Time passes through step, in scheduler updates of 1/60 s.
USING_NS_CC;
using namespace world_test;

namespace {

// The two size strings must agree: tiles are 24 units, so {3,1} goes with {72,24}.
ValueMap piece(const std::string& editor, const std::string& tiles, const std::string& extent) {
    return ValueMap{{"Type", Value("Scalable")}, {"EditorName", Value(editor)}, {"ID", Value(3)},
                    {"ZDepth", Value(7)},        {"Position", Value("{100,60}")}, {"TiledSize", Value(tiles)},
                    {"SpriteSize", Value(extent)}};
}

// Counts the water areas it enters and leaves.
class Swimmer final : public GameObject {
public:
    static Swimmer* create() {
        auto* s = new Swimmer();
        s->init();
        s->autorelease();
        return s;
    }
    // The piece's own trigger is tagged Water and the zone's WaterArea, so this counts just the
    // zone. The cast relies on such a collider's owner being a GameObject.
    void onTriggerEnter(ContactInfo& c) override {
        if (c.colliderB->hasTag("WaterArea")) {
            ++entered;
            areaOwner = static_cast<GameObject*>(c.colliderB->owner);
        }
    }
    int entered = 0;
    GameObject* areaOwner = nullptr;
};

class WaterTest : public MaterialsWorldTest {};

TEST_F(WaterTest, TheSurfaceFlowsOnEveryTileAndTheDepthStaysStill) {
    ValueMap data = piece("water", "{3,1}", "{72,24}");
    Water* water = Water::create(data);
    water->syncPosition();
    ASSERT_NE(water->getSprite(), nullptr);
    const auto& tiles = water->getSprite()->getChildren();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_TRUE(water->isType("Water") && water->isType("DeadZone") && water->isType("WaterSurface"));
    EXPECT_EQ(water->getName(), "Water");
    EXPECT_EQ(water->type, "Water");

    // Each tile shows the next of the 8 frames every 0.09 s (the first step's time does not count).
    auto frameOf = [](Node* tile) { return static_cast<Sprite*>(tile)->getTextureRect().origin; };
    // The corner of the texture rectangle identifies the frame shown.
    std::vector<Vec2> seen{frameOf(tiles.at(0))};
    for (int f = 0; f < 8; ++f) {
        step(6); // 0.1 s
        seen.push_back(frameOf(tiles.at(0)));
        EXPECT_EQ(frameOf(tiles.at(2)), seen.back());
    }
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        changes += seen[i] != seen[i - 1];
    // After six ticks 5/60 = 0.083 s have counted, still short of 0.09, so the first sample may
    // show no change. Each later sample is 0.1 s on and shows a new frame, which gives 7 changes
    // from 8 samples.
    EXPECT_GE(changes, 7);

    ValueMap deep = piece("water_bloc", "{4,2}", "{96,48}");
    WaterDepth* depth = WaterDepth::create(deep);
    depth->syncPosition();
    EXPECT_EQ(depth->getSprite()->getChildren().size(), 8);
    for (Node* tile : depth->getSprite()->getChildren())
        EXPECT_EQ(tile->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(depth->isType("WaterSurface"));
    // The tiles are centred on the piece: each moved back by half the extent.
    TiledSprite* plain = TiledSprite::createWithFrame("water_bloc", Size(4, 2), Size(24, 24));
    EXPECT_EQ(depth->getSprite()->getChildren().at(5)->getPosition(),
              plain->getChildren().at(5)->getPosition() - Vec2(48, 24));
}

TEST_F(WaterTest, TriggersAndTheirZoneFollowThePiece) {
    struct Case {
        const char* editor;
        const char* tiles;
        const char* extent;
        Vec2 water, area;
    };
    // The water trigger is 15 less in height than the area, 24 to 9 and 48 to 33, and its centre
    // drops by 7. Its bottom therefore stays within half a unit of the area's: 53 - 4.5 = 48.5
    // against 60 - 12 = 48.
    const Case cases[] = {
        {"water", "{3,1}", "{72,24}", Vec2(72, 9), Vec2(72, 24)},
        {"water_bloc", "{4,2}", "{96,48}", Vec2(96, 33), Vec2(96, 48)},
    };
    for (const Case& c : cases) {
        ValueMap data = piece(c.editor, c.tiles, c.extent);
        GameObject* w = std::string(c.editor) == "water" ? static_cast<GameObject*>(Water::create(data))
                                                         : static_cast<GameObject*>(WaterDepth::create(data));
        w->syncPosition();
        auto* p = static_cast<WaterPiece*>(w);
        ASSERT_NE(w->triggerCollider, nullptr);
        EXPECT_EQ(w->triggerCollider->getSize(), c.water) << c.editor;
        EXPECT_EQ(w->triggerCollider->getPosition(), Vec2(100, 53)) << c.editor;
        EXPECT_EQ(w->triggerCollider->getTags(), std::vector<std::string>{"Water"});
        ASSERT_NE(p->zone, nullptr);
        Collider* area = p->zone->triggerCollider;
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getSize(), c.area) << c.editor;
        EXPECT_EQ(area->getPosition(), Vec2(100, 60));
        // Contacts with the zone's trigger report the piece, not the zone, as owner; the swimmer
        // test relies on this.
        EXPECT_EQ(area->owner, w);
        EXPECT_TRUE(area->trigger);
        EXPECT_FALSE(p->zone->isInWorld());

        w->deactivate();
        EXPECT_FALSE(area->enabled);
        w->activate();
        EXPECT_TRUE(area->enabled);
    }
}

TEST_F(WaterTest, ASwimmerMeetsTheAreaOnlyWhileTheWaterIsActive) {
    ValueMap data = piece("water", "{3,1}", "{72,24}");
    Water* water = Water::create(data);
    water->syncPosition();
    water->deactivate();

    Swimmer* swimmer = Swimmer::create();
    swimmer->setObjectPosition(Vec2(100, 120));
    swimmer->setCollider(Collider::create(12, 24, "Body", "Body", swimmer));
    swimmer->syncPosition();
    PhysicEngine* engine = PhysicEngine::getInstance();
    // The swimmer's box is 24 high, so moving from 120 down to 65 makes it span 53 to 77 and
    // overlap the area's 48 to 72; the disabled trigger must report nothing.
    engine->moveObject(swimmer, Vec2(0, -55));
    step();
    EXPECT_EQ(swimmer->entered, 0);

    // Moves clear, up to 125, before activation, so that the return to 65 makes a fresh contact.
    engine->moveObject(swimmer, Vec2(0, 60));
    step();
    water->activate();
    engine->moveObject(swimmer, Vec2(0, -60));
    step();
    EXPECT_EQ(swimmer->entered, 1);
    EXPECT_EQ(swimmer->areaOwner, water);

    // Taken apart with its room: the zone's trigger goes too.
    const size_t colliders = engine->getColliders().size();
    water->destroyObject();
    EXPECT_EQ(water->zone, nullptr);
    // Two colliders go: the piece's own trigger and its zone's.
    EXPECT_EQ(engine->getColliders().size(), colliders - 2);
    water->release(); // the registry's reference
}

} // namespace
