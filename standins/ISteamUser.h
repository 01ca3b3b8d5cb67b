// The store's user interface: whether a user is signed in.
#pragma once

class ISteamUser {
public:
    virtual ~ISteamUser() = default;
    virtual bool BLoggedOn() = 0;
};
