// Encodes a canvas as PNG bytes (RGBA, no time or text chunks, so equal pixels give equal bytes).
#pragma once

#include "Canvas.h"

#include <string>

namespace resbuild {

class PngWriter {
public:
    // Empty on failure.
    static std::string encode(const Canvas& canvas);
};

} // namespace resbuild
