#pragma once
// Test programs look no name up on the network. A name a test serves itself ("localhost", a
// numeric address) is the loopback server's; any other (the material, update and statistics
// servers') is not found, at once and quietly, as on a machine without a network. Every test
// program that has the HTTP client is built with it in place of the system's lookup (see
// lumivo_test); a test that puts in a lookup of its own puts this one back.
#include <cstdint>

namespace testsupport {

bool OfflineNameLookup(const char* name, uint32_t* address);

} // namespace testsupport
