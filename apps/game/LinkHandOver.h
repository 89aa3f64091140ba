#pragma once
// The hand-over of a deep link to the game already running on a data folder:
// the running game listens on a local socket in its data folder
// ("<data-dir>/deeplink.sock", readable by its user only), and a second
// `moorfield --deep-link URL --data-dir D` connects, sends the link as one
// line, waits for the game's answer and exits instead of starting a second
// game on the same saves.
//
// What arrives on the socket is outside input, read bounded: only a peer of
// the same user is heard; a message is one line of at most kMaxMessageBytes,
// which must arrive within kMaxWaitSeconds; at most kMaxPeers connections wait
// at once, and a frame takes at most kMaxLinksPerFrame links. Anything else is
// dropped and logged; the link itself is checked by the deep-link service.
//
// Threading: main thread (non-blocking calls, one Poll a frame).

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace Game {

class LinkHandOver {
public:
    static constexpr const char* kSocketName = "deeplink.sock";
    static constexpr size_t kMaxMessageBytes = 4096;
    static constexpr size_t kMaxPeers = 8;
    static constexpr size_t kMaxLinksPerFrame = 4;
    static constexpr double kMaxWaitSeconds = 2.0;

    enum class Sent { Delivered, NoGame, Failed };
    // Hands the link to the game listening on the data folder: Delivered once
    // it has answered, NoGame when none listens there, Failed (why) otherwise.
    static Sent Send(const std::string& dataDir, const std::string& link, std::string* why);

    LinkHandOver() = default;
    ~LinkHandOver();
    LinkHandOver(const LinkHandOver&) = delete;
    LinkHandOver& operator=(const LinkHandOver&) = delete;

    // Listens on the data folder's socket; false (why) when another game
    // already listens there or the socket cannot be made.
    bool Listen(const std::string& dataDir, std::string* why);
    bool listening() const { return fd_ >= 0; }
    // The links that have arrived whole since the last call.
    std::vector<std::string> Poll();

private:
    struct Peer {
        int fd = -1;
        std::string buffer;
        std::chrono::steady_clock::time_point since;
    };
    static std::string SocketPath(const std::string& dataDir);
    void Close(Peer& peer, const char* answer);

    int fd_ = -1;
    std::string path_;
    std::vector<Peer> peers_;
};

}  // namespace Game
