// The store's utilities interface: the running application's id.
#pragma once

#include "SteamCallbacks.h"

class ISteamUtils {
public:
    virtual ~ISteamUtils() = default;
    virtual AppId_t GetAppID() = 0;
};
