#pragma once
// The body sinks and sources of Engine::WebRequest.
//
// A DownloadHandler receives the response body while the transfer runs, on the
// engine's transfer thread; its readers (data, text) run on the main thread,
// so every handler guards its own state. DownloadHandlerBuffer keeps the whole
// body in memory.
//
// An UploadHandler holds the request body; the request copies it when it is
// sent, so the handler is read on the main thread only.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // Transfer thread: one more piece of the body. False refuses it: the
    // transfer fails as "Reply too large" (a handler refuses only what it
    // cannot hold).
    virtual bool ReceiveData(const uint8_t* bytes, size_t size) = 0;
    // Transfer thread: the body length the server announced.
    virtual void ReceiveContentLength(uint64_t /*length*/) {}
    // Transfer thread: the body is complete.
    virtual void CompleteContent() {}

    // Any thread: the body received so far.
    virtual std::vector<uint8_t> data() const = 0;
    // The body as UTF-8 text.
    std::string text() const;
    // Releases what the handler holds.
    virtual void Dispose() {}
    // Any thread: the transfer failed (timed out, cut, refused, aborted), so
    // what arrived is not the reply and must not be read as one. Drops the
    // body received so far; by default the same as Dispose.
    virtual void DiscardContent() { Dispose(); }
};

class DownloadHandlerBuffer final : public DownloadHandler {
public:
    bool ReceiveData(const uint8_t* bytes, size_t size) override;
    std::vector<uint8_t> data() const override;
    void Dispose() override;

private:
    mutable std::mutex mutex_;
    std::vector<uint8_t> body_;
};

class UploadHandler {
public:
    virtual ~UploadHandler() = default;
    virtual const std::vector<uint8_t>& data() const = 0;
    // The Content-Type sent with the body unless the request sets its own.
    std::string contentType;
    virtual void Dispose() {}
};

class UploadHandlerRaw final : public UploadHandler {
public:
    explicit UploadHandlerRaw(std::vector<uint8_t> body) : body_(std::move(body)) {}
    const std::vector<uint8_t>& data() const override { return body_; }
    void Dispose() override { body_.clear(); }

private:
    std::vector<uint8_t> body_;
};

}  // namespace Engine
