// The store's entry points the game calls: start, callback servicing, shutdown and the interfaces.
//
// Our store keeps the statistics and achievements in a local file of the writable folder (see
// SteamStore); callbacks are queued and delivered, on the calling thread, by SteamAPI_RunCallbacks.
#pragma once

#include "ISteamUser.h"
#include "ISteamUserStats.h"
#include "ISteamUtils.h"

class CCallbackBase;

// True when the store client runs; the interfaces are null until then and after shutdown.
bool SteamAPI_Init();
void SteamAPI_Shutdown();
// Delivers every queued callback record to the receivers registered for its id.
void SteamAPI_RunCallbacks();
void SteamAPI_RegisterCallback(CCallbackBase* callback, int iCallback);
void SteamAPI_UnregisterCallback(CCallbackBase* callback);

ISteamUserStats* SteamUserStats();
ISteamUser* SteamUser();
ISteamUtils* SteamUtils();
