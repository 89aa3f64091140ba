/*
 * Turns the configured link schemes into a comparable form and checks links against them.
 * AcceptsScheme relies on Schemes and DeeplinkParserUtility::SchemeOf both giving lower case
 * without a colon.
 */
#include "platform/records/DeeplinkConfigurationData.h"

#include <algorithm>
#include <cctype>

#include "platform/records/DeeplinkURLData.h"

namespace Features::Deeplink {

std::vector<std::string> DeeplinkConfigurationData::Schemes() const {
    std::vector<std::string> schemes;
    for (const DeeplinkSchemeData& entry : deeplinkHost) {
        std::string scheme = entry.scheme;
        for (const char* tail : {"://", ":"})
            if (scheme.size() >= std::char_traits<char>::length(tail) &&
                scheme.compare(scheme.size() - std::char_traits<char>::length(tail), std::string::npos,
                               tail) == 0) {
                scheme.resize(scheme.size() - std::char_traits<char>::length(tail));
                break;
            }
        // The cast matters because tolower is undefined for negative char values.
        for (char& c : scheme)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // An entry of only "://" ends up empty and is left out.
        if (!scheme.empty())
            schemes.push_back(std::move(scheme));
    }
    return schemes;
}

bool DeeplinkConfigurationData::AcceptsScheme(const std::string& url) const {
    const std::string scheme = DeeplinkParserUtility::SchemeOf(url);
    if (scheme.empty())
        return false;
    const std::vector<std::string> schemes = Schemes();
    // Whole schemes are compared, so "mygame2:" does not pass for "mygame".
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

void RegisterDeeplinkTypes() {
    // The static's initialiser runs once, which makes repeated calls harmless.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        // The entry type is registered ahead of the asset whose list holds it.
        Fields::Register<DeeplinkSchemeData>("DeeplinkSchemeData",
                                             {Fields::Field("name", &DeeplinkSchemeData::name),
                                              Fields::Field("scheme", &DeeplinkSchemeData::scheme),
                                              Fields::Field("category", &DeeplinkSchemeData::category)});
        Fields::Register<DeeplinkConfigurationData, Engine::Asset>(
            "DeeplinkConfigurationData",
            {Fields::Field("deeplinkHost", &DeeplinkConfigurationData::deeplinkHost)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Deeplink
