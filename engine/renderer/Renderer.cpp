// Quad batching and the frame's GL drawing.
#include "renderer/Renderer.h"

#include "base/Director.h"
#include "platform/GLView.h"
#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Texture2D.h"

#include <algorithm>
#include <cstddef>

namespace cocos2d {

Renderer::Renderer() {
    _projection = Mat4::orthographic(0.0f, 480.0f, 0.0f, 270.0f, -1024.0f, 1024.0f);
}

Renderer::~Renderer() {
    releaseQueue();
    CC_SAFE_RELEASE(_whiteTexture);
    if (_contextGeneration != 0 && _contextGeneration == GLContext::current()) {
        GLuint buffers[2] = {_vertexBuffer, _indexBuffer};
        glDeleteBuffers(2, buffers);
    }
}

Texture2D* Renderer::getWhiteTexture() {
    if (!_whiteTexture) {
        const unsigned char white[4] = {255, 255, 255, 255};
        _whiteTexture = new Texture2D();
        _whiteTexture->initWithData(white, 1, 1);
    }
    return _whiteTexture;
}

void Renderer::releaseQueue() {
    for (Command& command : _commands) {
        CC_SAFE_RELEASE(command.texture);
        CC_SAFE_RELEASE(command.state);
    }
    _commands.clear();
    _quads.clear();
    _renderedCommands = _renderedQuads = 0;
}

void Renderer::dropRendered() {
    for (size_t i = 0; i < _renderedCommands && i < _commands.size(); ++i) {
        CC_SAFE_RELEASE(_commands[i].texture);
        CC_SAFE_RELEASE(_commands[i].state);
    }
    _commands.erase(_commands.begin(), _commands.begin() + static_cast<ptrdiff_t>(std::min(
                                                               _renderedCommands, _commands.size())));
    _quads.erase(_quads.begin(),
                 _quads.begin() + static_cast<ptrdiff_t>(std::min(_renderedQuads, _quads.size())));
    for (Command& command : _commands)
        if (!command.draw) command.firstQuad -= _renderedQuads;
    _renderedCommands = _renderedQuads = 0;
}

void Renderer::clear() {
    dropRendered();
    GLView* view = Director::getInstance()->getOpenGLView();
    const Size design = view ? view->getDesignResolutionSize() : Director::getInstance()->getWinSize();
    _projection = Mat4::orthographic(0.0f, design.width, 0.0f, design.height, -1024.0f, 1024.0f);
    if (!view || !view->isOpenGLReady() || !GLContext::isReady()) return;

    // The whole frame buffer first, so the bars around a letterboxed picture are black.
    const Size framebuffer = view->getFramebufferSize();
    glViewport(0, 0, static_cast<GLsizei>(framebuffer.width), static_cast<GLsizei>(framebuffer.height));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // The design area; the frame buffer may be denser than the frame (zoom factor).
    const Size frame = view->getFrameSize();
    const float sx = frame.width > 0.0f ? framebuffer.width / frame.width : 1.0f;
    const float sy = frame.height > 0.0f ? framebuffer.height / frame.height : 1.0f;
    const Rect& vp = view->getViewPortRect();
    glViewport(static_cast<GLint>(vp.origin.x * sx + 0.5f), static_cast<GLint>(vp.origin.y * sy + 0.5f),
               static_cast<GLsizei>(vp.size.width * sx + 0.5f),
               static_cast<GLsizei>(vp.size.height * sy + 0.5f));
}

void Renderer::addQuads(Texture2D* texture, const BlendFunc& blend, const V2F_C4B_T2F_Quad* quads,
                        size_t count, GLProgramState* state) {
    if (!texture || !quads || count == 0) return;
    if (!state) state = GLProgramState::getDefault();
    // A run already drawn is never extended: it leaves the queue at the next clear.
    if (_commands.size() > _renderedCommands) {
        Command& last = _commands.back();
        if (!last.draw && last.texture == texture && last.blend == blend && last.state == state) {
            _quads.insert(_quads.end(), quads, quads + count);
            last.quadCount += count;
            return;
        }
    }
    Command command;
    command.texture = texture;
    texture->retain();
    command.blend = blend;
    command.state = state;
    CC_SAFE_RETAIN(state);
    command.firstQuad = _quads.size();
    command.quadCount = count;
    _quads.insert(_quads.end(), quads, quads + count);
    _commands.push_back(std::move(command));
}

void Renderer::addCustomCommand(const std::function<void(Renderer*)>& draw) {
    if (!draw) return;
    Command command;
    command.draw = draw;
    _commands.push_back(std::move(command));
}

void Renderer::addAfterRenderCallback(const std::function<void()>& callback) {
    if (callback) _afterRender.push_back(callback);
}

void Renderer::render() {
    // What an earlier render drew is not drawn again.
    if (_renderedCommands > 0) dropRendered();
    _drawCalls = static_cast<unsigned int>(_commands.size());
    _quadCount = static_cast<unsigned int>(_quads.size());
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->isOpenGLReady() && GLContext::isReady()) {
        drawWithGL();
    } else {
        // Headless: custom commands still run, so nodes that count their draws behave alike.
        for (Command& command : _commands)
            if (command.draw) command.draw(this);
    }
    _renderedCommands = _commands.size();
    _renderedQuads = _quads.size();
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(_afterRender);
    for (auto& callback : callbacks)
        callback();
}

void Renderer::prepareBuffers() {
    const unsigned int context = GLContext::current();
    if (_contextGeneration != context) {
        // Buffers of a window that has gone are not ours to delete.
        _contextGeneration = context;
        GLuint buffers[2] = {0, 0};
        glGenBuffers(2, buffers);
        _vertexBuffer = buffers[0];
        _indexBuffer = buffers[1];
        _indexCapacity = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    if (_quads.size() > _indexCapacity) {
        size_t capacity = _indexCapacity ? _indexCapacity : 1024;
        while (capacity < _quads.size())
            capacity *= 2;
        std::vector<GLuint> indices(capacity * 6);
        for (size_t i = 0; i < capacity; ++i) {
            const GLuint base = static_cast<GLuint>(i * 4);
            // bl, br, tl and tr, tl, br
            indices[i * 6 + 0] = base + 0;
            indices[i * 6 + 1] = base + 1;
            indices[i * 6 + 2] = base + 2;
            indices[i * 6 + 3] = base + 3;
            indices[i * 6 + 4] = base + 2;
            indices[i * 6 + 5] = base + 1;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
        _indexCapacity = capacity;
    }
    // Orphan last frame's storage, then fill: the driver need not wait for the GPU.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(_quads.size() * sizeof(V2F_C4B_T2F_Quad));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, bytes, _quads.data(), GL_STREAM_DRAW);
}

void Renderer::drawWithGL() {
    if (_commands.empty()) return;
    if (!_quads.empty()) prepareBuffers();
    bool attributesBound = false;
    GLProgramState* currentState = nullptr;
    GLuint currentTexture = 0;
    const BlendFunc unset{0xFFFFFFFFu, 0xFFFFFFFFu};
    BlendFunc currentBlend = unset;
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);

    for (Command& command : _commands) {
        if (command.draw) {
            command.draw(this);
            // Whatever the command changed, set ours again before the next run.
            attributesBound = false;
            currentState = nullptr;
            currentTexture = 0;
            currentBlend = unset;
            glEnable(GL_BLEND);
            glActiveTexture(GL_TEXTURE0);
            continue;
        }
        if (!attributesBound) {
            glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
            const GLsizei stride = sizeof(V2F_C4B_T2F);
            glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
            glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
            glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, x)));
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, color)));
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, u)));
            attributesBound = true;
        }
        if (command.state != currentState) {
            if (!command.state->apply(_projection)) {
                // A program that cannot be built: draw with the default one rather than not at all.
                GLProgramState* fallback = GLProgramState::getDefault();
                if (command.state == fallback || !fallback->apply(_projection)) continue;
            }
            currentState = command.state;
        }
        const GLuint texture = command.texture->getName();
        if (texture != currentTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            currentTexture = texture;
        }
        if (command.blend != currentBlend) {
            glBlendFunc(command.blend.src, command.blend.dst);
            currentBlend = command.blend;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(command.firstQuad * 6 * sizeof(GLuint)));
    }
}

} // namespace cocos2d
