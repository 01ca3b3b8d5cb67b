// The easing curve of the game's tweens, fades and bobbing: smoothstep folded into a wave.
#pragma once

// Smoothstep 3f^2 - 2f^3 of x between edge0 and edge1, folded back and forth: it rises from 0 to 1
// as x goes from edge0 to edge1, falls back to 0 over the next range, and so on. Below edge0 it is 0.
// A range of zero or negative length is a rise that has already happened: 0 below edge0, else 1.
// A NaN or infinite x gives 0.
float pingPongSmoothstep(float x, float edge0, float edge1);
