// Entry point of every test program (wide, like the programs under test).
#include <winsock2.h>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The name of each test as it starts, written at once: a run ended from outside (a timeout)
// still tells which test it was in, even with the brief output.
class StartedTestNames : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override
    {
        std::fprintf(stderr, "started: %s.%s\n", test.test_suite_name(), test.name());
        std::fflush(stderr);
    }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new StartedTestNames);
    // Winsock is started first, as both programs start it before any window: a frame under test
    // whose lists fetch their materials must not look a server up on sockets never started.
    WSADATA wsa;
    const bool winsock = WSAStartup(MAKEWORD(1, 1), &wsa) == 0;
    const int result = RUN_ALL_TESTS();
    if (winsock)
        WSACleanup();
    return result;
}
