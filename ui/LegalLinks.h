#pragma once
// LegalLinks: the game's legal pages (terms of service and privacy policy) on
// its own web site. The boot's terms dialog and the settings open the same
// pages from this one root, so the two can never point at different terms.
//
// Threading: any thread (constants).

#include <string>

namespace LegalLinks {

inline constexpr const char* kSiteRoot = "https://www.moorfieldgame.com";
inline constexpr const char* kTermsPath = "/terms-conditions/";
inline constexpr const char* kPrivacyPath = "/privacy-policy/";

inline std::string TermsUrl() {
    return std::string(kSiteRoot) + kTermsPath;
}
inline std::string PrivacyPolicyUrl() {
    return std::string(kSiteRoot) + kPrivacyPath;
}

}  // namespace LegalLinks
