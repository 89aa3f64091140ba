/*
 * Finds the link under a point by testing it against a box around each linked run of the label's
 * layout. A screen point is first converted to the label's own space and then takes the same path.
 */
#include "engine/ui/TextLinks.h"

#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/FontMetrics.h"

namespace Engine {

std::optional<std::string> TextLinks::FindLinkAt(const RichText& text, Vector2 local) {
    const TextLayoutResult& layout = text.layout();
    if (layout.links.empty())
        return std::nullopt;
    const IFontMetrics& metrics = FontMetrics::Current();
    for (const TextLayoutResult::Run& run : layout.runs) {
        // Link numbers count from 1, so 0 is unlinked text and the lookup below subtracts 1.
        if (run.style.link == 0 || run.style.link > layout.links.size())
            continue;
        const float top = run.position.y + metrics.Ascent(text.font(), run.style.size);
        const float bottom = top - metrics.LineHeight(text.font(), run.style.size);
        // Edges count as inside, and where boxes meet the earlier run wins. A link wrapped over
        // two lines has a run, and so a box, on each.
        if (local.x >= run.position.x && local.x <= run.position.x + run.width && local.y <= top &&
            local.y >= bottom)
            return layout.links[run.style.link - 1];
    }
    return std::nullopt;
}

std::optional<std::string> TextLinks::FindLinkAtScreenPoint(const RichText& text, Vector2 screen) {
    const RectTransform* rect = RectTransform::Of(text.node());
    Vector2 local;
    if (rect == nullptr || !rect->ScreenPointToLocalPoint(screen, local))
        return std::nullopt;
    return FindLinkAt(text, local);
}

}  // namespace Engine
