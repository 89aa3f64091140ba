// The hand-over of a link to the game running on a data folder: a link sent
// arrives whole and is answered, a folder without a game says so, a second
// game does not take the socket, and what a peer sends is bounded (length,
// peers at once, links per frame).

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "apps/game/LinkHandOver.h"
#include "support/TempFolder.h"

namespace link_hand_over_test {

namespace {

using Game::LinkHandOver;

// A raw peer of the socket, for what the game's own sender never sends.
int Connect(const std::string& folder) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/" + LinkHandOver::kSocketName;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string ReadAll(int fd) {
    std::string text;
    char chunk[256];
    ssize_t n;
    while ((n = recv(fd, chunk, sizeof chunk, 0)) > 0)
        text.append(chunk, size_t(n));
    return text;
}

// Polls until `count` links have arrived or the sender is done, at most a few thousand rounds.
std::vector<std::string> PollFor(LinkHandOver& game, size_t count) {
    std::vector<std::string> links;
    for (int round = 0; round < 200000 && links.size() < count; ++round)
        for (std::string& link : game.Poll())
            links.push_back(std::move(link));
    return links;
}

TEST(LinkHandOver, ALinkSentToTheRunningGameArrivesWholeAndIsAnswered) {
    Testing::TempFolder folder;
    std::string why;
    EXPECT_EQ(LinkHandOver::Send(folder.path, "moorfield://x?screen=Store", &why),
              LinkHandOver::Sent::NoGame);
    LinkHandOver game;
    ASSERT_TRUE(game.Listen(folder.path, &why)) << why;
    struct stat info {};
    ASSERT_EQ(stat((folder.path + "/" + LinkHandOver::kSocketName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u) << "only the user may reach the socket";
    LinkHandOver::Sent sent = LinkHandOver::Sent::Failed;
    std::thread sender(
        [&] { sent = LinkHandOver::Send(folder.path, "moorfield://x?screen=Store&offer=7", &why); });
    const std::vector<std::string> links = PollFor(game, 1);
    sender.join();
    EXPECT_EQ(links, (std::vector<std::string>{"moorfield://x?screen=Store&offer=7"}));
    EXPECT_EQ(sent, LinkHandOver::Sent::Delivered) << why;
    // A link with a line break would be two lines: the sender refuses it.
    EXPECT_EQ(LinkHandOver::Send(folder.path, "moorfield://x?a=b\nmoorfield://y?c=d", &why),
              LinkHandOver::Sent::Failed);
}

TEST(LinkHandOver, ASecondGameDoesNotTakeTheSocketAndAStaleOneIsReplaced) {
    Testing::TempFolder folder;
    std::string why;
    {
        LinkHandOver first;
        ASSERT_TRUE(first.Listen(folder.path, &why));
        LinkHandOver second;
        EXPECT_FALSE(second.Listen(folder.path, &why));
        EXPECT_NE(why.find("another game"), std::string::npos) << why;
    }
    // A socket file left by a game that died: nobody answers on it.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", folder.path.c_str(),
                  LinkHandOver::kSocketName);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(stale);
    EXPECT_EQ(LinkHandOver::Send(folder.path, "moorfield://x?screen=Map", &why), LinkHandOver::Sent::NoGame);
    LinkHandOver next;
    EXPECT_TRUE(next.Listen(folder.path, &why)) << why;
}

TEST(LinkHandOver, WhatAPeerSendsIsBounded) {
    Testing::TempFolder folder;
    std::string why;
    LinkHandOver game;
    ASSERT_TRUE(game.Listen(folder.path, &why));

    // Longer than a message may be: dropped and answered so.
    const int flood = Connect(folder.path);
    ASSERT_GE(flood, 0);
    const std::string big(LinkHandOver::kMaxMessageBytes + 100, 'a');
    ASSERT_EQ(send(flood, big.data(), big.size(), 0), ssize_t(big.size()));
    shutdown(flood, SHUT_WR);
    EXPECT_TRUE(PollFor(game, 1).empty());
    EXPECT_EQ(ReadAll(flood).rfind("refused", 0), 0u);
    close(flood);

    // Ended before a whole line: nothing taken.
    const int cut = Connect(folder.path);
    ASSERT_EQ(send(cut, "moorfield://x?scr", 17, 0), 17);
    shutdown(cut, SHUT_WR);
    EXPECT_TRUE(PollFor(game, 1).empty());
    close(cut);

    // More peers than may wait: the last is turned away.
    std::vector<int> peers;
    for (size_t i = 0; i <= LinkHandOver::kMaxPeers; ++i)
        peers.push_back(Connect(folder.path));
    (void)game.Poll();
    EXPECT_EQ(ReadAll(peers.back()), "busy\n");
    // The ones that wait send a line each; a frame takes at most its share.
    for (size_t i = 0; i < LinkHandOver::kMaxPeers; ++i) {
        const std::string line = "moorfield://p" + std::to_string(i) + "?screen=Map\n";
        ASSERT_EQ(send(peers[i], line.data(), line.size(), 0), ssize_t(line.size()));
    }
    EXPECT_EQ(game.Poll().size(), LinkHandOver::kMaxLinksPerFrame);
    EXPECT_EQ(game.Poll().size(), LinkHandOver::kMaxPeers - LinkHandOver::kMaxLinksPerFrame);
    for (size_t i = 0; i < LinkHandOver::kMaxPeers; ++i)
        EXPECT_EQ(ReadAll(peers[i]), "ok\n") << i;
    for (int fd : peers)
        close(fd);
}

}  // namespace

}  // namespace link_hand_over_test
