// LayersGesture: named batch nodes and layers of the current world layer.
#include "effects/LayersGesture.h"

#include "effects/SpriteBatchShader.h"

// Keeps batch nodes and plain layers under string keys, as children of one current world layer.
// Lookups go through the shared current pointer and create what is absent, so callers asking for
// the same key share one node. With no current layer, lookups return null and attaching or
// clearing does nothing.
USING_NS_CC;

LayersGesture* LayersGesture::current = nullptr;

LayersGesture* LayersGesture::create() {
    auto* layer = new (std::nothrow) LayersGesture();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayersGesture::~LayersGesture() {
    // A freed world layer must not stay current: every sprite attachment reads the pointer.
    if (current == this) current = nullptr;
}

bool LayersGesture::init() {
    return Layer::init();
}

SpriteBatchShader* LayersGesture::createBatchNode(const std::string& texture) {
    return SpriteBatchShader::create(texture);
}

SpriteBatchShader* LayersGesture::getBatchNode(int z, const std::string& key, const std::string& texture) {
    if (!current) return nullptr;
    auto found = current->batchNodes.find(key);
    // A known key returns its node as it is; the z and texture arguments count only when the node
    // is first made.
    if (found != current->batchNodes.end()) return found->second;

    SpriteBatchShader* node = current->createBatchNode(texture + ".png");
    if (!node) {
        CCLOG("no batch node for %s: texture %s.png unavailable", key.c_str(), texture.c_str());
        return nullptr;
    }
    current->batchNodes[key] = node;
    current->addChild(node, z);
    node->setLocalZOrder(z);
    return node;
}

Layer* LayersGesture::getLayer(const std::string& name, int z) {
    if (!current) return nullptr;
    auto found = current->layers.find(name);
    if (found != current->layers.end()) return found->second;

    Layer* layer = Layer::create();
    current->layers[name] = layer;
    current->addChild(layer);
    layer->setLocalZOrder(z);
    return layer;
}

void LayersGesture::attachBatchNode(SpriteBatchShader* node, const std::string& key) {
    if (!node || !current) return;
    current->batchNodes[key] = node;
    // Hold the node while it changes parents: its old parent may hold the last reference.
    node->retain();
    // Removed without cleanup, so the node's running actions and scheduled callbacks survive the
    // move to the new parent.
    node->removeFromParentAndCleanup(false);
    current->addChild(node, node->getLocalZOrder());
    node->release();
}

void LayersGesture::detachBatchNode(const std::string& key, bool cleanup) {
    auto found = batchNodes.find(key);
    if (found == batchNodes.end()) return;
    // The node is used before its entry is erased, since erasing invalidates the iterator.
    found->second->removeFromParentAndCleanup(cleanup);
    batchNodes.erase(found);
}

void LayersGesture::clearAll() {
    if (!current) return;
    // The maps are emptied along with the children; otherwise a later lookup would return a node
    // that is no longer in the layer. Children that were never registered under a key are removed
    // as well.
    current->batchNodes.clear();
    current->layers.clear();
    current->removeAllChildrenWithCleanup(true);
}
