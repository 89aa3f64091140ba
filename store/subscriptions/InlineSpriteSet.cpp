#include "store/subscriptions/InlineSpriteSet.h"

#include <algorithm>
#include <string_view>

#include "engine/Fields.h"

namespace Moorfield::Subscriptions::Scripts::Utilities {

namespace {
constexpr std::string_view kSpriteTagOpen = "<sprite name=";
}  // namespace

bool InlineSpriteSet::HasSprite(const std::string& name) const {
    return std::find(spriteNames.begin(), spriteNames.end(), name) != spriteNames.end();
}

std::string InlineSpriteSet::Draw(const std::string& text) const {
    std::string drawn;
    drawn.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t tag = text.find(kSpriteTagOpen, at);
        const size_t close = tag == std::string::npos ? std::string::npos : text.find('>', tag);
        if (close == std::string::npos) {
            drawn.append(text, at, std::string::npos);
            break;
        }
        drawn.append(text, at, tag - at);
        std::string name = text.substr(tag + kSpriteTagOpen.size(), close - tag - kSpriteTagOpen.size());
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        const auto found = std::find(spriteNames.begin(), spriteNames.end(), name);
        const size_t index = size_t(found - spriteNames.begin());
        if (found != spriteNames.end() && index < spriteTexts.size())
            drawn += spriteTexts[index];
        at = close + 1;
    }
    return drawn;
}

void InlineSpriteSet::RegisterType() {
    using F = Engine::Fields;
    using D = InlineSpriteSet;
    F::Register<D, Engine::SerializableComponent>(
        "InlineSpriteSet", {F::Field("setName", &D::setName), F::Field("spriteNames", &D::spriteNames),
                            F::Field("spriteTexts", &D::spriteTexts)});
}

}  // namespace Moorfield::Subscriptions::Scripts::Utilities
