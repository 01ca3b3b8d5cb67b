// Batch nodes: one texture, one draw call, children in z order.
#include "2d/SpriteBatchNode.h"

#include "2d/Sprite.h"
#include "base/Director.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Gathers the quads of a whole subtree and hands them to the renderer in one addQuads call, with
// the batch's own texture, blend function and program state. Adding a sprite marks it with
// setBatchNode, which makes Sprite::draw skip it, and removing it clears the mark. A visit that
// draws rebuilds _quads from the current children, so moving, recolouring or reordering a sprite
// needs no notice to the batch.
SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    SpriteBatchNode* batch = new (std::nothrow) SpriteBatchNode();
    if (batch && batch->initWithFile(fileImage, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    SpriteBatchNode* batch = new (std::nothrow) SpriteBatchNode();
    if (batch && batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode() {
    CC_SAFE_RELEASE(_texture);
}

bool SpriteBatchNode::init() {
    return Node::init();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    CC_GUARD(texture, false, "SpriteBatchNode: the texture is null");
    if (!Node::init()) return false;
    setTexture(texture);
    // The capacity is only a reservation: the vector grows beyond it, and zero or a negative value
    // reserves nothing.
    _quads.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileImage);
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    CC_GUARD(sprite, , "SpriteBatchNode::addChild: only sprites can join a batch");
    Node::addChild(child, localZOrder, tag);
    // Checked after the base call, so that a sprite which did not become a child here is not
    // marked and kept from drawing itself.
    if (child->getParent() == this) sprite->setBatchNode(this);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    CC_GUARD(sprite, , "SpriteBatchNode::addChild: only sprites can join a batch");
    Node::addChild(child, localZOrder, name);
    if (child->getParent() == this) sprite->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // Cleared before the base call, which may drop the last reference to the sprite. A mark left
    // behind would keep the sprite from drawing under another parent. The parent check leaves
    // sprites of other batches alone.
    if (sprite && sprite->getParent() == this) sprite->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // This has to run while _children still lists the sprites.
    for (Node* child : _children)
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::collectQuads(Node* node, const Mat4& parentTransform) {
    // Hiding a node leaves out its descendants too, as the recursion stops here.
    if (!node->isVisible()) return;
    const Mat4 transform = parentTransform * node->getNodeToParentTransform();
    // The loops below rely on sorted children: the first one stops at the first z order that is
    // not negative.
    node->sortAllChildren();
    // No callback runs while collecting, so the children can be walked in place.
    const Vector<Node*>& children = node->getChildren();
    const size_t count = static_cast<size_t>(children.size());
    size_t i = 0;
    // Children with z orders -1, 0 and 2 are collected as -1, then the node itself, then 0 and 2.
    for (; i < count && children.at(i)->getLocalZOrder() < 0; ++i)
        collectQuads(children.at(i), transform);
    // A descendant that is not a sprite adds no quad, but its transform still applies to its
    // children.
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && sprite->getTextureRect().size.width > 0.0f && sprite->getTextureRect().size.height > 0.0f)
        _quads.push_back(sprite->makeQuad(transform));
    for (; i < count; ++i)
        collectQuads(children.at(i), transform);
}

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t) {
    if (!_visible || !renderer) return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    // Clearing keeps the vector's memory, so later visits can reuse it.
    _quads.clear();
    for (Node* child : _children)
        collectQuads(child, transform);
    if (_texture) renderer->addQuads(_texture, _blendFunc, _quads.data(), _quads.size(), _glProgramState);
}

} // namespace cocos2d
