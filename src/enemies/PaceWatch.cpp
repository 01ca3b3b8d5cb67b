// The pacers' turn at a blocked way and their turn to the heroine.
#include "enemies/PaceWatch.h"

#include "actors/EnemyCommon.h"
#include "actors/NeoEnnemi.h"
#include "enemies/ForwardProbe.h"
#include "physics/Collider.h"

// Checks the way first: a blocked one flips the walk direction, stops the action and returns,
// leaving the strip unmoved. Otherwise the strip is moved before the heroine is sought in it; at
// equal x the enemy turns right.
void PaceWatch::step(NeoEnnemi* enemy, ForwardProbe& probe, Collider* area, bool wandering) {
    if (!probe.check(enemy)) {
        enemy->walkDirection = -enemy->walkDirection;
        enemy->stopCurrentAction();
        return;
    }
    area->setPosition(enemy->getPosition());
    if (wandering && EnemyCommon::playerInArea(area, enemy)) {
        GameObject* player = EnemyCommon::findPlayer();
        enemy->walkDirection = enemy->getPositionX() <= player->getPositionX() ? 1 : -1;
        enemy->stopCurrentAction();
    }
}
