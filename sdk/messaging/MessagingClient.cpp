/*
 * Supplies a push token and turns server replies into message events. The token is sought in
 * memory, then in the file, then made from random bytes, and a rotation replaces it in both places
 * before listeners hear of it. Replies go through ParsePushMessages, which drops a misfit message
 * whole and carries on with the next. Failures to save the token are logged and leave it usable
 * for the running program.
 */
#include "sdk/messaging/MessagingClient.h"

#include <openssl/rand.h>

#include <filesystem>
#include <utility>

#include "engine/Files.h"
#include "engine/Log.h"

namespace Sdk::Messaging {

namespace {

constexpr const char* kTag = "#FCM# ";

bool TokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
}

// Accepts every character NewToken writes, the colon of its prefix included, so a token it saved
// passes when read back.
bool ValidToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenBytes)
        return false;
    for (const char c : token)
        if (!TokenCharacter(c))
            return false;
    return true;
}

std::string NewToken() {
    unsigned char bytes[32];
    // Failure gives an empty string, which callers take as no token. Success gives 8 prefix
    // characters and two hex digits for each of 32 bytes, 72 in all, within kMaxTokenBytes.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string token = "desktop:";
    for (const unsigned char byte : bytes) {
        token += hex[byte >> 4];
        token += hex[byte & 0xF];
    }
    return token;
}

}  // namespace

std::vector<RemoteMessage> ParsePushMessages(const Engine::Json& value, std::vector<std::string>* errors) {
    std::vector<RemoteMessage> messages;
    auto note = [errors](std::string line) {
        if (errors)
            errors->push_back(std::move(line));
    };
    if (!value.is_array()) {
        note("the push messages are not a list");
        return messages;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        // Counts accepted messages, not entries: ones refused earlier do not use up the limit.
        // After 16 are accepted, a further entry of whatever shape adds the note and ends the
        // reading.
        if (messages.size() == kMaxMessagesPerReply) {
            note("more than " + std::to_string(kMaxMessagesPerReply) +
                 " push messages: the rest are dropped");
            break;
        }
        const Engine::Json& entry = value[i];
        const std::string where = "push message " + std::to_string(i);
        if (!entry.is_object()) {
            note(where + " is not an object");
            continue;
        }
        RemoteMessage message;
        // A message whose id is missing or not a text is still kept, with an empty id.
        message.messageId = Engine::JsonString(entry, "messageId").value_or("");
        if (message.messageId.size() > kMaxKeyBytes) {
            note(where + ": the message id is longer than " + std::to_string(kMaxKeyBytes) + " bytes");
            continue;
        }
        const Engine::Json* data = Engine::JsonObject(entry, "data");
        if (data == nullptr) {
            note(where + " has no data map");
            continue;
        }
        if (data->size() > kMaxDataEntries) {
            note(where + " has more than " + std::to_string(kMaxDataEntries) + " data entries");
            continue;
        }
        bool fits = true;
        // The first bad entry ends this loop and discards the whole message, so a handler does not
        // receive a partly filled data map.
        for (auto it = data->begin(); it != data->end() && fits; ++it) {
            const std::optional<std::string> text = Engine::JsonString(&it.value());
            if (it.key().empty() || it.key().size() > kMaxKeyBytes || !text ||
                text->size() > kMaxValueBytes) {
                note(where + ": the data entry \"" + it.key().substr(0, kMaxKeyBytes) +
                     "\" is not a text within the bounds");
                fits = false;
            } else {
                message.data[it.key()] = *text;
            }
        }
        if (fits)
            messages.push_back(std::move(message));
    }
    return messages;
}

LocalMessaging::LocalMessaging(std::string folder)
    : _path(folder.empty() ? std::string(FILE_NAME) : folder + "/" + FILE_NAME) {}

std::string LocalMessaging::Token() {
    if (!_token.empty())
        return _token;
    try {
        // A token file is ours but read as outside bytes: bounded, a valid token or a new one.
        std::error_code sizeError;
        // The size is checked first so that an oversized file is not loaded. With the error_code
        // form a missing file sets an error instead of throwing, and control falls through to
        // making a token.
        const auto size = std::filesystem::file_size(_path, sizeError);
        if (!sizeError && size <= kMaxTokenBytes)
            if (const std::optional<std::string> kept = Engine::Files::ReadAll(_path);
                kept && ValidToken(*kept)) {
                _token = *kept;
                return _token;
            }
        // Assigned before the write: if the write throws, this run still returns the same token
        // from memory.
        _token = NewToken();
        if (!_token.empty())
            Engine::Files::WriteAtomic(_path, _token, true);
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Error, std::string(kTag) + "could not keep the push token: " + e.what());
    }
    return _token;
}

void LocalMessaging::GetTokenAsync(TokenDone done) {
    if (!done)
        return;
    // The scripted error is taken out before the callback runs, so it fails one request and a new
    // request made inside the callback goes ahead normally. A request without a callback has
    // returned above and leaves the error waiting.
    if (std::optional<std::string> error = std::exchange(_nextError, std::nullopt)) {
        done(std::nullopt, std::move(error));
        return;
    }
    const std::string token = Token();
    if (token.empty())
        done(std::nullopt, std::string("no random bytes for a token"));
    else
        done(token, std::nullopt);
}

// All parse errors are logged before the first event is raised, and the messages that passed are
// still delivered, in the order of the list.
void LocalMessaging::DeliverFromServer(const Engine::Json& value) {
    std::vector<std::string> errors;
    const std::vector<RemoteMessage> messages = ParsePushMessages(value, &errors);
    for (const std::string& error : errors)
        Engine::Log(Engine::LogType::Error, std::string(kTag) + error);
    for (const RemoteMessage& message : messages) {
        Engine::Log(Engine::LogType::Log, std::string(kTag) + "message received " + message.messageId);
        onMessageReceived(message);
    }
}

void LocalMessaging::RotateToken() {
    _token = NewToken();
    if (_token.empty())
        return;
    try {
        Engine::Files::WriteAtomic(_path, _token, true);
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Error, std::string(kTag) + "could not keep the push token: " + e.what());
    }
    // Raised after the member is set, so a handler that asks for the token gets this one, and
    // raised even when the file could not be written.
    onTokenReceived(_token);
}

}  // namespace Sdk::Messaging
