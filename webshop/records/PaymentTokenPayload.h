#pragma once
// The body of the web shop's payment-token request: the sandbox flag and the
// pay station's settings (where it returns to, when it redirects, its close
// buttons). ToJson writes every field, in this order and nesting:
//
//   {"sandbox", "settings": {"return_url", "redirect_policy": {"redirect_conditions",
//    "delay", "status_for_manual_redirection", "redirect_button_caption"},
//    "ui": {"desktop": {"header": {"close_button"}}, "mobile": {"header": {"close_button"}}}}}
//
// An unset header is written as {"close_button": true}, its default.
//
// Threading: value types; any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"

namespace Moorfield::Services::ExternalPayment::Extensions {

struct HeaderPayload {
    bool close_button = true;
    Engine::Json ToJson() const { return Engine::Json::object({{"close_button", close_button}}); }
};

struct DeviceUIPayload {
    std::optional<HeaderPayload> header;
    DeviceUIPayload() = default;
    explicit DeviceUIPayload(bool closeButton) : header(HeaderPayload{closeButton}) {}
    Engine::Json ToJson() const {
        return Engine::Json::object({{"header", header.value_or(HeaderPayload{}).ToJson()}});
    }
};

struct UIPayload {
    DeviceUIPayload desktop;
    DeviceUIPayload mobile;
    Engine::Json ToJson() const {
        Engine::Json out = Engine::Json::object();
        out["desktop"] = desktop.ToJson();
        out["mobile"] = mobile.ToJson();
        return out;
    }
};

struct RedirectPolicyPayload {
    static constexpr const char* REDIRECT_POLICY_NONE = "none";
    static constexpr const char* REDIRECT_POLICY_SUCCESSFUL = "successful";
    static constexpr const char* REDIRECT_POLICY_SUCCESSFUL_OR_CANCEL = "successful_or_canceled";
    static constexpr const char* REDIRECT_POLICY_ANY = "any";
    static constexpr const char* REDIRECT_POLICY_MANUAL_VC = "vc";

    std::string redirect_conditions = REDIRECT_POLICY_ANY;
    int32_t delay = 5;
    std::string status_for_manual_redirection = REDIRECT_POLICY_ANY;
    std::string redirect_button_caption = "Back to the Game!";

    RedirectPolicyPayload() = default;
    RedirectPolicyPayload(std::string conditions, int32_t delaySeconds, std::string manualStatus,
                          std::string buttonCaption)
        : redirect_conditions(std::move(conditions)),
          delay(delaySeconds),
          status_for_manual_redirection(std::move(manualStatus)),
          redirect_button_caption(std::move(buttonCaption)) {}
    Engine::Json ToJson() const {
        Engine::Json out = Engine::Json::object();
        out["redirect_conditions"] = redirect_conditions;
        out["delay"] = delay;
        out["status_for_manual_redirection"] = status_for_manual_redirection;
        out["redirect_button_caption"] = redirect_button_caption;
        return out;
    }
};

struct SettingsPayload {
    std::string return_url;
    RedirectPolicyPayload redirect_policy;
    UIPayload ui;
    Engine::Json ToJson() const {
        Engine::Json out = Engine::Json::object();
        out["return_url"] = return_url;
        out["redirect_policy"] = redirect_policy.ToJson();
        out["ui"] = ui.ToJson();
        return out;
    }
};

struct PaymentTokenPayload {
    bool sandbox = false;
    std::optional<SettingsPayload> settings;

    PaymentTokenPayload() = default;
    PaymentTokenPayload(bool sandboxFlag, SettingsPayload settingsPayload)
        : sandbox(sandboxFlag), settings(std::move(settingsPayload)) {}
    Engine::Json ToJson() const {
        Engine::Json out = Engine::Json::object();
        out["sandbox"] = sandbox;
        out["settings"] = settings.value_or(SettingsPayload{}).ToJson();
        return out;
    }
};

}  // namespace Moorfield::Services::ExternalPayment::Extensions
