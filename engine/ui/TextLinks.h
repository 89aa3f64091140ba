#pragma once
// Engine::TextLinks: which <link="id"> stretch of a rich-text label lies under
// a point, for components that open what the player taps in a text.
//
// A stretch is hit inside its run's box: from the run's pen start across its
// width, and from a line height above the baseline's descent to the ascent
// above the baseline.
//
// Threading: main thread only.

#include <optional>
#include <string>

#include "engine/Math.h"

namespace Engine {

class RichText;

class TextLinks {
public:
    // The id of the link at a point of the label's rectangle space; none when
    // no link lies there.
    static std::optional<std::string> FindLinkAt(const RichText& text, Vector2 local);
    // The same for a screen point (UI world space is screen pixels).
    static std::optional<std::string> FindLinkAtScreenPoint(const RichText& text, Vector2 screen);
};

}  // namespace Engine
