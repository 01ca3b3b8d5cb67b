// Stand-ins for what the doors and the heroine's chest moves use before it lands, swapped at merge:
// the rune wheel's enigma table (the same static calls, one enigma per owner id, and a way for
// tests to answer an enigma as if its word were composed), and the chest's side that she drives.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace cocos2d {
class Node;
}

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

// The chest as the heroine opens it: its state, its lid and its content. A chest object offers it.
class ContainerStandIn {
public:
    virtual bool isOpened() const = 0;
    virtual bool isIced() const = 0;
    // A chest of marbles spills them itself: no item is held up.
    virtual bool holdsMarbles() const = 0;
    virtual void open() = 0;
    virtual void giveContent() = 0;
    virtual int contentId() const = 0;
    // The picture of the content, held up above her head.
    virtual cocos2d::Node* createContentIcon() const = 0;

protected:
    ~ContainerStandIn() = default;
};
