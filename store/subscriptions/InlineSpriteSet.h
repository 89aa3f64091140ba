#pragma once
// InlineSpriteSet: the icons a subscription text may show inline, set on the
// text's node in the blueprint. A text names an icon with the tag
// <sprite name="ZoltCoins"> (or <sprite name=Timer>); the set says which
// names it holds and what each is drawn as in our text renderer (a short
// coloured word; "" draws nothing). A tag whose name the set does not hold is
// dropped when drawn, so a raw tag never reaches the screen.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "engine/Documents.h"

namespace Moorfield::Subscriptions::Scripts::Utilities {

class InlineSpriteSet : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    // The set's name, for the logs.
    std::string setName;
    // The icons held, and what each is drawn as (paired by index; a missing drawing is "").
    std::vector<std::string> spriteNames;
    std::vector<std::string> spriteTexts;

    bool HasSprite(const std::string& name) const;
    // The text with every sprite tag replaced by the drawing of its icon.
    std::string Draw(const std::string& text) const;
    const std::string& displayName() const { return setName; }

    static void RegisterType();
};

}  // namespace Moorfield::Subscriptions::Scripts::Utilities
