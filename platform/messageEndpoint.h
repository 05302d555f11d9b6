#pragma once
// Posted window messages between the two programs. Each program's window is a message endpoint: a Unix
// datagram socket named after its window class in the private runtime folder. Posting is
// fire-and-forget: nothing waits for the receiver, and a post to an absent window does nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct PostedMessage {
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// Posts to the window of class `windowClass`. A non-empty `title` restricts the post to a window of
// exactly that title (an empty one matches any window of the class). True when the message was handed
// to an endpoint; false, silently, when there is none or its queue is full.
bool postMessage(const std::string& windowClass, const std::string& title, uint32_t message,
                 uint64_t wParam, int64_t lParam);

class MessageEndpoint {
public:
    // Opens the endpoint of `windowClass` with its `title`. Fails (nullptr, logged) when the runtime
    // folder is not available, the class is not a plain name, or a live endpoint of the class exists.
    // A socket file left behind by an ended process is replaced.
    static std::unique_ptr<MessageEndpoint> open(const std::string& windowClass, const std::string& title);

    ~MessageEndpoint();
    MessageEndpoint(const MessageEndpoint&) = delete;
    MessageEndpoint& operator=(const MessageEndpoint&) = delete;

    // Readable when messages are waiting: for QSocketNotifier or poll().
    int descriptor() const { return fd_; }
    const std::string& title() const { return title_; }

    // The next waiting message, without blocking. Messages from other users, malformed datagrams and
    // posts for another title are dropped on the way.
    std::optional<PostedMessage> receive();

private:
    MessageEndpoint(int fd, std::string path, std::string title);

    int fd_;
    std::string path_;
    std::string title_;
};

} // namespace platform
