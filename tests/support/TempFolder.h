#pragma once
// A fresh temporary folder, removed with everything in it at the end of the scope.

#include <filesystem>
#include <string>

#include "engine/testing/FrameDriver.h"

namespace Testing {

struct TempFolder {
    TempFolder() : path(Engine::Testing::MakeTempFolder()) {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder followed by "/", as the file stores expect it.
    std::string dir() const { return path + "/"; }
    std::string path;
};

}  // namespace Testing
