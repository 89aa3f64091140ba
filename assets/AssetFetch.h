#pragma once
// One fetch of a bundle, manifest or size from a URL: "file://" URLs are read
// from disk, http(s) ones go through a QelWebRequest with a deadline, so a
// server that stalls or drops mid-body ends in an error, never a hang.
//
// Every fetch is bounded: a reply longer than `maxBytes` (or one that
// announces a longer length) fails as soon as it passes the bound, so a
// server that sends more than the manifest or the size query said costs
// no more memory than was expected. The body is kept once, in FetchResult.
//
// Threading: main thread only; Fetch is a routine to run inside another.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/records/AssetError.h"
#include "engine/Routine.h"

namespace Moorfield::Services::AssetManagement {

// Hard caps, for fetches whose size nothing announced.
inline constexpr uint64_t kMaxBundleDownloadBytes = 256ull << 20;
inline constexpr uint64_t kMaxManifestBundleBytes = 8ull << 20;
inline constexpr uint64_t kMaxTextManifestBytes = 64ull << 10;

struct FetchResult {
    bool ok = false;
    std::string error;  // text for messages when !ok
    std::string body;
    std::optional<std::string> contentLength;
    bool tooLarge = false;  // refused for passing maxBytes
};

struct FetchOptions {
    std::string method = "GET";
    int32_t retries = 0;
    float secondsBetweenRetries = 0.5f;
    float timeoutSeconds = 30;
    uint64_t maxBytes = kMaxBundleDownloadBytes;
};

// `onBytes` hears the bytes received so far, once per frame while the body arrives.
Engine::Routine Fetch(std::string url, std::shared_ptr<FetchResult> out, ProgressCallback onProgress = {},
                      FetchOptions options = {}, std::function<void(uint64_t)> onBytes = {});

// A "Content-Length" value: decimal digits only, within a signed 64-bit
// integer; nothing for anything else ("12abc", "-1", "", " 12").
std::optional<int64_t> ParseContentLength(std::string_view text);

// The bound for a download whose size may be known: that size when it is
// above 0 and below the cap, else the cap.
uint64_t DownloadBound(int64_t knownSize, uint64_t cap = kMaxBundleDownloadBytes);

}  // namespace Moorfield::Services::AssetManagement
