/*
 * Hands a link from one process to the game already running on the same data folder, through a
 * Unix socket in that folder. Send connects, writes the link as one line and waits for a one-line
 * answer. On the other side Listen must succeed before Poll returns anything; each Poll takes new
 * connections, reads what has arrived, answers the complete lines and returns their links. The
 * listening object owns the socket file and removes it when destroyed.
 */
#include "apps/game/LinkHandOver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace Game {

namespace {

const char* const kTag = "[LinkHandOver] ";

void Warn(const std::string& text) {
    Engine::Log(Engine::LogType::Warning, kTag + text);
}

// A path that does not fit is refused, since a shortened one would name a different socket. The >=
// leaves room for the terminating zero that is copied with the path.
bool AddressOf(const std::string& path, sockaddr_un& address, std::string* why) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        if (why)
            *why = "the data folder's path is too long for its socket (" + std::to_string(path.size()) +
                   " bytes)";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The kernel supplies the peer's user, so the peer cannot simply claim one. If the lookup fails,
// the peer counts as another user.
bool SamePeerUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

void SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

std::string LinkHandOver::SocketPath(const std::string& dataDir) {
    return dataDir + "/" + kSocketName;
}

LinkHandOver::Sent LinkHandOver::Send(const std::string& dataDir, const std::string& link, std::string* why) {
    sockaddr_un address;
    if (!AddressOf(SocketPath(dataDir), address, why))
        return Sent::Failed;
    // The added newline is why the length must stay below the limit: a link one byte shorter makes
    // a message of exactly kMaxMessageBytes, which Poll still accepts. A line break inside would
    // end the message early.
    if (link.size() >= kMaxMessageBytes || link.find('\n') != std::string::npos) {
        if (why)
            *why = "the link is too long or holds a line break";
        return Sent::Failed;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (why)
            *why = std::string("no socket: ") + std::strerror(errno);
        return Sent::Failed;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        close(fd);
        // No socket file, or one that nobody listens on any more: both mean no game is running,
        // which is an answer and not a failure, so `why` stays untouched.
        if (error == ENOENT || error == ECONNREFUSED)
            return Sent::NoGame;
        if (why)
            *why = std::string("cannot reach the running game: ") + std::strerror(error);
        return Sent::Failed;
    }
    const std::string message = link + "\n";
    size_t sent = 0;
    while (sent < message.size()) {
        // send may take only part of the message, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            close(fd);
            if (why)
                *why = "the running game stopped listening";
            return Sent::Failed;
        }
        sent += size_t(n);
    }
    // The game answers once it has the line: "ok", or why it refused it.
    std::string answer;
    // The ten seconds cover the whole answer, not each read, so an answer that trickles in does
    // not extend them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer.find('\n') == std::string::npos && answer.size() < 512) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the time left decides
        // whether to go on.
        if (poll(&wait, 1, int(left.count())) <= 0)
            continue;
        char chunk[256];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        answer.append(chunk, size_t(n));
    }
    close(fd);
    // The newline is part of the match, so an answer cut off after "ok" does not count as
    // delivered.
    if (answer.rfind("ok\n", 0) == 0)
        return Sent::Delivered;
    if (why)
        *why = answer.empty() ? "the running game did not answer"
                              : "the running game refused it: " + answer.substr(0, answer.find('\n'));
    return Sent::Failed;
}

LinkHandOver::~LinkHandOver() {
    for (Peer& peer : peers_)
        Close(peer, nullptr);
    // fd_ is set only by a Listen that succeeded, so an object that was refused does not remove
    // the socket of the game that holds it.
    if (fd_ >= 0) {
        close(fd_);
        unlink(path_.c_str());
    }
}

bool LinkHandOver::Listen(const std::string& dataDir, std::string* why) {
    const std::string path = SocketPath(dataDir);
    sockaddr_un address;
    if (!AddressOf(path, address, why))
        return false;
    struct stat existing {};
    // lstat looks at a symbolic link itself, not its target, so a link at this path is refused as
    // no socket.
    if (lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            if (why)
                *why = path + " is there and is no socket";
            return false;
        }
        // A game that still listens keeps its socket; one left by a game that ended goes.
        const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A connection that succeeds proves a listener. That game's Poll sees the probe end
        // without a line and drops it with a warning.
        const bool live =
            probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0)
            close(probe);
        if (live) {
            if (why)
                *why = "another game listens on this data folder";
            return false;
        }
        // bind fails on an existing path even when nobody listens there, so the leftover file has
        // to go first.
        unlink(path.c_str());
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        if (why)
            *why = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    // Only this user may write to the socket.
    const mode_t mask = umask(077);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    umask(mask);
    if (bound != 0 || listen(fd, int(kMaxPeers)) != 0) {
        if (why)
            *why = std::string("cannot listen on ") + path + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

// Marks the peer with -1 instead of erasing it, because Poll calls this while looping over peers_.
// A second call does nothing. The answer is sent without waiting, so a peer that does not read
// cannot hold up the frame.
void LinkHandOver::Close(Peer& peer, const char* answer) {
    if (peer.fd < 0)
        return;
    if (answer)
        (void)!::send(peer.fd, answer, std::strlen(answer), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(peer.fd);
    peer.fd = -1;
}

// Does not wait for peers: listener and connections are non-blocking, so whatever has not arrived
// is left for a later call.
std::vector<std::string> LinkHandOver::Poll() {
    std::vector<std::string> links;
    if (fd_ < 0)
        return links;
    while (true) {
        const int peer = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            break;
        if (!SamePeerUser(peer)) {
            Warn("refused a connection from another user");
            close(peer);
            continue;
        }
        // Peers still waiting from earlier frames count too. Send treats "busy" as a refusal and
        // passes the word on as the reason.
        if (peers_.size() >= kMaxPeers) {
            Warn("refused a connection: " + std::to_string(kMaxPeers) + " wait already");
            (void)!::send(peer, "busy\n", 5, MSG_NOSIGNAL | MSG_DONTWAIT);
            close(peer);
            continue;
        }
        SetNonBlocking(peer);
        peers_.push_back({peer, {}, std::chrono::steady_clock::now()});
    }
    const auto now = std::chrono::steady_clock::now();
    for (Peer& peer : peers_) {
        char chunk[1024];
        while (peer.fd >= 0) {
            const ssize_t n = recv(peer.fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                peer.buffer.append(chunk, size_t(n));
                // Closing sets the descriptor to -1, which ends the read loop at its next test.
                if (peer.buffer.size() > kMaxMessageBytes) {
                    Warn("dropped a hand-over longer than " + std::to_string(kMaxMessageBytes) + " bytes");
                    Close(peer, "refused: too long\n");
                }
                continue;
            }
            // The sender may close its side right after a whole line; that line is kept and
            // handled below. A negative result usually means there is nothing more to read for
            // now.
            if (n == 0 && peer.buffer.find('\n') == std::string::npos) {
                Warn("dropped a hand-over that ended without a whole line");
                Close(peer, nullptr);
            }
            break;
        }
        if (peer.fd < 0)
            continue;
        const size_t end = peer.buffer.find('\n');
        if (end != std::string::npos) {
            // The peer stays open with its buffer. Its line is complete, so the time limit below
            // does not apply to it while it waits.
            if (links.size() >= kMaxLinksPerFrame) {
                continue;  // the next frame takes it
            }
            std::string link = peer.buffer.substr(0, end);
            if (!link.empty() && link.back() == '\r')
                link.pop_back();
            links.push_back(std::move(link));
            // "ok" tells the sender that the link was received, not what came of it. One
            // connection carries one link: anything after the first line is dropped with it.
            Close(peer, "ok\n");
        } else if (std::chrono::duration<double>(now - peer.since).count() > kMaxWaitSeconds) {
            // The age counts from when the connection was accepted, so sending a byte now and then
            // does not prolong it.
            Warn("dropped a hand-over that did not arrive in time");
            Close(peer, "refused: too slow\n");
        }
    }
    // Closed peers are erased after the loop, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(peers_, [](const Peer& peer) { return peer.fd < 0; });
    return links;
}

}  // namespace Game
