#include "OfflineNames.h"
#include <winsock2.h>
#include <cstring>
#include "HttpDownload.h"

namespace testsupport {

bool OfflineNameLookup(const char* name, uint32_t* address)
{
    if (!name || !address)
        return false;
    if (_stricmp(name, "localhost") == 0) {
        *address = htonl(INADDR_LOOPBACK);
        return true;
    }
    const unsigned long numeric = inet_addr(name);
    if (numeric == INADDR_NONE)
        return false;
    *address = static_cast<uint32_t>(numeric);
    return true;
}

namespace {
// In place before the first test, and before anything the program builds at its start.
const bool g_offline = (SetHttpNameResolver(OfflineNameLookup), true);
} // namespace

} // namespace testsupport
