// Node: the tree, transforms, cascading colour and opacity, and the bridges to scheduler and actions.
#include "2d/Node.h"

#include "2d/Scene.h"
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Director.h"
#include "renderer/GLProgramState.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {
// Runs the scene tree: linking and unlinking children, passing enter, exit, colour, opacity and
// drawing down to them, and forwarding actions and schedules to the managers. Adding a child links
// it, hands down the cascaded values, then enters it if the parent is already running; removal
// runs the exit callbacks before the link is cut. Geometry setters store values and mark the
// matrix dirty, and the next reader rebuilds it. This counter is shared by all nodes and numbers
// each add or reorder, which settles the order of children with equal z.
unsigned long long g_nextOrderOfArrival = 1;
}

Node::Node() {
    Director* director = Director::getInstance();
    // Both managers are retained because the destructor and the action and schedule methods use
    // them without a null check.
    _scheduler = director->getScheduler();
    _scheduler->retain();
    _actionManager = director->getActionManager();
    _actionManager->retain();
}

Node::~Node() {
    CC_SAFE_RELEASE(_userObject);
    CC_SAFE_RELEASE(_glProgramState);
    // A child may outlive this node if someone else holds a reference, so its back pointer is
    // cleared; otherwise it would point at freed memory.
    for (Node* child : _children) child->_parent = nullptr;
    // Both managers know this node by its address. The entries must go before the node's memory
    // does, and before the references to the managers are given up.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _actionManager->release();
    _scheduler->release();
}

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// --- children -------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG); }

// The child keeps the tag it already has. The overloads without a name all end in the one taking a
// tag, so overriding that one catches them; the overload with a name does not pass through it.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    CC_GUARD(child, , "addChild: the child is null");
    // A node has one parent at a time. To move it, remove it from the old parent first, with
    // cleanup false if its actions and schedules should survive.
    CC_GUARD(child->_parent == nullptr, , "addChild: the child already has a parent");
    CC_GUARD(child != this, , "addChild: a node cannot be its own child");
    insertChild(child, localZOrder);
    child->_tag = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    CC_GUARD(child, , "addChild: the child is null");
    CC_GUARD(child->_parent == nullptr, , "addChild: the child already has a parent");
    insertChild(child, localZOrder);
    child->_name = name;
}

void Node::insertChild(Node* child, int z) {
    // The child goes in at the end whatever its z; the flag makes the next sortAllChildren move it
    // into place.
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_localZOrder = z;
    child->_orderOfArrival = g_nextOrderOfArrival++;
    child->setParent(this);
    // Without cascading, the child's displayed values are left as they were.
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    // When this node is not running yet, the child waits for this node's own onEnter to reach it.
    // When it is running, that moment has passed, so both enter callbacks are sent here.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

// If the parent held the last reference, this node is destroyed during the call, so the caller
// must not touch it afterwards without a reference of its own.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // A node that is not a direct child gives a negative index and is ignored.
    const ssize_t index = _children.getIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::detachChild(Node* child, ssize_t index, bool cleanup) {
    // Hold the child until it has left the tree: a callback in onExit may drop the last other reference.
    child->retain();
    if (_running) {
        // The exit callbacks run while the child still has its parent, so getParent and getScene
        // still work inside them.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Cleanup follows onExit, so it also drops whatever the exit callbacks scheduled. Without
    // cleanup, actions and schedules stay paused and resume when the child enters a tree again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    // The index is looked up again because the callbacks above may have added, removed or sorted
    // siblings, and the child itself may already be gone from the list.
    const ssize_t now = _children.getIndex(child);
    if (now >= 0) _children.erase(now);
    (void)index;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Takes children from the back until none is left. The container is tested on each pass, so a
// child that an exit callback adds here is removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    CC_GUARD(child && child->_parent == this, , "reorderChild: not a child of this node");
    _reorderChildDirty = true;
    // A fresh arrival number puts the child after its siblings of equal z, even if z itself does
    // not change. With A=1 and B=2 at z 0, reordering A to 0 gives it 3, and A is then drawn over
    // B.
    child->_orderOfArrival = g_nextOrderOfArrival++;
    child->_localZOrder = localZOrder;
}

void Node::setLocalZOrder(int z) {
    // With a parent, the change must go through reorderChild so that the parent knows its list
    // needs sorting. Without one there is nothing to sort, and a later addChild(child) picks up
    // the stored z.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    std::vector<Node*> sorted(_children.begin(), _children.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    // The sorted list is filled completely before the swap, so the old container is dropped only
    // once the new one holds the children.
    Vector<Node*> reordered;
    reordered.reserve(sorted.size());
    for (Node* child : sorted) reordered.pushBack(child);
    _children.swap(reordered);
    _reorderChildDirty = false;
}

void Node::setUserObject(Ref* object) {
    // Retain comes before release so that passing the object already held cannot destroy it in
    // between.
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(_userObject);
    _userObject = object;
}

// --- geometry --------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Node::setPosition(float x, float y) {
    // Setting the same position again keeps the cached matrix valid.
    if (_position.x == x && _position.y == y) return;
    _position.set(x, y);
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, _scaleY); }

void Node::setScaleY(float scaleY) { setScale(_scaleX, scaleY); }

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    // The anchor in points is derived from size and anchor: 200 x 100 with (0.5, 0.5) gives (100,
    // 50). setContentSize recomputes it too, and whatever changes either input must do the same.
    _anchorPointInPoints.set(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints.set(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

Rect Node::getBoundingBox() const {
    const Mat4& t = getNodeToParentTransform();
    // All four corners are needed because rotation or skew can make any of them the extreme one. A
    // 200 x 100 node turned by 90 degrees gets a 100 x 200 box. The result is in the parent's
    // space and leaves children out.
    const Vec2 corners[4] = {t.transformPoint(Vec2(0, 0)), t.transformPoint(Vec2(_contentSize.width, 0)),
                             t.transformPoint(Vec2(0, _contentSize.height)),
                             t.transformPoint(Vec2(_contentSize.width, _contentSize.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- transforms -------------------------------------------------------------------------------------

const Mat4& Node::getNodeToParentTransform() const {
    // The matrix depends only on this node's own values, so moving a parent does not invalidate
    // it.
    if (!_transformDirty) return _transform;
    float x = _position.x, y = _position.y;
    // Adding the anchor here cancels the subtraction at the end for an unscaled, unrotated node.
    // With position (10, 20) and anchor (100, 50), the lower left corner lands on (10, 20) instead
    // of (-90, -30). Rotation and scale still pivot on the anchor.
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    // Rotation is clockwise in degrees, the usual screen convention of the engine.
    Mat4 t = Mat4::translation(x, y);
    if (_rotation != 0.0f) t *= Mat4::rotationZ(-CC_DEGREES_TO_RADIANS(_rotation));
    if (_skewX != 0.0f || _skewY != 0.0f) {
        Mat4 skew;
        // Skew x shifts x in proportion to y: at 45 degrees the tangent is 1, so a point at y = 10
        // moves 10 to the right. Near 90 degrees the tangent grows without bound.
        skew.m[4] = std::tan(CC_DEGREES_TO_RADIANS(_skewX));
        skew.m[1] = std::tan(CC_DEGREES_TO_RADIANS(_skewY));
        t *= skew;
    }
    if (_scaleX != 1.0f || _scaleY != 1.0f) t *= Mat4::scaling(_scaleX, _scaleY);
    // Multiplied last, so applied to a point first: the anchor moves to the origin, then scale,
    // skew and rotation act around it, and the position comes at the end. Changing this order
    // changes the pivot.
    if (!_anchorPointInPoints.isZero()) t *= Mat4::translation(-_anchorPointInPoints.x, -_anchorPointInPoints.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().getInversed(); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, up to the root. The product is not cached, so the
    // cost grows with the depth of the node.
    for (Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Same point as convertToNodeSpace, but measured from the anchor instead of the lower left
    // corner: (120, 60) with the anchor at (100, 50) becomes (20, 10).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// --- colour and opacity -------------------------------------------------------------------------------

void Node::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity) {
    // Starts from the node's own opacity, not the last displayed one, so repeated updates do not
    // fade it further. The fraction is cut off: 200 under a parent at 128 gives 100.39, stored as
    // 100.
    _displayedOpacity = static_cast<GLubyte>(_realOpacity * parentOpacity / 255.0f);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateCascadeOpacity() {
    GLubyte parentOpacity = 255;
    // The parent's displayed value already includes its own ancestors, so one level up is enough.
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    // The flag is set before the update because updateDisplayedOpacity reads it to decide whether
    // to go on to the children.
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        // Children show their own opacity again.
        for (Node* child : _children) child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parent) {
    _displayedColor.r = static_cast<GLubyte>(_realColor.r * parent.r / 255.0f);
    _displayedColor.g = static_cast<GLubyte>(_realColor.g * parent.g / 255.0f);
    _displayedColor.b = static_cast<GLubyte>(_realColor.b * parent.b / 255.0f);
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        // White is the neutral parent colour: x * 255 / 255 leaves each child's own channels
        // unchanged.
        for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    }
}

// --- life cycle -----------------------------------------------------------------------------------------

void Node::onEnter() {
    // Iterate over a copy: a child's onEnter may add or remove siblings.
    const Vector<Node*> children = _children;
    // A child that an earlier sibling's onEnter took out is still in the copy; the parent test
    // skips it. The children enter before this node resumes and counts as running.
    for (Node* child : children)
        if (child->_parent == this) child->onEnter();
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish() {
    const Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // The reverse of onEnter: this node is paused and marked as stopped before its children exit.
    pause();
    _running = false;
    const Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    const Vector<Node*> children = _children;
    for (Node* child : children) child->cleanup();
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    // Null when the topmost node is not a Scene, as for a subtree not yet added to one. A Scene
    // returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- drawing ----------------------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node hides its whole subtree, since the children are reached only from here.
    if (!_visible || !renderer) return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    // Must come before the copy: the two loops below rely on negative z being at the front.
    sortAllChildren();
    // Children below zero first, then this node, then the rest: the usual painter's order.
    size_t i = 0;
    // Drawing works on a copy, so adding or removing children during the visit does not disturb
    // the loops.
    const Vector<Node*> children = _children;
    for (; i < static_cast<size_t>(children.size()) && children.at(i)->_localZOrder < 0; ++i)
        children.at(i)->visit(renderer, transform, parentFlags);
    draw(renderer, transform, parentFlags);
    for (; i < static_cast<size_t>(children.size()); ++i) children.at(i)->visit(renderer, transform, parentFlags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// --- actions ----------------------------------------------------------------------------------------------

void Node::setActionManager(ActionManager* manager) {
    if (manager == _actionManager || !manager) return;
    // The actions are registered with the old manager and are not carried over, so they are
    // stopped while it can still be reached.
    stopAllActions();
    manager->retain();
    _actionManager->release();
    _actionManager = manager;
}

Action* Node::runAction(Action* action) {
    CC_GUARD(action, nullptr, "runAction: the action is null");
    // The last argument starts the action paused if the node is not running; resume in onEnter
    // then sets it going. The schedule methods pass the same flag.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) { return _actionManager->getActionByTag(tag, this); }

ssize_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

// --- schedules --------------------------------------------------------------------------------------------

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler || !scheduler) return;
    // Schedules belong to the old scheduler and are dropped, not moved; whoever swaps the
    // scheduler must set them up again.
    unscheduleAllSelectors();
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

bool Node::isScheduled(SEL_SCHEDULE selector) const { return _scheduler->isScheduled(selector, const_cast<Node*>(this)); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, const_cast<Node*>(this)); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdate(this, priority, !_running); }

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

// A repeat count of 0 means one call, made after the delay.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector) { _scheduler->unschedule(selector, this); }

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllSelectors() { _scheduler->unscheduleAllForTarget(this); }

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
}

void Node::update(float) {}

void Node::setGLProgram(GLProgram* program) {
    // A null program clears the state, which returns the node to the default program.
    setGLProgramState(program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

GLProgram* Node::getGLProgram() const {
    return _glProgramState ? _glProgramState->getGLProgram() : nullptr;
}

void Node::setGLProgramState(GLProgramState* state) {
    if (state == _glProgramState) return;
    // As with the user object, the new state is retained before the old one is released.
    CC_SAFE_RETAIN(state);
    CC_SAFE_RELEASE(_glProgramState);
    _glProgramState = state;
}

} // namespace cocos2d
