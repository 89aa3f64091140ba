// The platform's screenshots and share: the picture is the frame the renderer
// drew, the share writes it as a PNG of that frame, and the saved screenshots
// are deleted only where the name says.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture2D.h"
#include "engine/render/UiRenderer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "platform/DeviceSharing.h"

namespace device_sharing_test {

namespace {

namespace fs = std::filesystem;
using Moorfield::Services::Sharing::DeviceSharing;

// A red screen with a green square at its centre and a blue one at the top
// left, drawn by an off-screen renderer that is the host's screen reader.
class SharingTest : public ::testing::Test {
protected:
    // Sets the reported screen size to that of the off-screen renderer, 720 by 1280, so the canvas
    // and the picture agree. The three boxes are drawn in the order they are made, with the red
    // one behind.
    SharingTest() {
        Engine::Device::facts().screenWidth = 720;
        Engine::Device::facts().screenHeight = 1280;
        renderer = Engine::UiRenderer::CreateOffscreen(720, 1280);
        Engine::Node* root = Engine::Node::Create("Canvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        Box("Back", root, {720, 1280}, {0, 0}, {1, 0, 0, 1});
        green = Box("Green", root, {200, 200}, {0, 0}, {0, 1, 0, 1});
        // The position counts from the centre of the screen with y upwards. The centre of the
        // square is therefore at 360 - 300 = 60 from the left and 640 - 580 = 60 from the top, and
        // it covers 10 to 110 on both axes.
        blue = Box("Blue", root, {100, 100}, {-300, 580}, {0, 0, 1, 1});
        // The reader returns null when there is no renderer, so a host without off-screen drawing
        // fails in the assertion on the renderer and not with a crash here.
        Engine::ScreenCapture::SetReader([this] { return renderer ? renderer->ReadScreen() : nullptr; });
        // Stands in for the system's share sheet and keeps the request, so a test can look at each
        // field.
        device.openShareSheet = [this](const DeviceSharing::ShareRequest& request) {
            requests.push_back(request);
        };
    }
    // The reader holds a pointer to this fixture, so it must be taken out before the fixture goes.
    ~SharingTest() override { Engine::ScreenCapture::SetReader(nullptr); }

    // Makes a plain coloured rectangle. Both 0.5 pairs tie it to the middle of its parent, so the
    // position is an offset from there.
    Engine::Node* Box(const std::string& name, Engine::Node* parent, Engine::Vector2 size,
                      Engine::Vector2 position, Engine::Color color) {
        Engine::Node* node = Engine::Node::Create(name, parent);
        auto* rect = node->AddComponent<Engine::RectTransform>();
        rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
        node->AddComponent<Engine::Image>()->color = color;
        return node;
    }

    std::string Folder() const { return Engine::Application::persistentDataPath(); }
    // The stream is a temporary and closes at the end of the statement, so the file is on disk
    // when the call returns.
    void Touch(const std::string& name) { std::ofstream(Folder() + "/" + name) << "x"; }
    // Asks for the status of the entry itself. A symbolic link counts as present on its own
    // account, whatever has become of its target.
    bool Has(const std::string& name) const { return fs::exists(fs::symlink_status(Folder() + "/" + name)); }

    Engine::Testing::FrameDriver driver;
    std::unique_ptr<Engine::UiRenderer> renderer;
    Engine::Node* green = nullptr;
    Engine::Node* blue = nullptr;
    DeviceSharing::Device device;
    std::vector<DeviceSharing::ShareRequest> requests;
};

// The pixel of an SDL surface at (x, y) from the top left, as RGB.
SDL_Color PixelOf(SDL_Surface* surface, int x, int y) {
    // Converted first, because a loaded PNG may have three bytes per pixel or another byte order.
    // In RGBA32 the bytes are red, green, blue and alpha on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are stepped by the pitch and not by four times the width, since a surface may pad its
    // rows.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
    const SDL_Color c{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    // The colour has been copied out by now; the row pointer is dead after this call.
    SDL_FreeSurface(rgba);
    return c;
}

// Follows one capture frame by frame and then shares it. The before-callback runs inside
// TakeScreenshot, the after-callback two frames later and the event one frame after that.
TEST_F(SharingTest, TheScreenshotIsTheDrawnFrameAndTheShareWritesItAsThatPng) {
    ASSERT_NE(renderer, nullptr);
    DeviceSharing sharing(device);
    driver.Step();
    std::vector<std::string> order;
    std::shared_ptr<const Engine::Texture2D> taken;
    auto subscription =
        sharing.OnScreenshotTaken().Subscribe([&](std::shared_ptr<const Engine::Texture2D> shot) {
            order.push_back("taken");
            taken = shot;
        });
    int completed = 0;
    bool withError = false;
    // A null pointer reports success; a failure would bring its text.
    auto shareDone = sharing.OnShareComplete().Subscribe([&](const std::string* error) {
        ++completed;
        withError = error != nullptr;
    });
    // The caller hides the blue square for the picture and shows it again after.
    sharing.TakeScreenshot(
        [&] {
            order.push_back("before");
            blue->SetActive(false);
        },
        [&] {
            order.push_back("after");
            blue->SetActive(true);
        });
    EXPECT_TRUE(sharing.isTakingScreenshot());
    EXPECT_EQ(order, std::vector<std::string>{"before"});
    driver.Step();  // the screen is read at the end of this frame
    EXPECT_EQ(order, std::vector<std::string>{"before"});
    driver.Step();  // the picture is kept, then the after-callback
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    // The after-callback does not end the capture: the flag stays up until the event is raised, so
    // another capture started from that callback would still meet this one.
    EXPECT_TRUE(sharing.isTakingScreenshot());
    driver.Step();  // a frame end later the capture is over
    // An assertion that ends the test, because the picture dereferenced below exists only if the
    // event came.
    ASSERT_EQ(order, (std::vector<std::string>{"before", "after", "taken"}));
    EXPECT_FALSE(sharing.isTakingScreenshot());
    ASSERT_NE(taken, nullptr);
    // Compares pointers: the event hands out the very picture that the service keeps, not a copy.
    EXPECT_EQ(taken, sharing.screenshot());
    EXPECT_EQ(taken->width(), 720);
    EXPECT_EQ(taken->height(), 1280);
    EXPECT_EQ(taken->format(), Engine::TextureFormat::RGB24);
    EXPECT_FALSE(taken->hasMipChain());

    sharing.OpenNativeShareDialog("look at my town");
    // The completion has arrived by the time the call returns, so no frame is needed between the
    // two.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(withError);
    // Guards the index used below; without a request there is no first element to read.
    ASSERT_EQ(requests.size(), 1u);
    const std::string path = Folder() + "/qel_screenshot_nativeshare.png";
    EXPECT_EQ(requests[0].path, path);
    EXPECT_EQ(requests[0].streamUri, "file://" + path);
    EXPECT_EQ(requests[0].mimeType, "image/png");
    EXPECT_EQ(requests[0].action, "ACTION_SEND");
    EXPECT_EQ(requests[0].chooserTitle, "Share");
    EXPECT_EQ(requests[0].text, "look at my town");

    // A real PNG of the screen as it was drawn for the picture: red behind,
    // green at the centre, and no blue square (hidden for the capture).
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 1280);
    // A point counted from the top left and the colour expected there.
    struct Probe {
        int x, y;
        uint8_t r, g, b;
    };
    // The first point lies in the green square, which covers 260 to 460 across and 540 to 740
    // down. (60, 60) is the middle of the blue square and has to be red, because that was hidden
    // for the picture. The other two are background near the bottom left and top right corners.
    for (const Probe& probe : {Probe{360, 640, 0, 255, 0}, Probe{10, 1270, 255, 0, 0},
                               Probe{60, 60, 255, 0, 0}, Probe{710, 10, 255, 0, 0}}) {
        const SDL_Color got = PixelOf(png, probe.x, probe.y);
        EXPECT_EQ(got.r, probe.r) << probe.x << ", " << probe.y;
        EXPECT_EQ(got.g, probe.g) << probe.x << ", " << probe.y;
        EXPECT_EQ(got.b, probe.b) << probe.x << ", " << probe.y;
    }
    SDL_FreeSurface(png);
    // The frame now shows the blue square again: the picture was its own frame.
    renderer->DrawUi();
    EXPECT_EQ(renderer->PixelAt(60, 60), (Engine::Color32{0, 0, 255, 255}));
}

// Starts a second capture one frame into the first, then a third when nothing is running any more.
TEST_F(SharingTest, ASecondCaptureWhileOneRunsIsIgnoredWithItsCallbacks) {
    DeviceSharing sharing(device);
    int taken = 0, secondCalls = 0;
    auto subscription = sharing.OnScreenshotTaken().Subscribe([&](auto) { ++taken; });
    // Both callbacks may be empty, and the capture goes through all the same.
    sharing.TakeScreenshot({}, {});
    driver.Step();
    sharing.TakeScreenshot([&] { ++secondCalls; }, [&] { ++secondCalls; });
    // Five frames are more than a capture needs, so a second one that was merely queued would have
    // shown up by now.
    driver.Step(5);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(secondCalls, 0);
    // Once it is over the next one runs.
    sharing.TakeScreenshot([&] { ++secondCalls; }, [&] { ++secondCalls; });
    driver.Step(5);
    EXPECT_EQ(taken, 2);
    // Before and after raise the same counter, so one complete capture gives two.
    EXPECT_EQ(secondCalls, 2);
}

TEST_F(SharingTest, WithoutAScreenToReadNoPictureComesAndTheNextCaptureMayRun) {
    // Removes the reader that the fixture installed, so the capture starts but finds nothing to
    // read.
    Engine::ScreenCapture::SetReader(nullptr);
    DeviceSharing sharing(device);
    Engine::Testing::LogCapture log;
    int taken = 0, after = 0;
    auto subscription = sharing.OnScreenshotTaken().Subscribe([&](auto) { ++taken; });
    sharing.TakeScreenshot({}, [&] { ++after; });
    driver.Step(5);
    EXPECT_EQ(taken, 0);
    // The after-callback does not run when the read fails, so a caller that hides something in the
    // before-callback cannot count on it to show that again.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(sharing.screenshot(), nullptr);
    // The failed capture still lowers its flag; if it stayed up, later captures would be ignored.
    EXPECT_FALSE(sharing.isTakingScreenshot());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The screen could not be read"));
    // Nothing to share: the sheet stays shut and no completion is raised.
    int completed = 0;
    auto shareDone = sharing.OnShareComplete().Subscribe([&](const std::string*) { ++completed; });
    sharing.OpenNativeShareDialog("");
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(completed, 0);
}

TEST_F(SharingTest, ClearingDeletesOnlyThePngFilesOfTheNameDirectlyInTheFolder) {
    DeviceSharing sharing(device);
    // A sibling of the data folder, named after it, so that it lies next to the folder being
    // cleared and not in it.
    const fs::path outside =
        fs::path(Folder()).parent_path() / (fs::path(Folder()).filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "qel_screenshot_nativeshare.png") << "kept";
    fs::create_directories(Folder() + "/nested");
    std::ofstream(Folder() + "/nested/qel_screenshot_nativeshare.png") << "kept";
    // A directory whose name fits the pattern, to show that the name alone does not decide.
    fs::create_directories(Folder() + "/dir_qel_screenshot_nativeshare.png");
    // The link's name fits as well and its target is a PNG outside the folder. Both the link and
    // the target must survive.
    fs::create_symlink(outside / "qel_screenshot_nativeshare.png",
                       Folder() + "/link_qel_screenshot_nativeshare.png");
    struct Case {
        const char* name;
        bool deleted;
    };
    // The name may stand anywhere in the file name, so text before and after it still matches. The
    // ending has to be exactly ".png": neither capitals nor a further suffix will do.
    const Case cases[] = {
        {"qel_screenshot_nativeshare.png", true},  {"old_qel_screenshot_nativeshare_2.png", true},
        {"qel_screenshot_nativeshare.txt", false}, {"qel_screenshot_nativeshare.png.bak", false},
        {"qel_screenshot_nativeshare.PNG", false}, {"other.png", false},
        {"qel_screenshot_native.png", false},
    };
    for (const Case& c : cases)
        Touch(c.name);
    sharing.ClearSavedScreenshots();
    for (const Case& c : cases)
        EXPECT_EQ(Has(c.name), !c.deleted) << c.name;
    EXPECT_TRUE(Has("nested/qel_screenshot_nativeshare.png"));
    EXPECT_TRUE(Has("dir_qel_screenshot_nativeshare.png"));
    EXPECT_TRUE(Has("link_qel_screenshot_nativeshare.png")) << "a link is not followed, nor removed";
    EXPECT_TRUE(fs::exists(outside / "qel_screenshot_nativeshare.png"));
    // This folder is not inside the data folder, so the test removes it itself.
    fs::remove_all(outside);
}

// A change of name clears the files of the old name first. A PNG that already bears the new name
// is left alone.
TEST_F(SharingTest, ANewFileNameDeletesTheOldPngsAndABadNameIsRefused) {
    DeviceSharing sharing(device);
    Touch("qel_screenshot_nativeshare.png");
    Touch("town.png");
    sharing.SetScreenshotFileName("town");
    EXPECT_FALSE(Has("qel_screenshot_nativeshare.png"));
    EXPECT_TRUE(Has("town.png")) << "the new name's files are not the old name's";
    EXPECT_EQ(sharing.screenshotFileName(), "town");
    EXPECT_EQ(sharing.screenshotPath(), Folder() + "/town.png");

    // Covers the empty name, the two dot names, both kinds of path separator and a name of 200
    // characters. Each could otherwise lead out of the folder or give no usable file name.
    for (const std::string& bad :
         std::vector<std::string>{"", ".", "..", "../town", "a/b", "a\\b", std::string(200, 'x')}) {
        // A fresh capture for each name, so the error of the previous one cannot satisfy the
        // check.
        Engine::Testing::LogCapture log;
        sharing.SetScreenshotFileName(bad);
        EXPECT_EQ(sharing.screenshotFileName(), "town") << bad;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is refused")) << bad;
        EXPECT_TRUE(Has("town.png")) << "a refused name clears nothing: " << bad;
    }
}

TEST_F(SharingTest, TheClipboardTakesOnlyText) {
    std::vector<std::string> copied;
    // Set before the service is built from the device, so the service has the function from the
    // start.
    device.copyToClipboard = [&](const std::string& text) { copied.push_back(text); };
    DeviceSharing sharing(device);
    // Empty text never reaches the device, so it does not overwrite what the clipboard holds; the
    // single entry below comes from the second call.
    sharing.CopyToClipboard("");
    sharing.CopyToClipboard("player 42");
    EXPECT_EQ(copied, std::vector<std::string>{"player 42"});
}

}  // namespace

}  // namespace device_sharing_test
