// DoorLavaKey: its lock kind and unlock show.
#include "objects/DoorLavaKey.h"

#include "audio/AudioStrut.h"
#include "core/ItemKinds.h"
#include "core/SteamManager.h"

// Opens the lock with a one-item ceremony that lifts the sprite 28 pixels. The achievement is set
// as the show begins, and skipped when there is no `SteamManager`.
USING_NS_CC;

DoorLavaKey* DoorLavaKey::create(ValueMap& data) {
    return MapTP::make<DoorLavaKey>(data);
}

int DoorLavaKey::setUpLockKind() const {
    return LavaKeyLock;
}

void DoorLavaKey::playUnlockShow(const std::function<void()>& onDone) {
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement("ACH_OPEN_DARKPALACE");
    ceremony({itemSprite(ItemQuest, 7)}, {Vec2(0, 28)}, onDone);
}
