// Draws one frame of placeholder art: a silhouette of a kind of thing ("humanoid", "blob", "door",
// ...) posed by a motion ("walk", "swing", "open", ...) at frame index i of n, in the colours given
// by role ("body", "accent", "detail", ...), then outlined.
#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace resbuild {

struct PaintSpec {
    std::string shape;
    std::string motion = "still";
    int width = 16, height = 16;
    int frame = 0, frames = 1;
    int variant = 0;  // tile variant or picture number, for shapes that have several
    std::map<std::string, Rgba> colors;          // by role
    std::map<std::string, std::string> params;   // other key=value words of the recipe
};

class ShapePainter {
public:
    // False with a reason when the shape or motion is unknown.
    static bool paint(const PaintSpec& spec, Canvas& out, std::string& error);
    static bool knowsShape(const std::string& shape);
    static bool knowsMotion(const std::string& motion);
    static std::vector<std::string> shapes();
    static std::vector<std::string> motions();
};

} // namespace resbuild
