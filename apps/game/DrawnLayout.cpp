/*
 * Turns the UI's draw list back into buttons, story lines and the tutorial finger, with points a
 * script can tap. The three Drawn functions each build a fresh list, so their results describe the
 * moment of the call and share no state; LayoutText runs them one after the other and prints what
 * they return. Geometry stays in world space, y up, through the gathering and the raycast, and
 * ScreenY flips it only as a result is written. The small helpers tie a drawn item to its node's
 * ancestors, since a label or icon is usually a child of the control it belongs to.
 */
#include "apps/game/DrawnLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "apps/game/Terminal.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "ui/GameScreenManager.h"

namespace Game {

namespace {

// The drawn rectangle of an item, in world space (y up).
Engine::Rect Bounds(const Engine::DrawItem& item) {
    float xMin = item.corners[0].x, xMax = xMin, yMin = item.corners[0].y, yMax = yMin;
    for (const Engine::Vector2& corner : item.corners) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    // Only the part inside the clip rectangle counts, so a half-scrolled item gets the middle of
    // what is still visible.
    if (item.clipped) {
        xMin = std::max(xMin, item.clip.xMin());
        yMin = std::max(yMin, item.clip.yMin());
        xMax = std::min(xMax, item.clip.xMax());
        yMax = std::min(yMax, item.clip.yMax());
    }
    // An item wholly outside its clip leaves the maximum below the minimum. With x 10 to 50 and a
    // clip of 100 to 200, xMin is 100 and xMax 50; the clamp makes that width 0, not -50, and
    // DrawnButtons drops such an item by its size.
    return Engine::Rect::MinMax(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

Engine::Rect Union(const Engine::Rect& a, const Engine::Rect& b) {
    return Engine::Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

// Joins the item's text runs, putting a space between two unless the text so far ends with one:
// "Buy" and "x10" give "Buy x10". Empty runs add nothing, not even a space, and the index is also
// held below the size of the list's runs.
std::string TextOf(const Engine::DrawItem& item, const Engine::DrawList& list) {
    std::string text;
    for (uint32_t i = item.firstRun; i < item.firstRun + item.runCount && i < list.runs.size(); ++i) {
        const std::string_view run = list.runs[i].text;
        if (run.empty())
            continue;
        if (!text.empty() && text.back() != ' ')
            text += ' ';
        text.append(run);
    }
    return text;
}

// What a tap presses: a button, or another control that takes clicks itself
// (a promo slot); toggles are switches, not buttons. Null for none.
const Engine::Selectable* PressableOn(const Engine::Node* node) {
    // A Button settles the answer by itself: a disabled one gives null without trying the
    // Selectable test below. Only enabled() is asked here, not IsInteractable(), so a greyed
    // button is still found and can be reported as greyed.
    if (const auto* button = node->GetComponent<Engine::Button>())
        return button->enabled() ? button : nullptr;
    const auto* selectable = node->GetComponent<Engine::Selectable>();
    if (selectable == nullptr || !selectable->enabled() || node->GetComponent<Engine::Toggle>() != nullptr ||
        dynamic_cast<const Engine::IPointerClickHandler*>(selectable) == nullptr)
        return nullptr;
    return selectable;
}

// The first button at or above the node.
const Engine::Node* ButtonOf(const Engine::Node* node) {
    // The nearest pressable ancestor wins, so a button nested in another keeps its own label. A
    // disabled button is passed over and the climb goes on to its parents.
    for (const Engine::Node* at = node; at != nullptr; at = at->parent())
        if (PressableOn(at) != nullptr)
            return at;
    return nullptr;
}

// The root counts as under itself; a null node is under nothing.
bool Under(const Engine::Node* node, const Engine::Node* root) {
    for (const Engine::Node* at = node; at != nullptr; at = at->parent())
        if (at == root)
            return true;
    return false;
}

float ScreenY(float worldY) {
    return float(Engine::Letterbox::kLogicalHeight) - worldY;
}

// Whole points: what a script writes back as a tap.
std::string Point(float value) {
    return std::to_string(long(std::lround(value)));
}

}  // namespace

// Works in three steps: gather buttons from the drawn items, add pressable nodes that drew nothing
// themselves, then keep those whose middle a raycast really reaches.
std::vector<DrawnButton> DrawnButtons() {
    Engine::DrawList list;
    list.Build();
    struct Seen {
        size_t order = 0;
        Engine::Rect own, all;
        bool hasOwn = false;
        std::string label;
    };
    // Keyed by node address, so iterating gives no useful order; the order number kept in Seen is
    // what the final sort relies on.
    std::map<const Engine::Node*, Seen> buttons;
    for (const Engine::DrawItem& item : list.items) {
        const Engine::Node* button = ButtonOf(item.node);
        if (button == nullptr || item.color.a <= 0.01f)
            continue;
        const Engine::Rect bounds = Bounds(item);
        // Written as a negated test so that a NaN size is skipped too, which a plain "<= 0" would
        // let through.
        if (!(bounds.width > 0 && bounds.height > 0))
            continue;
        auto [at, added] = buttons.try_emplace(button);
        Seen& seen = at->second;
        if (added) {
            // The entry is already inserted, so the size counts it: the first button gets 1, the
            // second 2. The numbers never repeat, so the sort has no ties. The first bounds are
            // assigned, not united with the default rectangle, which would distort the result.
            seen.order = buttons.size();
            seen.all = bounds;
        } else {
            seen.all = Union(seen.all, bounds);
        }
        // Images on the button's own node are measured apart from its children's, so a badge
        // hanging over the edge does not shift the tap point.
        if (item.node == button && item.kind == Engine::DrawItem::Kind::Image) {
            seen.own = seen.hasOwn ? Union(seen.own, bounds) : bounds;
            seen.hasOwn = true;
        }
        if (item.kind == Engine::DrawItem::Kind::Text) {
            const std::string text = TextOf(item, list);
            if (!text.empty())
                seen.label += (seen.label.empty() ? "" : " ") + text;
        }
    }
    // A button may draw nothing itself (a clear tap area over a ring the
    // panel draws): it counts where something is drawn under its middle.
    std::vector<Engine::Rect> drawnRects;
    drawnRects.reserve(list.items.size());
    for (const Engine::DrawItem& item : list.items)
        if (item.color.a > 0.01f)
            drawnRects.push_back(Bounds(item));
    const auto drawnAt = [&drawnRects](Engine::Vector2 point) {
        return std::any_of(drawnRects.begin(), drawnRects.end(), [point](const Engine::Rect& r) {
            return point.x >= r.xMin() && point.x <= r.xMax() && point.y >= r.yMin() && point.y <= r.yMax();
        });
    };
    // Depth-first walk with its own stack. An inactive node is dropped with its whole subtree, and
    // children are pushed last to first so that the first child is visited first.
    if (const Engine::Runtime* runtime = Engine::Runtime::current()) {
        std::vector<const Engine::Node*> stack;
        for (const auto& root : runtime->roots())
            stack.push_back(root.get());
        while (!stack.empty()) {
            const Engine::Node* node = stack.back();
            stack.pop_back();
            if (node == nullptr || !node->activeSelf())
                continue;
            if (PressableOn(node) != nullptr && buttons.find(node) == buttons.end())
                if (const Engine::RectTransform* rect = Engine::RectTransform::Of(node)) {
                    const Engine::Rect bounds = rect->WorldBounds();
                    if (bounds.width > 0 && bounds.height > 0 && drawnAt(bounds.center())) {
                        Seen& seen = buttons[node];
                        // Continues the same count, so these buttons sort after those found in the
                        // draw list.
                        seen.order = buttons.size();
                        seen.all = bounds;
                    }
                }
            for (size_t i = node->childCount(); i-- > 0;)
                stack.push_back(node->GetChild(i));
        }
    }
    std::vector<std::pair<size_t, DrawnButton>> found;
    for (const auto& [node, seen] : buttons) {
        const Engine::Rect rect = seen.hasOwn ? seen.own : seen.all;
        const Engine::Vector2 middle = rect.center();
        // Only what a tap at its middle reaches: nothing drawn above takes it.
        Engine::RaycastHit hit;
        // The raycast takes the world-space middle; passing the flipped y would test a different
        // point.
        if (!Engine::EventSystem::Raycast(middle, hit) || hit.node == nullptr)
            continue;
        // The hit may be a child such as the label, so the node that handles the click for it is
        // compared, not the hit itself.
        if (Engine::EventSystem::GetEventHandler<Engine::IPointerClickHandler>(hit.node) != node)
            continue;
        const Engine::Selectable* button = PressableOn(node);
        DrawnButton drawn;
        drawn.x = middle.x;
        drawn.y = ScreenY(middle.y);
        drawn.width = rect.width;
        drawn.height = rect.height;
        drawn.label = seen.label;
        drawn.greyed = button == nullptr || !button->IsInteractable();
        drawn.node = node;
        found.emplace_back(seen.order, std::move(drawn));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawnButton> out;
    out.reserve(found.size());
    for (auto& [order, drawn] : found)
        out.push_back(std::move(drawn));
    return out;
}

// An active finger is not enough: the result stays empty until an image on the finger's node or a
// text under it is found in the list.
std::optional<DrawnFinger> DrawnTutorialFinger() {
    const Engine::Node* finger = PlotPointDialog::floatingFinger();
    if (finger == nullptr || !finger->activeInHierarchy())
        return std::nullopt;
    Engine::DrawList list;
    list.Build();
    std::optional<DrawnFinger> drawn;
    for (const Engine::DrawItem& item : list.items) {
        if (!Under(item.node, finger))
            continue;
        // Child images do not move the point. If the node itself has several images, the last one
        // drawn sets it.
        if (item.node == finger && item.kind == Engine::DrawItem::Kind::Image) {
            const Engine::Vector2 middle = Bounds(item).center();
            if (!drawn)
                drawn = DrawnFinger{};
            drawn->x = middle.x;
            drawn->y = ScreenY(middle.y);
        } else if (item.kind == Engine::DrawItem::Kind::Text) {
            if (!drawn)
                drawn = DrawnFinger{};
            const std::string text = TextOf(item, list);
            drawn->says += (drawn->says.empty() || text.empty() ? "" : " ") + text;
        }
    }
    return drawn;
}

// The waiting scenes are gathered first, so with none of them the draw list is not built at all.
// Text outside those scenes is left out.
std::vector<DrawnLine> DrawnStoryLines() {
    std::vector<const Engine::Node*> waiting;
    if (const GameScreenManager* screens = GameScreenManager::instance())
        for (const DialogBase* dialog : screens->openDialogs())
            if (const auto* scene = dynamic_cast<const PlotPointDialog*>(dialog);
                scene != nullptr && scene->tapAreaTakesTaps())
                waiting.push_back(scene->node());
    std::vector<DrawnLine> lines;
    if (waiting.empty())
        return lines;
    Engine::DrawList list;
    list.Build();
    for (const Engine::DrawItem& item : list.items) {
        if (item.kind != Engine::DrawItem::Kind::Text || item.color.a <= 0.01f)
            continue;
        if (std::none_of(waiting.begin(), waiting.end(),
                         [&item](const Engine::Node* scene) { return Under(item.node, scene); }))
            continue;
        const std::string text = TextOf(item, list);
        if (text.empty())
            continue;
        const Engine::Vector2 middle = Bounds(item).center();
        lines.push_back({middle.x, ScreenY(middle.y), text});
    }
    return lines;
}

std::string LayoutText() {
    std::string out;
    for (const DrawnLine& line : DrawnStoryLines())
        out += "[Layout] line " + Point(line.x) + " " + Point(line.y) + " " + Printable(line.text) + "\n";
    for (const DrawnButton& button : DrawnButtons())
        out += "[Layout] button " + Point(button.x) + " " + Point(button.y) + " " + Point(button.width) +
               "x" + Point(button.height) + " " +
               Printable(button.label.empty() ? "(picture)" : button.label) +
               (button.greyed ? " (greyed)" : "") + "\n";
    if (const std::optional<DrawnFinger> finger = DrawnTutorialFinger())
        out += "[Layout] finger " + Point(finger->x) + " " + Point(finger->y) + " " +
               Printable(finger->says) + "\n";
    // Written even when nothing was found, so a reader can tell an empty layout from one still
    // being printed.
    out += "[Layout] end\n";
    return out;
}

}  // namespace Game
