// Counting the pixels the rasterizer fills, to measure what drawing costs independently of the
// machine's load. Off unless BW_FILL_COUNTS names a file: then every frame drawn with a window
// appends "<blended> <unblended>" (fragments written with and without blending, occlusion queries
// around each draw call), and "<file>.textures" is rewritten every 60 frames with the fragments
// so far per texture (size and address), largest first. Custom commands count as texture "custom".
#pragma once

namespace cocos2d {

class Texture2D;

namespace FillCounter {

bool enabled();
// Around one draw call (texture null for custom commands).
void beginDraw();
void endDraw(const Texture2D* texture, bool blended);
// After the frame's last draw: reads the queries back and writes the frame's line.
void endFrame();

} // namespace FillCounter

} // namespace cocos2d
