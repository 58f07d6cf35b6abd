/*
 * Returns the running MFC application as an IShowsApp through dynamic_cast, or null when it does
 * not implement that interface.
 */
#include "ShowsApp.h"
#include "AppFrame.h"

IShowsApp* GetShowsApp()
{
    return dynamic_cast<IShowsApp*>(AfxGetApp());
}
