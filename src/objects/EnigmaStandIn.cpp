// The enigma table kept in memory, without the wheel's board or its delays.
#include "objects/EnigmaStandIn.h"

std::map<int, EnigmaStandIn::Enigma>& EnigmaStandIn::table() {
    static std::map<int, Enigma> enigmas;
    return enigmas;
}

void EnigmaStandIn::registerEnigma(int ownerId, std::function<void()> onSolved, std::function<void()>, bool, bool,
                                   bool, std::string word) {
    table().emplace(ownerId, Enigma{std::move(onSolved), std::move(word)});
}

void EnigmaStandIn::unregisterEnigma(int ownerId) {
    table().erase(ownerId);
}

bool EnigmaStandIn::isEnigmaRegistered(int ownerId) {
    return table().count(ownerId) != 0;
}

void EnigmaStandIn::cancelEnigma() {}

void EnigmaStandIn::clearEnigmas() {
    table().clear();
}

std::string EnigmaStandIn::wordOf(int ownerId) {
    auto found = table().find(ownerId);
    return found == table().end() ? std::string() : found->second.word;
}

bool EnigmaStandIn::solve(int ownerId) {
    auto found = table().find(ownerId);
    if (found == table().end()) return false;
    // A copy: the callback may unregister the enigma it belongs to.
    std::function<void()> solved = found->second.onSolved;
    if (solved) solved();
    return true;
}
