// The world layer: hands out, by name, the batch node of a sprite sheet at a depth and plain child
// layers, so that objects never add their sprites to a room directly.
//
// The static operations act on the current world layer, `LayersGesture::current`, which the game
// run, the rooms and the map switch as the world changes.
#pragma once

#include "cocos2d.h"

#include <map>
#include <string>

class SpriteBatchShader;

class LayersGesture : public cocos2d::Layer {
public:
    // The current world layer; null when there is none. Not a reference: the node tree owns it.
    static LayersGesture* current;

    static LayersGesture* create();
    ~LayersGesture() override;
    bool init() override;

    // The batch node under `key` on the current layer, made from texture + ".png" and added at z
    // when absent. An existing node is returned as it is, whatever z and texture say. Null when
    // there is no current layer or the texture cannot be had.
    static SpriteBatchShader* getBatchNode(int z, const std::string& key, const std::string& texture);
    // The child layer under `name` on the current layer, made and added at z when absent.
    static cocos2d::Layer* getLayer(const std::string& name, int z);
    // Moves `node` (without cleanup) onto the current layer under `key`, keeping its local z.
    static void attachBatchNode(SpriteBatchShader* node, const std::string& key);
    // Empties both maps of the current layer and removes all its children with cleanup.
    static void clearAll();

    // Takes the node under `key` off this layer and forgets it; nothing when the key is unknown.
    void detachBatchNode(const std::string& key, bool cleanup);

    // How a new batch node is made; rooms give theirs the room's lighting.
    virtual SpriteBatchShader* createBatchNode(const std::string& texture);

    // Neither map holds references: the nodes are children of this layer.
    std::map<std::string, SpriteBatchShader*> batchNodes;
    std::map<std::string, cocos2d::Layer*> layers;
    // The id of the room this layer is; -1 for a world layer that is no room. Objects made while
    // a layer is current take it as theirs.
    int roomId = -1;

protected:
    LayersGesture() = default;
};
