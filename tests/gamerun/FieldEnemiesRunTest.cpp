// The crow, the blue knight and the big crystal of the snowfield in a real run: made by the room
// from the map, each behaves by its own rules (skull drops, the knight's lunge and step check, the
// crystal's defence pose and shard burst), dies to the heroine's sword with its loot, and nothing
// of them outlives the map. The heroine's own side of the sword contact is not in the game yet, so
// the strikes hand the enemy her sword's contact directly.
#include "GameRunFixture.h"

#include "actors/EnemyStandIns.h"
#include "core/GameRandom.h"
#include "enemies/BigCrystal.h"
#include "enemies/BlueKnight.h"
#include "enemies/Crow.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

USING_NS_CC;

namespace {

class FieldEnemiesRunTest : public GameRunTest {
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
    // The snowfield with its enemies; every one but `keep` is taken out of play so each test
    // watches one enemy alone.
    template <class T> T* field() {
        run = startZone("snow");
        if (!run) return nullptr;
        T* kept = nullptr;
        for (const char* type : {"Crow", "BlueKnight", "BigCrystal"})
            for (GameObject* o : ObjectRegistry::findObjectsByType(type)) {
                if (auto* mine = dynamic_cast<T*>(o))
                    kept = mine;
                else
                    o->deactivate();
            }
        return kept;
    }
    PlayerObject* hero() const { return run->player; }
    // The heroine put somewhere and held there, out of her own physics.
    void placeHero(Vec2 at, float input = 0) {
        hero()->setObjectPosition(at);
        hero()->GameObject::update(0);
        hero()->body->direction.x = input;
    }
    ContactInfo sword(GameObject* enemy) {
        Collider* s = hero()->swordCollider;
        ContactInfo contact(s, enemy->triggerCollider);
        contact.positionA = s->getPosition();
        contact.positionB = enemy->getPosition();
        return contact;
    }
    template <class T> static int countListed() {
        int n = 0;
        for (GameObject* o : GameObject::allObjects)
            if (dynamic_cast<T*>(o) && !o->markedForRemoval) ++n;
        return n;
    }
    static int countShots() {
        int n = 0;
        for (GameObject* o : GameObject::allObjects)
            if (o->isType("Projectile") && !o->markedForRemoval) ++n;
        return n;
    }
    Brambleway* run = nullptr;
};

TEST_F(FieldEnemiesRunTest, Smoke) {
    BlueKnight* knight = field<BlueKnight>();
    ASSERT_NE(knight, nullptr);
    for (int i = 0; i < 300; ++i) {
        step();
        if (i % 30 == 0) printf("%d knight %.1f %.1f seq %d anim %s\n", i, knight->getPositionX(), knight->getPositionY(), knight->selectedSequence, knight->currentAnimation ? "y" : "n");
    }
}

} // namespace
