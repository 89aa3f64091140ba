#pragma once
// ABTestingService: the one door to the remote A/B values that the
// customer-engagement SDK keeps per player (named resources, each a map of
// attribute names to texts). Every read carries the value the game uses
// without a remote value, and that default comes back whenever the SDK is
// absent, not started or has nothing to say. The game does not start the SDK,
// so in practice the callers' defaults are the values it runs with.
//
// Threading: main thread only.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/Math.h"

namespace Moorfield::Services {

// The SDK's store of the player's resources.
class IABResourceManager {
public:
    virtual ~IABResourceManager() = default;
    // The attribute's stored text, or none when the resource or attribute is unknown.
    virtual std::optional<std::string> GetAttributeText(const std::string& resourceId,
                                                        const std::string& attributeName) const = 0;
};

// What the game can see of the SDK: whether it started, and its resources.
struct ABTestingSdk {
    bool initialised = false;
    const IABResourceManager* resourceManager = nullptr;
};

// The SDK's configuration record, handed to ISwrveFeature.
struct SwrveConfig {};

class ISwrveFeature {
public:
    virtual ~ISwrveFeature() = default;
    virtual void UpdateSwrveConfig(const SwrveConfig& config) = 0;
};

class ABTestingService : public ServiceBase, public IResettable, public ISwrveFeature {
public:
    ABTestingService();
    ~ABTestingService() override;

    // The SDK object, or null when there is none (the default: it is never started).
    static std::function<const ABTestingSdk*()> sdkProvider;

    static ABTestingService* instance();

    void Initialize() override;
    void Reset() override;
    void UpdateSwrveConfig(const SwrveConfig&) override {}

    // The remote value of the attribute converted to T, or the default. A text
    // that does not convert gives the default.
    template <class T>
    static T GetValue(const std::string& resourceId, const std::string& attributeName, T defaultValue) {
        auto text = RemoteText(resourceId, attributeName);
        if (!text)
            return defaultValue;
        if constexpr (std::is_same_v<T, std::string>) {
            return *text;
        } else {
            T value{};
            return Convert(*text, value) ? value : defaultValue;
        }
    }
    static std::string GetValue(const std::string& resourceId, const std::string& attributeName,
                                const char* defaultValue) {
        return GetValue<std::string>(resourceId, attributeName, defaultValue ? defaultValue : "");
    }
    // The remote colour, or the default written as "#RRGGBBAA" and read back
    // (so rounded to steps of 1/255); the default unrounded when the remote
    // text is no colour.
    static Engine::Color GetColourValue(const std::string& resourceId, const std::string& attributeName,
                                        Engine::Color defaultColour);

    // "#" and the colour as RRGGBBAA, upper-case hex.
    static std::string ToHtmlStringRGBA(const Engine::Color& colour);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name.
    static std::optional<Engine::Color> ParseHtmlColour(const std::string& text);

private:
    static std::optional<std::string> RemoteText(const std::string& resourceId,
                                                 const std::string& attributeName);
    static bool Convert(const std::string& text, bool& out);
    static bool Convert(const std::string& text, double& out);
    static bool Convert(const std::string& text, int& out);
    static bool Convert(const std::string& text, float& out);
};

}  // namespace Moorfield::Services
