/*
 * Keeps one registered set of canvas dialogs, replaced whole by SetCanvasDialogs and read through
 * GetCanvasDialogs.
 */
#include "CanvasDialogs.h"

namespace {

CanvasDialogs& Registered()
{
    // Built on first call, so registering during another file's static start-up still finds it
    // constructed.
    static CanvasDialogs dialogs;
    return dialogs;
}

} // namespace

void SetCanvasDialogs(const CanvasDialogs& dialogs) { Registered() = dialogs; }

const CanvasDialogs& GetCanvasDialogs() { return Registered(); }
