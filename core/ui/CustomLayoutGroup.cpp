/*
 * Runs a cursor through the active children, placing each one at the cursor and moving it on by
 * the child's scaled size plus the spacing. Enabling hooks up child watching, and the two change
 * callbacks lead to UpdateContents, which guards against re-entry before calling Layout. Layout
 * also records how far the run reaches, and a second loop uses that to shift the children when
 * centring is on.
 */
#include "core/ui/CustomLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Node.h"
#include "engine/SystemExceptions.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"

void CustomLayoutGroup::OnEnable() {
    UiBehaviour::OnEnable();
    WatchChildren(true);
}

void CustomLayoutGroup::OnRectTransformDimensionsChange() {
    if (isActiveAndEnabled())
        UpdateContents();
}

void CustomLayoutGroup::OnTransformChildrenChanged() {
    if (isActiveAndEnabled())
        UpdateContents();
}

void CustomLayoutGroup::UpdateContents() {
    // Placing a child can report back a change of this rectangle.
    if (inPass_ || lockTransforms)
        return;
    inPass_ = true;
    // The destructor clears the flag on every way out, including the exception Layout throws for
    // unsupported centring. Left set, the flag would block all later passes.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inPass_};
    Layout();
}

void CustomLayoutGroup::Layout() {
    // Looked up once and kept, then looked up again if the reference is empty.
    if (!_layoutRect)
        _layoutRect = Engine::RectTransform::Of(node());
    if (!_layoutRect)
        return;
    using Axis = Engine::RectTransform::Axis;
    const Engine::Vector2 group = _layoutRect->size();
    // The cursor is where the next child goes, with y falling as the run moves down. The extent is
    // the farthest distance reached along each axis, kept positive whatever the direction.
    Engine::Vector2 cursor{}, extent{};
    for (Engine::Node* child : node()->children()) {
        Engine::RectTransform* rect = Engine::RectTransform::Of(child);
        if (rect == nullptr || !child->activeInHierarchy() || rect->layoutParts().elements.empty() ||
            Engine::LayoutUtility::IgnoresLayout(*child))
            continue;
        // Sizes come from the layout elements, not from the child's current rectangle, and are
        // unscaled until multiplied by scale below.
        const float w = std::max(Engine::LayoutUtility::GetMinSize(*rect, Axis::Horizontal),
                                 Engine::LayoutUtility::GetPreferredSize(*rect, Axis::Horizontal));
        const float h = std::max(Engine::LayoutUtility::GetMinSize(*rect, Axis::Vertical),
                                 Engine::LayoutUtility::GetPreferredSize(*rect, Axis::Vertical));
        Engine::Vector2 scale{1, 1};
        switch (_contentScaling) {
            case ContentScaling::NoScaling:
                break;
            case ContentScaling::Manual:
                scale = _manualScale;
                break;
            case ContentScaling::FillHeight:
                // A child with no height has nothing to scale (and would scale to infinity).
                scale.y = h > 0 ? group.y / h : 1;
                // When the aspect ratio is kept, the other axis takes the same factor: a child 50
                // high in a group 100 high doubles in width as well.
                scale.x = _maintainChildAspectRatio ? scale.y : 1;
                break;
            case ContentScaling::FillWidth:
                scale.x = w > 0 ? group.x / w : 1;
                scale.y = _maintainChildAspectRatio ? scale.x : 1;
                break;
        }
        // A child that would end exactly on the group's edge wraps too. With a group 100 wide,
        // children 40 wide and spacing 10, the second ends at 90 and stays, while the third would
        // run from 100 to 140 and starts a new row at x 0.
        if (_contentWrapping == ContentWrapping::Wrap && _contentLayout == ContentLayout::LeftToRight &&
            group.x <= cursor.x + w * scale.x) {
            // The drop is the scaled height of the child that wraps, plus the spacing.
            cursor.y = cursor.y - h * scale.y - _spacing;
            cursor.x = 0;
        }
        rect->SetAnchoredPosition(cursor);
        // The child is resized through its scale and its rectangle keeps its size, which is why
        // the cursor has to advance by w or h times the scale.
        Engine::GetTransform(child)->localScale = {scale.x, scale.y, 1};
        float end = 0;
        switch (_contentLayout) {
            case ContentLayout::LeftToRight:
            case ContentLayout::RightToLeft:
                end = _contentLayout == ContentLayout::LeftToRight ? cursor.x + w * scale.x
                                                                   : cursor.x - w * scale.x;
                // The end is kept apart from the cursor so that the spacing after the last child
                // does not count towards the extent. Two children 40 wide with spacing 10 reach
                // 90, not 100.
                cursor.x = _contentLayout == ContentLayout::LeftToRight ? end + _spacing : end - _spacing;
                extent = {std::max(extent.x, std::fabs(end)), std::max(extent.y, std::fabs(cursor.y))};
                break;
            case ContentLayout::TopToBottom:
            case ContentLayout::BottomToTop:
                // Columns run downwards into negative y, so TopToBottom subtracts and BottomToTop
                // adds.
                end = _contentLayout == ContentLayout::TopToBottom ? cursor.y - h * scale.y
                                                                   : cursor.y + h * scale.y;
                cursor.y = _contentLayout == ContentLayout::TopToBottom ? end - _spacing : end + _spacing;
                extent = {std::max(extent.x, std::fabs(cursor.x)), std::max(extent.y, std::fabs(end))};
                break;
        }
    }
    if (_contentCentering == ContentCentering::None)
        return;
    Engine::Vector2 move{};
    if (_contentCentering == ContentCentering::Center && _contentLayout == ContentLayout::TopToBottom) {
        // A column that fills or overflows the group has no free space and stays at its starting
        // position. Otherwise it moves down by half the rest, hence the minus sign.
        const float free = group.y - extent.y;
        if (free > 0)
            move = {0, -free / 2};
    } else if (_contentCentering == ContentCentering::Center &&
               _contentLayout == ContentLayout::LeftToRight) {
        // The same for a row, moved right: a group 100 wide with a run reaching 90 shifts by 5.
        const float free = group.x - extent.x;
        if (free > 0)
            move = {free / 2, 0};
    } else {
        // Justify ends up here for every layout, as does Center for RightToLeft and BottomToTop.
        // The children already have their uncentred positions and scales by then.
        throw Engine::NotImplementedException("CustomLayoutGroup does not centre a run of layout " +
                                              std::to_string(int32_t(_contentLayout)) + " with centring " +
                                              std::to_string(int32_t(_contentCentering)));
    }
    if (move.x == 0 && move.y == 0)
        return;
    for (Engine::Node* child : node()->children())
        if (Engine::RectTransform* rect = Engine::RectTransform::Of(child))
            rect->SetAnchoredPosition(rect->anchoredPosition() + move);
}
