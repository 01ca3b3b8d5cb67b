// An off-screen picture that nodes are drawn into: a texture behind a GL frame buffer object.
//
// begin/beginWithClear and end bracket the visits of the nodes to draw into it; they queue their
// work in the renderer like any drawing, so the picture is complete once that frame is drawn (or,
// when they were called between frames, once the next frame is drawn). Inside, one design pixel is
// one texture pixel from the bottom-left corner; with setKeepMatrix(true) the projection of the
// screen is kept instead and only the viewport becomes the texture's.
//
// The texture holds rows bottom-up, as GL draws them; getSprite shows it the right way up (it is
// flipped vertically). The node draws that sprite at its own position, the picture's centre.
// Without a window nothing is drawn; sizes, the texture and the sprite still exist.
#pragma once

#include "2d/Node.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

#include <string>

namespace cocos2d {

class Image;
class Sprite;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the picture now (a begin, a clear and an end).
    void clear(float r, float g, float b, float a);

    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    bool isKeepMatrix() const { return _keepMatrix; }

    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    Texture2D* getTexture() const { return _texture; }

    // The picture as drawn so far, row 0 at the top; null without a window. Autoreleased.
    Image* newImage();
    // A PNG of newImage; a relative name goes into the writable folder. False without a window.
    bool saveToFile(const std::string& filename);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    RenderTexture() = default;
    void onBegin(Renderer* renderer);
    void onClear(float r, float g, float b, float a);
    void onEnd(Renderer* renderer);
    bool prepareFramebuffer();
    void queue(const std::function<void(RenderTexture*, Renderer*)>& command, Renderer::Target target);

    int _width = 0;
    int _height = 0;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    bool _keepMatrix = false;

    unsigned int _framebuffer = 0;
    unsigned int _contextGeneration = 0;
    // What begin replaced, put back by end.
    int _oldFramebuffer = 0;
    int _oldViewport[4] = {0, 0, 0, 0};
    Mat4 _oldProjection;
};

} // namespace cocos2d
