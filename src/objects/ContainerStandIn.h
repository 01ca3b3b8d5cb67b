// Stand-in for the chest's side that the heroine drives when she opens one, until the chests land;
// swapped for the real chest at merge.
#pragma once

namespace cocos2d {
class Node;
}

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
