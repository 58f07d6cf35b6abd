#pragma once
// The combination as one picture, without a window: the canvas with each cell's picture, styled,
// laid on its cell. The combine view's layers flatten to the same picture.
#include <windows.h>
#include <vector>
#include "CellStyle.h"
#include "CombineSettings.h"

class CxImage;
class CZVImage;

// cells[i] is cell i's unstyled picture (null for none), stretched to the cell when its size
// differs. Cells beyond the grid are passed over.
bool ComposeCombination(const CombineSettings& settings, const CellStyle& style, RGBQUAD canvasColour,
                        const std::vector<const CxImage*>& cells, CZVImage& out, const CxImage* background = nullptr);
