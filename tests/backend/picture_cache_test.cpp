/*
 * Runs PictureCacheService against a local HTTP server that counts the requests for each path and
 * picks its reply by path: an error, a page of text, or a small PNG. The server answers on threads
 * of its own, while the cache calls back during frame steps, so a test makes its requests, steps
 * frames until the answers are in, and only then reads the counts. A gate, when set, holds chosen
 * replies so that downloads stay open. Comparing hits with answers shows whether a picture came
 * from a download, from memory or from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/PictureCacheService.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/testing/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/WebTestDriving.h"

namespace picture_cache_test {

using Testing::LoopbackServer;

namespace {

// The signature and header of a PNG of the given size.
std::string Png(uint32_t width, uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal starts with zero bytes; read as a plain C string it
    // would come out empty.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Writes each number as four bytes, the highest first: a width of 4 becomes 0, 0, 0, 4.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

class PictureCacheTest : public ::testing::Test {
protected:
    PictureCacheTest() {
        // The captured path has no leading slash and no query, so a request for `/a/pic.png?v=1`
        // is counted under `a/pic.png`.
        server.server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.matches[1];
            {
                // The lock ends with this block, before the wait at the gate. Held any longer, the
                // first held request would keep all others from being counted, and no second one
                // could reach the gate.
                std::lock_guard lock(mutex);
                ++hits[path];
            }
            // The gate is read here without the lock, on a server thread, so a test sets it before
            // its first request. Without a gate nothing is held.
            if (gate && path.rfind("held", 0) == 0)
                gate->Wait();
            if (path == "missing.png") {
                res.status = 404;
                res.set_content("not here", "text/plain");
            } else if (path == "text.png") {
                // This reply has a good status and a body that is no picture, so a cache that
                // looked only at the status would accept it.
                res.set_content("<html>no picture</html>", "text/html");
            } else {
                res.set_content(Png(4, 3), "image/png");
            }
        });
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex);
        // A path never asked for gives 0. The lookup also adds it to the map, so it needs the lock
        // as much as the handler does.
        return hits[path];
    }
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntil(driver, server, done); }

    LoopbackServer server;
    std::shared_ptr<LoopbackServer::Gate> gate;
    std::mutex mutex;
    std::map<std::string, int> hits;
    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    // Declared last, so it is destroyed first, while the driver and the server still exist.
    PictureCacheService cache;
};

}  // namespace

TEST_F(PictureCacheTest, RequestsForOneAddressShareOneDownload) {
    std::vector<std::pair<int, PictureCacheService::Picture>> answers;
    for (int i = 0; i < 3; ++i)
        cache.RequestPicture(
            server.Url("/a.png"),
            [&answers, i](const auto& picture, const std::string&) {
                answers.push_back({i, picture});
            },
            [] { FAIL(); }, false);
    // All three requests are in, and none has called back from inside RequestPicture.
    EXPECT_TRUE(answers.empty()) << "answered from the frame step only";
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(Hits("a.png"), 1);
    EXPECT_EQ(answers[0].first, 0);
    EXPECT_EQ(answers[2].first, 2);
    // All callers get the same picture, not one built for each; its width of 4 is the one the
    // server wrote into the header.
    EXPECT_EQ(answers[0].second, answers[2].second);
    EXPECT_EQ(answers[0].second->metadata["rect"]["width"], 4);

    // Asked for after the download has ended, so this covers the kept picture, where the loop
    // above covers a shared download.
    bool again = false;
    cache.RequestPicture(
        server.Url("/a.png"), [&](const auto&, const std::string&) { again = true; }, {}, false);
    ASSERT_TRUE(StepUntil([&] { return again; }));
    EXPECT_EQ(Hits("a.png"), 1);
}

TEST_F(PictureCacheTest, ARepliedThingThatIsNoPictureFailsAndIsAskedForAgain) {
    for (const std::string path : {"missing.png", "text.png"}) {
        int errors = 0;
        cache.RequestPicture(
            server.Url("/" + path), [](const auto&, const std::string&) { FAIL(); }, [&] { ++errors; },
            false);
        cache.RequestPicture(
            server.Url("/" + path), [](const auto&, const std::string&) { FAIL(); }, [&] { ++errors; },
            false);
        ASSERT_TRUE(StepUntil([&] { return errors == 2; })) << path;
        // The first two requests share one download and fail together; this third comes after that
        // failure and downloads again, giving 2 hits for 3 errors. A failure is not remembered.
        cache.RequestPicture(
            server.Url("/" + path), {}, [&] { ++errors; }, false);
        ASSERT_TRUE(StepUntil([&] { return errors == 3; })) << path;
        EXPECT_EQ(Hits(path), 2) << path;
    }
}

TEST_F(PictureCacheTest, AtMostTenDownloadsRunAtOnce) {
    // The ten held replies must all still be held when they are counted.
    gate = server.NewGate(std::chrono::seconds(60));
    int answered = 0;
    for (int i = 0; i < 12; ++i)
        cache.RequestPicture(
            server.Url("/held" + std::to_string(i) + ".png"),
            [&](const auto&, const std::string&) { ++answered; }, {}, false);
    ASSERT_TRUE(StepUntil([&] { return gate->waiting() == 10; }));
    // Further frames give the two waiting requests a chance to start. Without them, a count of 10
    // could just mean that the eleventh had not arrived yet.
    Testing::StepSettled(driver, server, 4);
    EXPECT_EQ(cache.currentRequests(), 10);
    EXPECT_EQ(gate->waiting(), 10);
    // Letting the ten go frees their places for the remaining two, so all 12 are answered in the
    // end.
    gate->Open();
    ASSERT_TRUE(StepUntil([&] { return answered == 12; }));
}

TEST_F(PictureCacheTest, DiskCopiesAreNamedByTheWholeAddressAndStayInTheirFolder) {
    // The first two differ only in their folder, so a name made from the last part alone would mix
    // them up. The third ends in `..` and the fourth holds a backslash, both of which could lead a
    // path elsewhere if used as they are.
    const std::vector<std::string> urls = {server.Url("/a/pic.png?v=1"), server.Url("/b/pic.png?v=1"),
                                           server.Url("/c/.."), server.Url("/d\\e.png")};
    int answered = 0;
    for (const auto& url : urls)
        cache.RequestPicture(
            url, [&](const auto&, const std::string&) { ++answered; }, {}, true);
    ASSERT_TRUE(StepUntil([&] { return answered == 4; }));
    const std::string folder = Engine::Application::persistentDataPath() + "/CachedImages";
    size_t files = 0;
    // Searches the whole data folder instead of just `CachedImages`, so a copy written anywhere
    // else in it is found and fails the folder check.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Engine::Application::persistentDataPath()))
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            ++files;
            EXPECT_EQ(entry.path().parent_path().string(), folder);
        }
    EXPECT_EQ(files, 4u);
    EXPECT_NE(PictureCacheService::CachePath(urls[0]), PictureCacheService::CachePath(urls[1]));

    // A new service (the next run) answers from the copy, without a download.
    const int before = Hits("a/pic.png");
    // A second cache has none of the first one's pictures in memory, so an answer without a new
    // hit can only come from the disk copy.
    PictureCacheService next;
    bool fromDisk = false;
    next.RequestPicture(
        urls[0], [&](const auto&, const std::string&) { fromDisk = true; }, {}, true);
    ASSERT_TRUE(StepUntil([&] { return fromDisk; }));
    EXPECT_EQ(Hits("a/pic.png"), before);
}

TEST_F(PictureCacheTest, WithoutTheDiskFlagNoCopyIsWritten) {
    bool done = false;
    cache.RequestPicture(
        server.Url("/plain.png"), [&](const auto&, const std::string&) { done = true; }, {}, false);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // CachePath gives the place where a copy would lie, so the check looks exactly where the disk
    // flag would have put one.
    EXPECT_FALSE(Engine::Files::Exists(PictureCacheService::CachePath(server.Url("/plain.png"))));
}

}  // namespace picture_cache_test
