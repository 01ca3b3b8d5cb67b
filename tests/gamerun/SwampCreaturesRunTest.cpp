// The swamp's and the water palace's creatures in a real run: the dark blobs, the acid frog, the
// bat and the big fish, made by the room from the maps.
#include "GameRunFixture.h"

#include "actors/EnemyStandIns.h"
#include "core/GameRandom.h"
#include "enemies/AcidFrogus.h"
#include "enemies/AcidProjectile.h"
#include "enemies/Bat.h"
#include "enemies/BigFish.h"
#include "enemies/DarkBlob.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class SwampCreaturesRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        EnemyStandIns::reset();
        GameRandom::clearScript();
        GameRandom::seed(11);
    }
    void TearDown() override {
        GameRandom::clearScript();
        GameRunTest::TearDown();
    }
    template <class T> std::vector<T*> listed(const std::string& type) {
        std::vector<T*> found;
        for (GameObject* o : ObjectRegistry::findObjectsByType(type))
            if (auto* t = dynamic_cast<T*>(o)) found.push_back(t);
        return found;
    }
    Brambleway* run = nullptr;
};

TEST_F(SwampCreaturesRunTest, Smoke) {
    run = startZone("swamp");
    ASSERT_NE(run, nullptr);
    auto blobs = listed<DarkBlob>("DarkBlob");
    auto frogs = listed<AcidFrogus>("AcidFrogus");
    auto bats = listed<Bat>("Bat");
    ASSERT_EQ(blobs.size(), 2u);
    ASSERT_EQ(frogs.size(), 1u);
    ASSERT_EQ(bats.size(), 1u);
    for (int i = 0; i < 600; ++i) {
        step();
        if (i % 60 == 0)
            printf("t=%d blob0 %d (%.1f,%.1f) blob1 %d (%.1f,%.1f) frog seq %d (%.1f,%.1f) bat (%.1f,%.1f) hero (%.1f,%.1f) life %d\n", i,
                   blobs[0]->state, blobs[0]->getPositionX(), blobs[0]->getPositionY(), blobs[1]->state,
                   blobs[1]->getPositionX(), blobs[1]->getPositionY(), frogs[0]->lastSequence, frogs[0]->getPositionX(),
                   frogs[0]->getPositionY(), bats[0]->getPositionX(), bats[0]->getPositionY(), run->player->getPositionX(),
                   run->player->getPositionY(), Interface::life);
    }
}

} // namespace
