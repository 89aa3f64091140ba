/*
 * Runs a runtime on a ManualClock in a given or temporary data folder. The constructor makes the
 * folders, resets the device and installs the clock before it creates the runtime. Step and
 * Advance go through StepFrame, which moves the clock and realTime_ by the same amount before the
 * frame runs. TemporaryFolderScope redirects TMPDIR, where MakeTempFolder puts its folders.
 */
#include "engine/testing/FrameDriver.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/host/HostAccess.h"
#include "engine/testing/DeviceReset.h"
#include "engine/testing/ManualClock.h"

namespace Engine::Testing {

namespace fs = std::filesystem;

std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp writes the name it chose over the X's, so pattern itself becomes the path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

// The folder is made before TMPDIR changes, so it lies under the earlier temporary folder.
TemporaryFolderScope::TemporaryFolderScope() : folder_(MakeTempFolder("moorfield-scope-")) {
    if (const char* before = ::getenv("TMPDIR")) {
        hadBefore_ = true;
        before_ = before;
    }
    ::setenv("TMPDIR", folder_.c_str(), 1);
}

TemporaryFolderScope::~TemporaryFolderScope() {
    if (hadBefore_)
        ::setenv("TMPDIR", before_.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

FrameDriver::FrameDriver(FrameDriverOptions options) : options_(std::move(options)) {
    if (options_.dataFolder.empty()) {
        dataFolder_ = MakeTempFolder();
        ownsFolder_ = true;
    } else {
        dataFolder_ = options_.dataFolder;
        Files::CreateDirectories(dataFolder_);
    }
    Files::CreateDirectories(dataFolder_ + "/persistent");
    Files::CreateDirectories(dataFolder_ + "/temp");
    Files::CreateDirectories(dataFolder_ + "/resources");
    ResetDevice();
    clock_ = std::make_shared<ManualClock>(options_.startTime);
    Clock::Set(clock_);
    RuntimeConfig config;
    config.persistentDataPath = dataFolder_ + "/persistent";
    config.temporaryCachePath = dataFolder_ + "/temp";
    config.resourcesPath = dataFolder_ + "/resources";
    runtime_ = HostAccess::CreateRuntime(config);
}

FrameDriver::~FrameDriver() {
    // The runtime goes first, while its clock and data folder are still there.
    runtime_.reset();
    Clock::Set(nullptr);
    if (ownsFolder_) {
        std::error_code ec;
        fs::remove_all(dataFolder_, ec);
    }
}

HostAccess FrameDriver::host() {
    return HostAccess(*runtime_);
}

void FrameDriver::LoadScene(const std::string& name) {
    host().LoadSceneNow(name);
}

void FrameDriver::StepFrame(double seconds) {
    clock_->Advance(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
    realTime_ += seconds;
    host().Frame(seconds, realTime_);
}

void FrameDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        StepFrame(options_.frameSeconds);
}

void FrameDriver::Advance(double seconds) {
    // The slack absorbs rounding: sixty added steps of 1/60 may fall just short of 1, and a 61st
    // frame would run. Advance(0.025) runs two such frames.
    const double end = realTime_ + seconds - 1e-9;
    while (realTime_ < end && !runtime_->hasQuit())
        StepFrame(options_.frameSeconds);
}

void FrameDriver::Quit() {
    host().QuitNow();
}

}  // namespace Engine::Testing
