// The store manager: scheduled servicing, unlocks and the overlay pause.
#include "core/SteamManager.h"

#include "core/GameGlobals.h"
#include "core/GameWindow.h"

#include "SteamApi.h"

#include "base/Director.h"
#include "base/Scheduler.h"

USING_NS_CC;

namespace {
// While the overlay is open, its closing is noticed this often.
constexpr float kOverlayServiceInterval = 0.02f;
} // namespace

SteamManager* SteamManager::getInstance() {
    static SteamManager* instance = new SteamManager();
    return instance;
}

SteamManager::SteamManager() : _overlayCallback(this, &SteamManager::onGameOverlayActivated) {}

bool SteamManager::canReport() const {
    return achievements && steamAvailable && achievements->statsReceived && SteamUserStats();
}

bool SteamManager::setAchievement(const char* apiName) {
    if (!canReport()) return false;
    SteamUserStats()->SetAchievement(apiName);
    SteamUserStats()->StoreStats();
    return true;
}

void SteamManager::updateSteam(float) {
    getInstance();
    SteamAPI_RunCallbacks();
}

void SteamManager::storeStats(float) {
    if (getInstance()->canReport()) SteamUserStats()->StoreStats();
}

void SteamManager::onGameOverlayActivated(GameOverlayActivated_t* callback) {
    Director* director = Director::getInstance();
    if (callback->m_bActive) {
        setGameCursorVisible(true);
        director->pause();
        // The game stands still, but the overlay over it is drawn at full rate.
        director->startAnimation();
        director->setAnimationInterval(kFrameInterval);
        director->getUnpausedScheduler()->schedule(&SteamManager::updateSteam, this, kOverlayServiceInterval,
                                                   kRepeatForever, 0.0f, false, "UpdateSteamBis");
    } else {
        setGameCursorVisible(false);
        director->resume();
        director->getUnpausedScheduler()->unscheduleAll();
    }
}
