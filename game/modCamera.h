#pragma once
// The camera: a damped spring that follows the swordsman, runs ahead of him
// in the direction he moves and never rises so high that the ground leaves the
// lower part of the view. Sets gScrollX and gScrollY for the frame's drawing.

#include <cstdint>

// (x0, y0): the man's position before the world moved this frame; (x1, y1):
// after every move of the frame.
void CameraStep(double x0, double y0, double x1, double y1, std::int32_t manState);
