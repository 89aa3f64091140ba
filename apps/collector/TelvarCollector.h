#pragma once
// A stand-in for the analytics service on 127.0.0.1: it takes the batch form
// posts ("/logBatchEvent/", under "/api/events" or not), checks the batch signature and every event's
// signature with its own computation of the signing rule, records what it
// took, and answers as scripted (delivered, HTTP 500, a rejection with
// "authentication": false, a reply that is not JSON). A batch whose signatures
// do not all hold, or that is no batch at all (no readable "events", nesting
// deeper than any event has), is refused as the service refuses one:
// 200 {"authentication": false, "success": false}, whatever the script says.
//
// It holds bounded memory however long it runs: a body over kMaxBody is
// refused with 413, and only the newest batches are kept (at most kMaxKeptBatches
// and about kMaxKeptBytes of posted text); counts go on past what is kept.
// Events are told apart by their signature: an event delivered again (a game
// killed while its batch was in flight sends it once more) is a repeat, kept
// out of the distinct deliveries, as the service tolerates repeats.
//
// The signing rule, written here from the protocol and nothing of the game's:
// drop "signature"; sort the remaining fields by key (ordinal); join
// key=value with "&", each value encoded as PHP's urlencode does (letters,
// digits and "-._" kept, space as "+", every other byte as upper-case %XX);
// append the secret; HMAC-SHA1 keyed with the secret; Base64. Every value the
// service sees is already text (booleans arrive as "1" or "0", which encode to
// themselves, so the rule's bare digits need no case of their own).
//
// Header-only: used by the collector program and by the tests, which link
// cpp-httplib and OpenSSL. The body is read raw and decoded here: a batch of
// 100 events is far above the library's own limit for form bodies (8 KiB).
//
// Threading: the server runs on its own threads; every public call may be made
// from any thread.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Collector {

enum class Reply {
    Delivered,    // 200 {"authentication": true, "success": true}
    ServerError,  // 500
    AuthFailed,   // 200 {"authentication": false, "success": true}
    Malformed,    // 200 with text that is not JSON
};

struct TakenBatch {
    // The posted fields but "events" (kept parsed, below).
    std::map<std::string, std::string> form;
    // The batch's events, each value as posted (text).
    std::vector<nlohmann::ordered_json> events;
    bool batchSignatureValid = false;
    std::vector<bool> eventSignatureValid;
    bool eventsReadable = false;
    Reply reply = Reply::Delivered;
    // Refused for its signatures or its form, whatever was scripted.
    bool refused = false;
    // Delivered events already delivered before (by signature).
    size_t repeats = 0;
    // The posted bytes, for the memory bound.
    size_t bytes = 0;
    // Held without a reply (HoldReplies, HoldRepliesAfter).
    bool held = false;

    bool AllSignaturesValid() const {
        return batchSignatureValid && eventsReadable &&
               std::all_of(eventSignatureValid.begin(), eventSignatureValid.end(), [](bool v) { return v; });
    }
};

// Whether JSON text nests deeper than `limit` arrays and objects (strings
// skipped), counted without building anything.
inline bool NestsDeeperThan(const std::string& text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

inline std::string PhpUrlEncode(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            out.push_back(char(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

// Non-ASCII characters become "?" (one per UTF-16 unit) before hashing.
inline std::string AsciiOnly(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(char(c));
            ++i;
            continue;
        }
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        out += length == 4 ? "??" : "?";
        i += length;
    }
    return out;
}

inline std::string Signature(const std::map<std::string, std::string>& fields, const std::string& secret) {
    // std::map orders keys by bytes: for the ASCII keys of the protocol that is
    // the ordinal order of their characters.
    std::string query;
    for (const auto& [key, value] : fields) {
        if (key == "signature")
            continue;
        if (!query.empty())
            query.push_back('&');
        query += key + "=" + PhpUrlEncode(value);
    }
    const std::string message = AsciiOnly(query + secret);
    const std::string key = AsciiOnly(secret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &digestLength);
    std::string base64(4 * ((digestLength + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest, int(digestLength));
    base64.resize(size_t(written));
    return base64;
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A form value as posted: "+" is a space, "%XX" a byte; anything else, a
// stray "%" too, stands for itself.
inline std::string FormDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out.push_back(char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// An event is a flat map of texts inside the events list: two levels.
inline constexpr size_t kMaxEventsDepth = 8;

// What a posted body holds, read as the service reads it: the form, the
// events, and which signatures hold under the secret. Any bytes read; the
// reply and what is remembered are left to the collector.
inline TakenBatch ReadBatch(const std::string& body, const std::string& secret) {
    TakenBatch batch;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (!pair.empty())
            batch.form[FormDecode(pair.substr(0, equals))] =
                equals == std::string::npos ? std::string() : FormDecode(pair.substr(equals + 1));
        start = end + 1;
    }
    batch.bytes = body.size();
    const auto signature = batch.form.find("signature");
    batch.batchSignatureValid =
        signature != batch.form.end() && signature->second == Signature(batch.form, secret);
    const auto events = batch.form.find("events");
    if (events != batch.form.end() && !NestsDeeperThan(events->second, kMaxEventsDepth)) {
        const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(events->second, nullptr, false);
        batch.eventsReadable = parsed.is_array();
        if (batch.eventsReadable)
            for (const auto& event : parsed) {
                std::map<std::string, std::string> fields;
                bool allText = event.is_object();
                if (allText)
                    for (const auto& [key, value] : event.items()) {
                        allText = allText && value.is_string();
                        if (value.is_string())
                            fields[key] = value.get<std::string>();
                    }
                const auto own = fields.find("signature");
                batch.eventSignatureValid.push_back(allText && own != fields.end() &&
                                                    own->second == Signature(fields, secret));
                batch.events.push_back(event);
            }
    }
    if (events != batch.form.end())
        batch.form.erase(events);
    batch.refused = !batch.AllSignaturesValid();
    return batch;
}

// A text member of an event, or `fallback` where the event is no object or
// the member is missing or no text (a refused batch may hold anything).
inline std::string EventText(const nlohmann::ordered_json& event, const char* name,
                             const std::string& fallback) {
    if (!event.is_object())
        return fallback;
    const auto it = event.find(name);
    return it != event.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The lines the collector program prints for a batch: one for the batch, one
// per event (its name and signature), and one for the repeats among them.
inline std::string DescribeBatch(const TakenBatch& batch) {
    static const char* const kReplies[] = {"delivered", "500", "auth failed", "malformed"};
    std::string text = "batch: " + std::to_string(batch.events.size()) + " events, signatures " +
                       (batch.AllSignaturesValid() ? "valid" : "INVALID") + ", " +
                       (batch.held      ? "held"
                        : batch.refused ? "refused"
                                        : kReplies[int(batch.reply)]) +
                       "\n";
    for (const auto& event : batch.events)
        text += "  " + EventText(event, "event", "?") + " " + EventText(event, "signature", "-") + "\n";
    if (batch.repeats > 0)
        text += "  (" + std::to_string(batch.repeats) + " of them delivered before)\n";
    return text;
}

class TelvarCollector {
public:
    explicit TelvarCollector(std::string secret, std::string host = "127.0.0.1", int port = 0)
        : _secret(std::move(secret)) {
        _server.set_keep_alive_max_count(1);
        _server.set_payload_max_length(kMaxBody);
        _server.Post(R"((/api/events)?/logBatchEvent/?)",
                     [this](const httplib::Request&, httplib::Response& response,
                            const httplib::ContentReader& reader) {
                         std::string body;
                         bool tooLarge = false;
                         const bool read = reader([&](const char* data, size_t length) {
                             tooLarge = tooLarge || body.size() + length > kMaxBody;
                             if (!tooLarge)
                                 body.append(data, length);
                             return !tooLarge;
                         });
                         // An announced length over the limit fails the read before any byte.
                         if (tooLarge || !read) {
                             response.status = 413;
                             response.set_content("batch too large", "text/plain");
                             return;
                         }
                         Take(body, response);
                     });
        // The game's connection probe: any GET is answered, so a device pointed
        // here counts as online.
        _server.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("telvar-collector", "text/plain");
        });
        _port = port == 0 ? _server.bind_to_any_port(host) : (_server.bind_to_port(host, port) ? port : -1);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running() && _port > 0)
            std::this_thread::yield();
    }
    ~TelvarCollector() {
        HoldReplies(false);
        _server.stop();
        if (_thread.joinable())
            _thread.join();
    }
    TelvarCollector(const TelvarCollector&) = delete;
    TelvarCollector& operator=(const TelvarCollector&) = delete;

    int port() const { return _port; }
    // The base URL the client is given.
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/api/events/"; }

    // Replies for the next batches, in order; then `fallback`.
    void Script(std::vector<Reply> replies) {
        std::lock_guard lock(_mutex);
        _script.assign(replies.begin(), replies.end());
    }
    void SetFallback(Reply reply) {
        std::lock_guard lock(_mutex);
        _fallback = reply;
    }
    // Runs on the server's thread for every batch taken (the collector program prints them).
    void OnBatch(std::function<void(const TakenBatch&)> handler) {
        std::lock_guard lock(_mutex);
        _onBatch = std::move(handler);
    }

    // While on, every batch is taken and then waits for its reply until
    // HoldReplies(false) (or 20 s): a batch in flight for as long as a test needs.
    void HoldReplies(bool on) {
        {
            std::lock_guard lock(_mutex);
            _holding = on;
            if (!on) {
                _holdAfter = SIZE_MAX;
                _releasing = true;
            }
        }
        _released.notify_all();
        if (!on) {
            // The held handlers see the release before the next hold begins.
            while (heldReplies() > 0)
                std::this_thread::yield();
            std::lock_guard lock(_mutex);
            _releasing = false;
        }
    }
    // Answers the first `count` batches from now on as usual and holds every later one.
    void HoldRepliesAfter(size_t count) {
        std::lock_guard lock(_mutex);
        _holdAfter = _taken + count;
    }
    // Batches held now, taken but not yet answered.
    size_t heldReplies() const {
        std::lock_guard lock(_mutex);
        return _held;
    }

    // The newest batches kept, oldest first.
    std::vector<TakenBatch> batches() const {
        std::lock_guard lock(_mutex);
        return std::vector<TakenBatch>(_batches.begin(), _batches.end());
    }
    // Every batch taken since the start, kept or not.
    size_t batchCount() const {
        std::lock_guard lock(_mutex);
        return _taken;
    }
    // The posted bytes of the batches kept now.
    size_t keptBytes() const {
        std::lock_guard lock(_mutex);
        return _keptBytes;
    }
    // Distinct events delivered since the start, and deliveries of an event seen before.
    size_t distinctDelivered() const {
        std::lock_guard lock(_mutex);
        return _deliveredSignatures.size();
    }
    size_t repeatedDeliveries() const {
        std::lock_guard lock(_mutex);
        return _repeats;
    }
    // The events of the batches answered as delivered, in arrival order.
    std::vector<nlohmann::ordered_json> DeliveredEvents() const {
        std::lock_guard lock(_mutex);
        std::vector<nlohmann::ordered_json> events;
        for (const TakenBatch& batch : _batches)
            if (batch.reply == Reply::Delivered)
                events.insert(events.end(), batch.events.begin(), batch.events.end());
        return events;
    }

    // A batch of the game is 100 events of a few kilobytes at most.
    static constexpr size_t kMaxBody = size_t(16) << 20;
    static constexpr size_t kMaxKeptBatches = 1000;
    static constexpr size_t kMaxKeptBytes = size_t(32) << 20;
    static constexpr size_t kMaxEventsDepth = Collector::kMaxEventsDepth;
    // Signatures remembered to tell repeats (the oldest forgotten beyond).
    static constexpr size_t kMaxRememberedSignatures = 1'000'000;

private:
    void Take(const std::string& body, httplib::Response& response) {
        TakenBatch batch = ReadBatch(body, _secret);
        std::function<void(const TakenBatch&)> handler;
        {
            std::unique_lock lock(_mutex);
            // A refused batch takes no scripted reply: the script is for batches the service reads.
            if (batch.refused) {
                batch.reply = Reply::AuthFailed;
            } else if (!_script.empty()) {
                batch.reply = _script.front();
                _script.pop_front();
            } else {
                batch.reply = _fallback;
            }
            if (batch.reply == Reply::Delivered && !batch.refused)
                for (const auto& event : batch.events)
                    if (!Remember(event.value("signature", std::string())))
                        ++batch.repeats;
            _repeats += batch.repeats;
            ++_taken;
            _keptBytes += batch.bytes;
            _batches.push_back(batch);
            while (_batches.size() > kMaxKeptBatches || (_batches.size() > 1 && _keptBytes > kMaxKeptBytes)) {
                _keptBytes -= _batches.front().bytes;
                _batches.pop_front();
            }
            batch.held = _holding || _taken > _holdAfter;
            handler = _onBatch;
        }
        if (handler)
            handler(batch);
        if (batch.held) {
            std::unique_lock lock(_mutex);
            ++_held;
            _released.wait_for(lock, std::chrono::seconds(20), [this] { return _releasing; });
            --_held;
        }
        if (batch.refused) {
            response.set_content(R"({"authentication": false, "success": false})", "application/json");
            return;
        }
        switch (batch.reply) {
            case Reply::Delivered:
                response.set_content(R"({"authentication": true, "success": true})", "application/json");
                break;
            case Reply::ServerError:
                response.status = 500;
                response.set_content("server error", "text/plain");
                break;
            case Reply::AuthFailed:
                response.set_content(R"({"authentication": false, "success": true})", "application/json");
                break;
            case Reply::Malformed:
                response.set_content("<html>not json", "text/html");
                break;
        }
    }

    // Under _mutex: false when the signature was delivered before.
    bool Remember(const std::string& signature) {
        if (signature.empty() || !_deliveredSignatures.insert(signature).second)
            return signature.empty();
        _signatureOrder.push_back(signature);
        if (_signatureOrder.size() > kMaxRememberedSignatures) {
            _deliveredSignatures.erase(_signatureOrder.front());
            _signatureOrder.pop_front();
        }
        return true;
    }

    std::string _secret;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::deque<Reply> _script;
    Reply _fallback = Reply::Delivered;
    std::deque<TakenBatch> _batches;
    size_t _taken = 0;
    size_t _keptBytes = 0;
    std::set<std::string> _deliveredSignatures;
    std::deque<std::string> _signatureOrder;
    size_t _repeats = 0;
    bool _holding = false;
    bool _releasing = false;
    size_t _holdAfter = SIZE_MAX;
    size_t _held = 0;
    std::condition_variable _released;
    std::function<void(const TakenBatch&)> _onBatch;
};

}  // namespace Collector
