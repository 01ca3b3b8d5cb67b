// Stand-in for the rune wheel's enigma table until the wheel itself lands: the same static calls,
// one enigma per owner id, and a way for tests to answer an enigma as if its word were composed.
// Swapped for the wheel at merge.
#pragma once

#include <functional>
#include <map>
#include <string>

class EnigmaStandIn final {
public:
    // Adds an enigma under ownerId unless one is registered under it already.
    static void registerEnigma(int ownerId, std::function<void()> onSolved, std::function<void()> second, bool,
                               bool, bool, std::string word);
    static void unregisterEnigma(int ownerId);
    static bool isEnigmaRegistered(int ownerId);
    static void cancelEnigma();
    // Empties the table, as a map change does.
    static void clearEnigmas();
    // The word registered under ownerId; empty when none.
    static std::string wordOf(int ownerId);
    // Answers the enigma of ownerId: its solved callback runs. False when none is registered.
    static bool solve(int ownerId);

private:
    struct Enigma {
        std::function<void()> onSolved;
        std::string word;
    };
    static std::map<int, Enigma>& table();
};
