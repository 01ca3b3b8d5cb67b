// A dark zone as the player meets it: the catacombs' torches and point light join the room's
// lighting, the map key darkens the room and each halo follows its owner at its strength.
#include "GameRunFixture.h"

#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "objects/ColorLight.h"
#include "objects/LightObject.h"
#include "objects/LucioleDeco.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class RoomLightingTest : public GameRunTest {};

template <class T> std::vector<T*> objectsOf(GameRoom* room) {
    std::vector<T*> found;
    for (GameObject* object : room->objects)
        if (auto* typed = dynamic_cast<T*>(object)) found.push_back(typed);
    return found;
}

TEST_F(RoomLightingTest, CatacombsAreDarkAndLitByTorchesAPointLightFirefliesAndHerGlow) {
    Brambleway* run = startZone("catacombs");
    ASSERT_NE(run, nullptr);
    step(2);
    GameRoom* room = run->map->currentRoom;
    ASSERT_NE(room->lighting, nullptr);
    EXPECT_TRUE(LightingShader::passEnabled);
    EXPECT_FLOAT_EQ(room->lighting->intensity, 0.15f);
    EXPECT_EQ(room->lighting->color, Color3B(70, 70, 110));
    EXPECT_EQ(room->lighting->veilOpacity(1.0f), 216);

    const auto torches = objectsOf<LightObject>(room);
    const auto points = objectsOf<ColorLight>(room);
    const auto fireflies = objectsOf<LucioleDeco>(room);
    ASSERT_EQ(torches.size(), 4u);
    ASSERT_EQ(points.size(), 1u);
    // One per 200-pixel square of the 480 x 276 room, counting from its corner: 4 across, 3 up.
    ASSERT_EQ(fireflies.size(), 12u);
    // Her glow first, then the room's lights in map order, then the fireflies'.
    ASSERT_EQ(room->lighting->lights.size(), 6u + fireflies.size());
    EXPECT_EQ(room->lighting->lights.front(), room->playerLight);
    EXPECT_EQ(room->lighting->lights.back(), fireflies.back()->light);

    const float zoom = Camera2D::current->zoom;
    ASSERT_FLOAT_EQ(zoom, 1.0f);
    const Vec2 scroll = room->getPosition();
    for (LightObject* torch : torches) {
        Sprite* halo = torch->light->halo;
        EXPECT_EQ(halo->getOpacity(), 91);
        EXPECT_FLOAT_EQ(halo->getContentSize().width * halo->getScale(), 130);
        EXPECT_EQ(halo->getColor(), Color3B(255, 255, 179));
        EXPECT_EQ(halo->getPosition(), torch->getObjectPosition() + scroll);
    }
    Sprite* violet = points[0]->light->halo;
    EXPECT_FLOAT_EQ(violet->getContentSize().width * violet->getScale(), 120) << "radius 60";
    EXPECT_EQ(violet->getOpacity(), 204) << "intensity 0.8";
    EXPECT_EQ(violet->getColor(), Color3B(190, 90, 255));

    // Each firefly starts in its square (plus up to 99 pixels) and its dim glow sits on it.
    const Rect limits = room->getCameraLimits();
    for (size_t k = 0; k < fireflies.size(); ++k) {
        const Vec2 start = fireflies[k]->getInitialPosition() - limits.origin;
        const Vec2 square(float(k / 3) * 200, float(k % 3) * 200);
        EXPECT_TRUE(start.x >= square.x && start.x <= square.x + 298 && start.y >= square.y &&
                    start.y <= square.y + 298)
            << "firefly " << k << " at " << start.x << "," << start.y;
        const LightSource* glow = fireflies[k]->light;
        EXPECT_EQ(glow->halo->getOpacity(), GLubyte(fireflies[k]->getSprite()->getOpacity() * 0.7f));
        EXPECT_EQ(glow->halo->getPosition(), fireflies[k]->getObjectPosition() + scroll);
    }

    // Her glow is over her, not parked off-screen.
    EXPECT_LT(room->playerLight->position.distance(room->player->getObjectPosition() + scroll), 40);
    EXPECT_EQ(room->playerLight->halo->getOpacity(), 135);
}

TEST_F(RoomLightingTest, AFullyLitZoneDrawsNoLightingPass) {
    Brambleway* run = startZone("cave");
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(LightingShader::passEnabled);
    EXPECT_EQ(run->map->currentRoom->lighting->veilOpacity(1.0f), 0);
}

} // namespace
