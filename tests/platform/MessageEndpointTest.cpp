/*
 * Tests the local message channel between programs: MessageEndpoint::open binds a datagram socket
 * named after a window class in the runtime folder, postMessage finds it by class and, when one is
 * given, by title, and receive hands out queued messages one at a time. The cases cover silent
 * failure with no listener, delivery order, title filtering, one endpoint per class, taking over a
 * stale socket file, and dropping malformed datagrams or ones sent by another user.
 */
#include "debugLog.h"
#include "messageEndpoint.h"
#include "runtimeFolder.h"
#include "windowMessages.h"

#include "TempRuntimeFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::MessageEndpoint;
using platform::postMessage;

namespace {

constexpr const char* kClass = platform::kMonitorWindowClass;
constexpr const char* kTitle = platform::kMonitorWindowTitle;

class MessageEndpoints : public ::testing::Test {
protected:
    testsupport::TempRuntimeFolder runtime;

    // Builds a Unix socket address for a path, cutting it to fit sun_path and leaving the last
    // byte zero so the name stays terminated.
    static sockaddr_un addressOf(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        return address;
    }
};

} // namespace

TEST_F(MessageEndpoints, PostWithoutEndpointDoesNothingAndReportsNothing)
{
    std::vector<std::string> logged;
    // The debug sink is swapped to capture log lines and restored afterwards; a post with no
    // endpoint must return false and log nothing.
    const auto previous = platform::setDebugSink([&](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(postMessage(kClass, kTitle, platform::WM_KEYMAP_CHANGED, 0, 0));
    EXPECT_FALSE(postMessage(kClass, "", platform::WM_CLOSE, 0, 0));
    platform::setDebugSink(previous);
    EXPECT_TRUE(logged.empty());
}

TEST_F(MessageEndpoints, DeliversNumberAndParametersInOrder)
{
    auto endpoint = MessageEndpoint::open(kClass, kTitle);
    ASSERT_TRUE(endpoint);
    EXPECT_GE(endpoint->descriptor(), 0);
    // A fresh endpoint has nothing queued, and receive returns empty at once instead of waiting.
    EXPECT_FALSE(endpoint->receive());

    EXPECT_TRUE(postMessage(kClass, kTitle, platform::WM_PROFILE_CHANGED, 1, 0));
    EXPECT_TRUE(postMessage(kClass, kTitle, platform::WM_WORKING_MODE_CHANGED, 0, -7));

    auto first = endpoint->receive();
    ASSERT_TRUE(first);
    // The message number, wParam and a negative lParam arrive unchanged, in the order they were
    // sent.
    EXPECT_EQ(first->message, 10029u);
    EXPECT_EQ(first->wParam, 1u);
    EXPECT_EQ(first->lParam, 0);
    auto second = endpoint->receive();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message, 10033u);
    EXPECT_EQ(second->lParam, -7);
    EXPECT_FALSE(endpoint->receive());
}

TEST_F(MessageEndpoints, TitleMustMatchWhenTheSenderNamesOne)
{
    auto endpoint = MessageEndpoint::open(kClass, kTitle);
    ASSERT_TRUE(endpoint);
    // Only the close request arrives: a different title is filtered out, an empty title matches by
    // class alone, and a post to the configurator class never reaches this endpoint.
    postMessage(kClass, "Some Other Window", platform::WM_KEYMAP_CHANGED, 0, 0);
    postMessage(kClass, "", platform::WM_CLOSE, 0, 0); // found by class alone
    postMessage(platform::kConfiguratorWindowClass, "", platform::WM_SHOW_ME, 0, 0);

    auto received = endpoint->receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->message, platform::WM_CLOSE);
    EXPECT_FALSE(endpoint->receive());
}

TEST_F(MessageEndpoints, OneLiveEndpointPerClassAndStaleSocketsAreReplaced)
{
    {
        auto endpoint = MessageEndpoint::open(kClass, kTitle);
        ASSERT_TRUE(endpoint);
        // A second open for a class that already has a live endpoint fails.
        EXPECT_FALSE(MessageEndpoint::open(kClass, kTitle));
    }

    // A process that ended without removing its socket file leaves a name nobody listens on.
    const std::string path = runtime.path() + kClass + ".sock";
    // Binding and then closing a socket leaves its file on disk with no reader; posting to it
    // fails, and the next open takes over the name.
    const int orphan = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    const sockaddr_un address = addressOf(path);
    ASSERT_EQ(::bind(orphan, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(orphan);
    EXPECT_FALSE(postMessage(kClass, "", platform::WM_CLOSE, 0, 0));

    auto endpoint = MessageEndpoint::open(kClass, kTitle);
    ASSERT_TRUE(endpoint);
    EXPECT_TRUE(postMessage(kClass, "", platform::WM_CLOSE, 0, 0));
    EXPECT_TRUE(endpoint->receive());
}

TEST_F(MessageEndpoints, DropsMalformedDatagramsAndOtherUsers)
{
    auto endpoint = MessageEndpoint::open(kClass, kTitle);
    ASSERT_TRUE(endpoint);
    const sockaddr_un address = addressOf(runtime.path() + kClass + ".sock");

    const int raw = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    // Starts with the KYWM prefix but is too short to be a message, so it must be dropped.
    const char junk[] = "KYWM-too-short";
    ::sendto(raw, junk, sizeof(junk), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(raw);

    // Only root can switch user; the child connects first and then changes its ids before sending,
    // so the endpoint sees a sender of another user.
    if (::geteuid() == 0) {
        // A sender that runs as another user (the socket is reached before dropping the rights).
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
                || ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(1);
            // A well-formed close request with an empty title.
            char datagram[26] = {'K', 'Y', 'W', 'M'};
            // The datagram is the four prefix bytes, the message number in native byte order, then
            // zeros; since it is well formed, only its sender's user can get it dropped.
            const uint32_t close = platform::WM_CLOSE;
            std::memcpy(datagram + 4, &close, sizeof(close));
            ::_exit(::send(fd, datagram, sizeof(datagram), 0) == sizeof(datagram) ? 0 : 1);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Neither the junk nor the other user's datagram was queued.
    EXPECT_FALSE(endpoint->receive());

    // A proper post still gets through, so the dropped datagrams left the endpoint working.
    postMessage(kClass, kTitle, platform::WM_CHECK_DEVICE, 0, 0);
    auto received = endpoint->receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->message, platform::WM_CHECK_DEVICE);
}
