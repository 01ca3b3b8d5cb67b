// The scene-graph node: children by z order, transform, colour and opacity, schedules and actions.
#pragma once

#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Geometry.h"
#include "math/Mat4.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cocos2d {

// Declares the node the scene graph is built from: a reference-counted object with children, a
// transform, a colour, an opacity and its own actions and schedules. A parent keeps its children
// in a list, while a child points back without owning its parent. Values set on a node are kept
// apart from the ones derived from them, such as the cached matrix and the displayed colour, which
// are recomputed on change or on demand. Schedules and actions added before onEnter start paused,
// and onExit pauses them again.
class Action;
class ActionManager;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;

// Most methods are virtual, and the short forms call the fuller ones, so an override of a fuller
// form usually sees both. Subclasses set themselves up in init, which create calls before handing
// the node to the autorelease pool.
class Node : public Ref {
public:
    // The tag of a node that was given none. Searching for it finds the first untagged child, not
    // nothing.
    static const int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // --- children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // The cast is unchecked: T must be a pointer type that matches the child's real class. A name
    // that is not found still gives null.
    template <class T> T getChildByName(const std::string& name) const {
        return static_cast<T>(getChildByName(name));
    }
    // This is the live list, not a copy. Adding or erasing through it skips the parent link and
    // the enter and exit callbacks; use addChild and removeChild.
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    // Sets the back pointer only and does not touch the parent's list. insertChild and detachChild
    // keep the two in step.
    virtual void setParent(Node* parent) { _parent = parent; }
    virtual Node* getParent() const { return _parent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Stable order by local z; equal z keeps the order in which children were added or reordered.
    virtual void sortAllChildren();

    // --- identity ---
    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual void* getUserData() const { return _userData; }
    virtual void setUserData(void* data) { _userData = data; }
    virtual Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* object);

    // --- z order ---
    virtual void setLocalZOrder(int z);
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual void setZOrder(int z) { setLocalZOrder(z); }
    virtual int getZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    // Grows with each add or reorder across all nodes; 0 means the node has not been added to a
    // parent yet.
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    // Goes through setPosition, so the matrix is marked dirty and an override sees the change.
    virtual void setPositionX(float x) { setPosition(x, _position.y); }
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y) { setPosition(_position.x, y); }
    virtual float getPositionY() const { return _position.y; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    // The x scale; meaningful when both scales are equal.
    virtual float getScale() const { return _scaleX; }
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotation; }
    virtual void setSkewX(float degrees);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const { return _skewY; }
    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    // The anchor in the node's own units, before scale: content size times anchor point.
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual Rect getBoundingBox() const;

    // Affects drawing only: actions and schedules of a hidden node keep running.
    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }

    // --- transforms ---
    virtual const Mat4& getNodeToParentTransform() const;
    virtual Mat4 getParentToNodeTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- colour and opacity ---
    // Displayed = own x parent's displayed / 255, when the parent cascades.
    virtual void setOpacity(GLubyte opacity);
    // The node's own value, as last set. Drawing code should use the displayed one, which includes
    // the parent's share.
    virtual GLubyte getOpacity() const { return _realOpacity; }
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    // Called by the parent with its displayed opacity; 255 stands for no influence.
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    // The base class ignores the setting and answers false; a subclass that has such a mode
    // overrides both.
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // --- life cycle ---
    virtual void onEnter();
    // Sent after onEnter, and passed on to the children as well.
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops every action and schedule of this node and its children.
    virtual void cleanup();
    virtual bool isRunning() const { return _running; }
    Scene* getScene() const;

    // --- drawing ---
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Receives the node's transform already combined with its ancestors'. The base version draws
    // nothing, so a plain node serves as a container.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The program the node's own quads draw with: the program's shared state, or a state of its
    // own. Null (the default) is the engine's position-texture-colour program.
    virtual void setGLProgram(GLProgram* program);
    virtual GLProgram* getGLProgram() const;
    virtual void setGLProgramState(GLProgramState* state);
    virtual GLProgramState* getGLProgramState() const { return _glProgramState; }

    // --- actions ---
    virtual void setActionManager(ActionManager* manager);
    virtual ActionManager* getActionManager() const { return _actionManager; }
    // Returns the action it was given, so the caller can keep it for stopAction; null for a null
    // action.
    virtual Action* runAction(Action* action);
    virtual void stopAllActions();
    virtual void stopAction(Action* action);
    virtual void stopActionByTag(int tag);
    virtual Action* getActionByTag(int tag);
    virtual ssize_t getNumberOfRunningActions() const;

    // --- schedules ---
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() const { return _scheduler; }
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    // Asks for update(float) to be called; override update to receive it.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    // The key identifies the callback for isScheduled and unschedule, since two std::function
    // objects cannot be compared.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    void unscheduleAllCallbacks() { unscheduleAllSelectors(); }
    // Holds (pause) and releases (resume) both actions and schedules.
    virtual void pause();
    virtual void resume();
    // Does nothing here, so a subclass need not call it from its override.
    virtual void update(float delta);

protected:
    // Protected, so outside code goes through create and does not place nodes on the stack, where
    // reference counting would not work.
    Node();
    // Makes no checks: the callers must ensure that the child is not null and has no parent.
    void insertChild(Node* child, int z);
    void detachChild(Node* child, ssize_t index, bool cleanup);
    // Needed after any change to position, scale, rotation, skew, anchor or content size; without
    // it getNodeToParentTransform returns the old matrix.
    void markTransformDirty() { _transformDirty = true; }

    // Packed without gaps, so the node stays small.
    Vector<Node*> _children;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    unsigned long long _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    // Set when a child is added or reordered, cleared by sortAllChildren, so several changes cost
    // one sort.
    bool _reorderChildDirty = false;
    // True from the end of onEnter until onExit; it decides whether new children enter at once and
    // whether new actions start paused.
    bool _running = false;
    std::string _name;
    // Belongs to the caller: the node stores the pointer and does not free it. _userObject, in
    // contrast, is retained.
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    // Valid only while _transformDirty is false. Mutable because the const getter rebuilds it.
    mutable Mat4 _transform;

    // The real values are what was set; the displayed ones are what the cascade makes of them.
    // Keeping both lets a parent fade out and back without losing the child's own value.
    GLubyte _realOpacity = 255;
    GLubyte _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    // Off by default: a parent's opacity or colour reaches its children only once the matching
    // flag is set on that parent.
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    GLProgramState* _glProgramState = nullptr;
    // Held with a reference from the constructor to the destructor; the setters ignore null, so
    // neither manager becomes null.
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;

    // Together: what moving a node reads and writes.
    Node* _parent = nullptr;
    Vec2 _position;
    // Starts true so that the first reader builds the matrix.
    mutable bool _transformDirty = true;

private:
    // Recomputes the displayed value from the parent's, then passes it on to the children if this
    // node cascades.
    void updateCascadeOpacity();
    void updateCascadeColor();
};

} // namespace cocos2d
