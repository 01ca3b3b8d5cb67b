// The animated door: a leaf whose frames, timing and sounds come from its "EditorName", opened and
// closed by playing the leaf forwards or backwards. The lock doors repeat this leaf under a lock.
#pragma once

#include "world/MapTP.h"

class DoorObject : public MapTP {
public:
    static DoorObject* create(cocos2d::ValueMap& data);
    ~DoorObject() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void setOpened(bool value) override;
    void open(const std::function<void()>& onDone) override;
    void close(const std::function<void()>& onDone) override;

    // The leaf's seconds per frame and its sounds by set name; -1 for no sound.
    struct LeafTiming {
        float frameTime;
        int openSound;
        int closeSound;
    };
    static LeafTiming timingFor(const std::string& setName);
    // The size of the set's open leaf, the door's body (zero while the sheet holding it is not
    // loaded): the size she arrives on, her feet on its bottom line.
    static cocos2d::Size leafSize(const std::string& setName);

    std::string editorName;
    cocos2d::Animation* doorAnimation = nullptr; // one reference held
    cocos2d::Sprite* openSprite = nullptr;
    cocos2d::Sprite* closedSprite = nullptr;

protected:
    DoorObject() = default;
    // The timing this door plays its leaf with; the set's own unless a class fixes it.
    virtual LeafTiming leafTiming() const { return timingFor(editorName); }
    // "EditorName", the sheet in the room's batch at the object's depth, the leaf's animation and
    // its two sprites.
    void buildLeaf(const cocos2d::ValueMap& data);
    // The body sprite holding the leaf (open then closed), and the trigger of half its width.
    void buildBody();
    void showLeaf(bool open);
    static void playEffect(int id);
    friend class MapTP;
};
