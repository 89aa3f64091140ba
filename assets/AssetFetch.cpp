#include "assets/AssetFetch.h"

#include "core/web/QelWebRequest.h"
#include "core/web/QelWebRequestException.h"
#include "engine/Files.h"
#include "engine/WebHandlers.h"

namespace Moorfield::Services::AssetManagement {

Engine::Routine Fetch(std::string url, std::shared_ptr<FetchResult> out, ProgressCallback onProgress,
                      FetchOptions options) {
    constexpr std::string_view kFile = "file://";
    if (url.rfind(kFile, 0) == 0) {
        auto bytes = Engine::Files::ReadAll(url.substr(kFile.size()));
        out->ok = bytes.has_value();
        if (bytes) {
            out->contentLength = std::to_string(bytes->size());
            out->body = options.method == "HEAD" ? std::string() : std::move(*bytes);
        } else {
            out->error = "Cannot read file " + url;
        }
        if (onProgress)
            onProgress(1.0f);
        co_return;
    }
    Core::QelWebRequest request(
        {url, options.method, options.retries, options.secondsBetweenRetries, options.timeoutSeconds});
    bool done = false;
    request.Send([&done](Core::QelWebRequest&) { done = true; },
                 [] { return std::make_shared<Engine::DownloadHandlerBuffer>(); });
    while (!done) {
        if (onProgress)
            onProgress(request.downloadProgress());
        co_yield nullptr;
    }
    out->ok = !request.isError() && !request.didTimeOut();
    if (!out->ok) {
        out->error = Core::QelWebRequestException::TryGetMessage(&request);
    } else {
        if (auto handler = request.downloadHandler()) {
            const auto data = handler->data();
            out->body.assign(data.begin(), data.end());
        }
        out->contentLength = request.GetResponseHeader("Content-Length");
    }
    request.Dispose();
}

}  // namespace Moorfield::Services::AssetManagement
