#pragma once
// A small picture made from a large one by a fixed number of samples per pixel made: the panes'
// previews follow every step of the current layer, and a pass over a whole photo on the
// interface thread after each step is what the user would wait for.
#include "CxImage.h"

// out becomes source reduced to width x height (each at least 1): each pixel the mean of a 4 x 4
// grid of samples of its block, alpha too. A source no larger than that, or not 24-bit, is
// resampled whole instead. False when nothing could be made.
bool SampleDown(const CZVImage& source, long width, long height, CZVImage& out);
