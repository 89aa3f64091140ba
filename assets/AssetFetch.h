#pragma once
// One fetch of a bundle, manifest or size from a URL: "file://" URLs are read
// from disk, http(s) ones go through a QelWebRequest with a deadline, so a
// server that stalls or drops mid-body ends in an error, never a hang.
//
// Threading: main thread only; Fetch is a routine to run inside another.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "assets/AssetError.h"
#include "engine/Routine.h"

namespace Moorfield::Services::AssetManagement {

struct FetchResult {
    bool ok = false;
    std::string error;  // text for messages when !ok
    std::string body;
    std::optional<std::string> contentLength;
};

struct FetchOptions {
    std::string method = "GET";
    int32_t retries = 0;
    float secondsBetweenRetries = 0.5f;
    float timeoutSeconds = 30;
};

Engine::Routine Fetch(std::string url, std::shared_ptr<FetchResult> out, ProgressCallback onProgress = {},
                      FetchOptions options = {});

}  // namespace Moorfield::Services::AssetManagement
