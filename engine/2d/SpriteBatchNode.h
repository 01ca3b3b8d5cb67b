// A node whose sprite children all draw with its one texture, in z order, in one draw call.
//
// Children must be sprites; their own textures are ignored while they are in the batch, so
// setTexture on the batch switches every child's picture at once (the rectangles stay).
#pragma once

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/Quad.h"

#include <string>
#include <vector>

namespace cocos2d {

class Sprite;
class Texture2D;

class SpriteBatchNode : public Node {
public:
    static const int DEFAULT_CAPACITY = 29;

    // The texture comes from the texture cache; null when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
    ~SpriteBatchNode() override;

    bool init() override;
    bool initWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
    bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // setGLProgram / setGLProgramState (Node) choose the program every child is drawn with.

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    SpriteBatchNode() = default;
    // Appends the quads of node and its descendants in painter's order.
    void collectQuads(Node* node, const Mat4& parentTransform);

    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V2F_C4B_T2F_Quad> _quads;
};

} // namespace cocos2d
