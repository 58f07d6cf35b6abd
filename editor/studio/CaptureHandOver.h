#pragma once
// Where a capture hands its region: the editor (a new untitled window) or the splitter (with
// the capture's opener code). A receiver can be put in place of the application's frames.
#include <functional>

class CZVImage;
enum class CaptureHandOverTarget;

// Takes the picture; false when the target is not there to take it.
using CaptureReceiver = std::function<bool(CaptureHandOverTarget target, int openerCode, const CZVImage& picture)>;
// Puts a receiver in place (an empty one: the application's frames again); returns the one before.
CaptureReceiver SetCaptureReceiver(CaptureReceiver receiver);
bool HandCaptureOver(CaptureHandOverTarget target, const CZVImage& picture);
