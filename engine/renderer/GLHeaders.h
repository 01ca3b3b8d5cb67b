// OpenGL through GLEW: the one place the engine's GL declarations come from (GLEW before anything
// that would pull in the system gl.h).
#pragma once

#include <GL/glew.h>
