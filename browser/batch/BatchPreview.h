#pragma once
// The batch dialogs' picture boxes stretch what they show over their area; these keep a
// picture's shape by fitting the box to it inside the area the template gave the box.
#include <string>
#include "ZVImageStatic.h"

// The box's place in its dialog, as the template left it.
CRect PictureBoxArea(CZVImageStatic& box);
// Shows the picture in a box of its shape, centred in area (an empty picture: the whole area).
void ShowPictureFitted(CZVImageStatic& box, const CRect& area, CZVImage& picture);
// Loads a dialog's sample as the list shows it and KQBatch works on it: turned upright by its
// orientation tag, so that a phone photo previews as the portrait it is. False when it cannot
// be read.
bool LoadSampleUpright(CZVImage& sample, const wchar_t* path);
// What a preview says in place of a sample that cannot be read: that, and the file's name.
std::wstring UnreadableSampleText(const wchar_t* path);
