/*
 * Carries small messages between processes of the same user over Unix datagram sockets, whose
 * files sit in the runtime folder named after a window class. postMessage encodes one message and
 * sends it without blocking. MessageEndpoint::open binds the class's socket, reclaiming a file
 * left by an ended owner. receive drains waiting datagrams until one is valid, and the destructor
 * removes the socket file.
 */
#include "messageEndpoint.h"

#include "debugLog.h"
#include "fileNames.h"
#include "runtimeFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Datagram layout (both ends are on one machine, so host byte order):
// "KYWM", message u32, wParam u64, lParam i64, title length u16, title bytes.
constexpr char kMagic[4] = {'K', 'Y', 'W', 'M'};
// 4 magic + 4 message + 8 wParam + 8 lParam + 2 title length = 26 bytes before the title.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 8 + 2;
// Both ends check this before addressing, which keeps every title length well inside u16.
constexpr size_t kMaxTitle = 1024;

template <typename T>
void put(std::vector<char>& out, const T& value)
{
    const char* bytes = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <typename T>
T take(const char*& in)
{
    // memcpy because the fields inside the datagram need not be aligned for T.
    T value;
    std::memcpy(&value, in, sizeof(T));
    in += sizeof(T);
    return value;
}

std::vector<char> encode(const std::string& title, const PostedMessage& posted)
{
    // Example: title "ab" gives a datagram of 26 + 2 = 28 bytes.
    std::vector<char> out(kMagic, kMagic + sizeof(kMagic));
    put(out, posted.message);
    put(out, posted.wParam);
    put(out, posted.lParam);
    put(out, static_cast<uint16_t>(title.size()));
    out.insert(out.end(), title.begin(), title.end());
    return out;
}

bool decode(const char* data, size_t size, PostedMessage& posted, std::string& title)
{
    if (size < kHeaderSize || std::memcmp(data, kMagic, sizeof(kMagic)) != 0)
        return false;
    const char* in = data + sizeof(kMagic);
    posted.message = take<uint32_t>(in);
    posted.wParam = take<uint64_t>(in);
    posted.lParam = take<int64_t>(in);
    const uint16_t titleLength = take<uint16_t>(in);
    // The size must match exactly: with a title length of 5, only a 31-byte datagram is accepted,
    // so trailing or missing bytes reject it.
    if (size != kHeaderSize + titleLength)
        return false;
    title.assign(in, titleLength);
    return true;
}

// The socket address of a window class, or false when it has none.
bool addressOf(const std::string& windowClass, sockaddr_un& address, std::string& path)
{
    const std::string folder = runtimeFolder();
    if (folder.empty() || !isSafeFileName(windowClass))
        return false;
    path = folder + windowClass + ".sock";
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so a path as long as the array is
    // refused.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    // Copies size()+1 bytes so the NUL terminator goes in too.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A socket file whose owner ended refuses connections; a live endpoint accepts them.
bool isLiveEndpoint(const sockaddr_un& address)
{
    const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return true; // cannot tell: do not take the name away from anybody
    // ECONNREFUSED means a file with no bound socket behind it. Any other error counts as live, so
    // a file is removed only when its owner is known to be gone.
    const bool live = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
                      || errno != ECONNREFUSED;
    ::close(probe);
    return live;
}

bool fromThisUser(msghdr& header)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        // SO_PASSCRED on the receiving socket makes the kernel attach the sender's credentials to
        // each datagram. The length check skips a malformed entry.
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS
            && c->cmsg_len == CMSG_LEN(sizeof(ucred))) {
            ucred credentials;
            std::memcpy(&credentials, CMSG_DATA(c), sizeof(credentials));
            return credentials.uid == ::geteuid();
        }
    }
    // A datagram without credentials is rejected.
    return false;
}

} // namespace

bool postMessage(const std::string& windowClass, const std::string& title, uint32_t message,
                 uint64_t wParam, int64_t lParam)
{
    sockaddr_un address;
    std::string path;
    // The same checks as open, so sender and receiver derive the same path.
    if (title.size() > kMaxTitle || !addressOf(windowClass, address, path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::vector<char> datagram = encode(title, {message, wParam, lParam});
    ssize_t sent;
    do {
        // MSG_DONTWAIT makes a full receive queue fail instead of blocking the sender, and
        // MSG_NOSIGNAL prevents SIGPIPE. Only EINTR is retried.
        sent = ::sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (sent < 0 && errno == EINTR);
    ::close(fd);
    // A short send counts as failure, as does a missing or dead endpoint.
    return sent == static_cast<ssize_t>(datagram.size());
}

std::unique_ptr<MessageEndpoint> MessageEndpoint::open(const std::string& windowClass, const std::string& title)
{
    sockaddr_un address;
    std::string path;
    if (title.size() > kMaxTitle || !addressOf(windowClass, address, path)) {
        debugLog("message endpoint %s: no private runtime folder or bad name", windowClass.c_str());
        return nullptr;
    }
    // Non-blocking, so receive can drain until nothing waits.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        debugLog("message endpoint %s: socket failed (%s)", windowClass.c_str(), std::strerror(errno));
        return nullptr;
    }
    const int on = 1;
    // Credentials must be switched on before binding, or datagrams could arrive without them and
    // be dropped by fromThisUser.
    bool bound = ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) == 0;
    if (bound) {
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        // A file left by an ended owner is removed and the bind retried once. A live endpoint
        // keeps its name and open fails.
        if (!bound && errno == EADDRINUSE && !isLiveEndpoint(address)) {
            ::unlink(path.c_str());
            bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        }
    }
    if (!bound) {
        debugLog("message endpoint %s: cannot listen (%s)", windowClass.c_str(), std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MessageEndpoint>(new MessageEndpoint(fd, path, title));
}

MessageEndpoint::MessageEndpoint(int fd, std::string path, std::string title)
    : fd_(fd), path_(std::move(path)), title_(std::move(title))
{
}

// Removing the file lets a later open bind without the stale-file check.
MessageEndpoint::~MessageEndpoint()
{
    ::unlink(path_.c_str());
    ::close(fd_);
}

std::optional<PostedMessage> MessageEndpoint::receive()
{
    // Room for the largest datagram postMessage sends. Anything longer arrives with MSG_TRUNC set
    // and is skipped.
    std::vector<char> buffer(kHeaderSize + kMaxTitle + 1);
    // CMSG_FIRSTHDR and CMSG_DATA need the control buffer aligned as a cmsghdr.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    for (;;) {
        iovec part{buffer.data(), buffer.size()};
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof(control);
        const ssize_t size = ::recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            // Any other error also ends the call with no message.
            return std::nullopt; // EAGAIN: nothing waiting
        }
        PostedMessage posted;
        std::string title;
        // Rejected datagrams are dropped and the loop reads the next one, so one bad datagram does
        // not hide those queued behind it.
        if ((header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || !fromThisUser(header)
            || !decode(buffer.data(), static_cast<size_t>(size), posted, title))
            continue;
        // An empty title reaches any endpoint of the class; otherwise it must equal this
        // endpoint's title.
        if (!title.empty() && title != title_)
            continue;
        return posted;
    }
}

} // namespace platform
