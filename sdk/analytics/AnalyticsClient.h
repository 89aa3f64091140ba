#pragma once
// The platform analytics SDK as the game calls it: events with typed
// parameters (or one text parameter), the user id, user properties and the
// data-collection switch; and LocalAnalytics, the stand-in that keeps every
// call in order for the game's tests and its log.
//
// Threading: main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Sdk::Analytics {

// The name the SDK gives its standard screen-view event.
inline constexpr const char* kScreenViewEvent = "screen_view";

struct Parameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
    bool operator==(const Parameter&) const = default;
};

struct LoggedEvent {
    std::string name;
    std::vector<Parameter> parameters;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    static AnalyticsClient* DefaultInstance();
    static void SetDefaultInstance(AnalyticsClient* client);

    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

class LocalAnalytics final : public AnalyticsClient {
public:
    const std::vector<LoggedEvent>& events() const { return events_; }
    const std::vector<std::string>& userIds() const { return userIds_; }
    const std::vector<std::pair<std::string, std::string>>& userProperties() const { return properties_; }
    std::optional<bool> collectionEnabled() const { return collection_; }

    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
        events_.push_back({name, parameters});
    }
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& value) override {
        events_.push_back({name, {Parameter{parameterName, value}}});
    }
    void SetUserId(const std::string& id) override { userIds_.push_back(id); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties_.emplace_back(name, value);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }

private:
    std::vector<LoggedEvent> events_;
    std::vector<std::string> userIds_;
    std::vector<std::pair<std::string, std::string>> properties_;
    std::optional<bool> collection_;
};

}  // namespace Sdk::Analytics
