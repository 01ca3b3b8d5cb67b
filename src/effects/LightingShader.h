// A room's lighting: its ambient colour and level and the list of its lights, and the pass that
// darkens the drawn room through a light texture.
//
// The light texture (480 x 270, shared by every room, made once per process) holds the ambient
// colour and every enabled light's halo; it is then drawn over the room with a multiplying blend,
// more strongly the darker the room. The software rasterizer pays for every pixel, so the texture
// is filled again only when what it holds changed (it keeps its pixels between frames), the white
// ambient picture becomes the clear colour, and a fully lit room draws no pass at all.
#pragma once

#include "cocos2d.h"

#include <vector>

class LightSource;

class LightingShader : public cocos2d::Ref {
public:
    static LightingShader* create();
    ~LightingShader() override = default;

    // Makes the shared light texture on the first call of the process.
    virtual bool init();

    // Appends the light unless it is listed already.
    void addLight(LightSource* light);
    // Takes out the first occurrence; nothing when it is not listed.
    void removeLight(LightSource* light);
    bool hasLight(const LightSource* light) const;

    // The shared light texture, with the screen's projection kept while drawing into it.
    static cocos2d::RenderTexture* lightTexture();
    // The opacity of the darkening: (255 - intensity x 255) x factor, held within 0..255.
    cocos2d::GLubyte veilOpacity(float factor) const;
    // Draws the light texture (ambient picture `ambient` tinted with `color`, then the halos) and
    // lays it over what was drawn before; `factor` (0..1) fades the darkening out. The quads queued
    // from `firstQuad` on (the room's) are darkened through their own colours where that gives the
    // pixels the veil would give, and the veil is laid only where it does not.
    void drawPass(cocos2d::Renderer* renderer, cocos2d::Sprite* ambient, float factor, size_t firstQuad = 0);
    // Queues the quad of a picture of the room's scenery as the parts of it that are not clear (its
    // opaque parts without blending), cut along the pass's cells: a part then lies on one cell, and
    // the pass can darken it through its colour wherever nothing it must veil shares the cell. A
    // quad that cannot be cut so (turned, faded, another program) is queued whole.
    void queueBackdrop(cocos2d::Renderer* renderer, cocos2d::Texture2D* texture, const cocos2d::BlendFunc& blend,
                       const cocos2d::V2F_C4B_T2F_Quad& quad, cocos2d::GLProgramState* state);

    // Whether the room on screen is drawn through its lighting pass: set as each room is entered,
    // from the room's own switch; a boss's death lights its dark arena for good.
    static bool passEnabled;
    // 0..1, normally 1: scripted scenes fade the darkening of a lit room with it.
    static float fadeFactor;
    // Back to an unlit room and a full veil, as a new run starts.
    static void resetPass();

    std::vector<LightSource*> lights; // not owned
    float intensity = 1.0f;           // 1 fully lit .. 0 black
    cocos2d::Color3B color = cocos2d::Color3B::WHITE;

protected:
    LightingShader() = default;
};
