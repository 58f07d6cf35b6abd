// Entry point of every test program (wide, like the programs under test).
#include <winsock2.h>
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Winsock is started first, as both programs start it before any window: a frame under test
    // whose lists fetch their materials must not look a server up on sockets never started.
    WSADATA wsa;
    const bool winsock = WSAStartup(MAKEWORD(1, 1), &wsa) == 0;
    const int result = RUN_ALL_TESTS();
    if (winsock)
        WSACleanup();
    return result;
}
