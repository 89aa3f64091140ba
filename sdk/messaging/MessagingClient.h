#pragma once
// The push-messaging SDK as the game uses it: the device's push token (asked
// for, and an event when it changes) and the message-received event with the
// message's data map. LocalMessaging is the stand-in of this desktop, whose
// messages come from our server (the reply key "pushMessages").
//
// Threading: main thread; the events are raised there.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Json.h"

namespace Sdk::Messaging {

struct RemoteMessage {
    std::string messageId;
    // The message's data map (the game reads "url").
    std::map<std::string, std::string> data;
};

// Bounds of a message from outside.
inline constexpr size_t kMaxMessagesPerReply = 16;
inline constexpr size_t kMaxDataEntries = 32;
inline constexpr size_t kMaxKeyBytes = 64;
inline constexpr size_t kMaxValueBytes = 2048;
inline constexpr size_t kMaxTokenBytes = 256;

// Reads our server's "pushMessages" value: a list of {"messageId", "data":
// {text: text}}. A message that does not fit the bounds or the shape is left
// out and said in *errors (one line each); more than kMaxMessagesPerReply are
// cut. Never throws.
std::vector<RemoteMessage> ParsePushMessages(const Engine::Json& value,
                                             std::vector<std::string>* errors = nullptr);

class MessagingClient {
public:
    // The token, or the error text of a failed request.
    using TokenDone = std::function<void(std::optional<std::string> token, std::optional<std::string> error)>;

    virtual ~MessagingClient() = default;
    virtual void GetTokenAsync(TokenDone done) = 0;

    Engine::Event<const std::string&> onTokenReceived;
    Engine::Event<const RemoteMessage&> onMessageReceived;
};

// The desktop's stand-in: a token made once per data folder and kept there
// ("pushToken"), messages handed in by the game's reply handler.
class LocalMessaging final : public MessagingClient {
public:
    explicit LocalMessaging(std::string folder);

    static constexpr const char* FILE_NAME = "pushToken";

    void GetTokenAsync(TokenDone done) override;
    // Raises onMessageReceived for each message our server sent (logged).
    void DeliverFromServer(const Engine::Json& value);
    void Deliver(const RemoteMessage& message) { onMessageReceived(message); }
    // A new token (the service rotated it): kept and raised.
    void RotateToken();

    // The next token request fails (tests, the console).
    void FailNextTokenRequest(std::string error) { _nextError = std::move(error); }

private:
    std::string Token();

    std::string _path;
    std::string _token;
    std::optional<std::string> _nextError;
};

}  // namespace Sdk::Messaging
