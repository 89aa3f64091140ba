/*
 * Reads a test's name and group from a setting's JSON and checks how the group is spelt. The two
 * steps are independent, so FromSetting also returns groups that IsValidGroup refuses.
 */
#include "assets/AbTestSettings.h"

namespace Services::RemoteConfig {

std::optional<AbTestSettings> AbTestSettings::FromSetting(const Engine::Json& setting) {
    if (!setting.is_object())
        return std::nullopt;
    auto it = setting.find("abTestSettings");
    if (it == setting.end() || !it->is_object())
        return std::nullopt;
    AbTestSettings out;
    // The underscored key is read second, so it wins when both hold strings. A missing or
    // non-string member leaves its field empty without failing the read.
    for (auto [field, name] :
         {std::pair{&out._testName, "testName"}, std::pair{&out._testGroup, "testGroup"}})
        for (std::string key : {std::string(name), "_" + std::string(name)}) {
            auto member = it->find(key);
            if (member != it->end() && member->is_string())
                *field = member->get<std::string>();
        }
    return out;
}

bool AbTestSettings::IsValidGroup() const {
    // The whole text: "Control", or "Variant", one white-space character, then capitals A to Z.
    if (_testGroup == "Control")
        return true;
    const std::string prefix = "Variant";
    // The two extra characters are the white space and one capital: "Variant A" has 9 and goes on,
    // "Variant " has 8 and stops here.
    if (_testGroup.size() < prefix.size() + 2 || _testGroup.compare(0, prefix.size(), prefix) != 0)
        return false;
    const char space = _testGroup[prefix.size()];
    if (space != ' ' && space != '\t' && space != '\n' && space != '\r' && space != '\f' && space != '\v')
        return false;
    for (size_t i = prefix.size() + 1; i < _testGroup.size(); ++i)
        if (_testGroup[i] < 'A' || _testGroup[i] > 'Z')
            return false;
    return true;
}

}  // namespace Services::RemoteConfig
