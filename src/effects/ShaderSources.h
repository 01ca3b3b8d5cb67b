// The GLSL texts of the game's own programs, compiled into the executable (no shader file is read).
#pragma once

namespace cocos2d {
class GLProgram;
}

namespace ShaderSources {

// The CRT look: a bent screen with rounded corners, scanlines and the tube's gamma. Its vertex stage
// and the grayscale one are the engine's position-texture-colour text with the full matrix.
extern const char* const crtFragment;
// A light frame along the screen edges with rounded inner corners.
extern const char* const bordersFragment;
// Luma grayscale of vertex colour x texture colour.
extern const char* const grayscaleFragment;

// The grayscale program, built once and kept by the engine's program cache; null when it does not
// build.
cocos2d::GLProgram* grayscaleProgram();

} // namespace ShaderSources
