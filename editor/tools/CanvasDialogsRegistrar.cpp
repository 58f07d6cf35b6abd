// Compiled into each program that links the editing dialogs, so that the canvas of every such
// program finds them without a call of its own.
#include "CanvasLayerDialogs.h"

namespace {

const bool kCanvasDialogsRegistered = (RegisterCanvasDialogs(), true);

} // namespace
