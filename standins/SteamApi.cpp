// The store's entry points, served by the local store client.
#include "SteamApi.h"

#include "SteamStore.h"

bool SteamAPI_Init() {
    return SteamStore::getInstance()->start();
}

void SteamAPI_Shutdown() {
    SteamStore::getInstance()->shutdown();
}

void SteamAPI_RunCallbacks() {
    SteamStore::getInstance()->runCallbacks();
}

void SteamAPI_RegisterCallback(CCallbackBase* callback, int) {
    SteamStore::getInstance()->registerCallback(callback);
}

void SteamAPI_UnregisterCallback(CCallbackBase* callback) {
    SteamStore::getInstance()->unregisterCallback(callback);
}

ISteamUserStats* SteamUserStats() {
    SteamStore* store = SteamStore::getInstance();
    return store->isStarted() ? store : nullptr;
}

ISteamUser* SteamUser() {
    SteamStore* store = SteamStore::getInstance();
    return store->isStarted() ? store : nullptr;
}

ISteamUtils* SteamUtils() {
    SteamStore* store = SteamStore::getInstance();
    return store->isStarted() ? store : nullptr;
}
