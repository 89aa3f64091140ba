/*
 * Fits a picture's width to its text: a text 80 wide with a margin of 12 gives 92.
 */
#include "core/ui/StringPillHorizontalExpander.h"

void StringPillHorizontalExpander::Expand() {
    if (!_pillText || !_pillImageLayoutRect)
        return;
    const Engine::Vector2 size = _pillImageLayoutRect->sizeDelta();
    const float width = _pillText->textBounds().width + _pillImageAdditionalWidth;
    if (width != size.x)
        _pillImageLayoutRect->SetSizeDelta({width, size.y});
}
