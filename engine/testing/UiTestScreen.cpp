/*
 * Builds a fixed widget tree under a new root canvas: header, scrolling list, badge grid and an
 * animated chest, with only the number of rows and badges left to the caller. The returned struct
 * points at the canvas and the list and carries a running count that each section adds to. Content
 * sizes come mostly from layout groups, while the chest and its glow sit outside them and keep
 * moving through an Animator and two tweens.
 */
#include "engine/testing/UiTestScreen.h"

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"

namespace Engine::Testing {

namespace {

RectTransform* Rect(const std::string& name, Node* parent, Vector2 size) {
    Node* node = Node::Create(name, parent);
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
}

// One state looping a clip of length 1 that scales the node's own x from 1 to 1.2 and starts over.
// The state finds its clip by name, so "pulse" must match in both places. With no default state
// named, the Animator starts in the first.
std::shared_ptr<AnimatorController> Pulse() {
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip pulse("pulse", 1);
    pulse.loop = true;
    pulse.curves.push_back({});
    pulse.curves.back().property = "localScale.x";
    pulse.curves.back().curve = AnimationCurve::EaseInOut(0, 1, 1, 1.2f);
    AnimationEvent beat;
    beat.time = 0.5f;
    beat.functionName = "Beat";
    pulse.events.push_back(beat);
    // The list takes a copy, so the clip has to be complete by now.
    controller->animationClips = {pulse};
    AnimatorState state;
    state.name = "Pulse";
    state.clip = "pulse";
    controller->states = {state};
    return controller;
}

}  // namespace

// The count comes to 11 + 3 * rows + badges: 10 rows and 20 badges give 61.
UiTestScreen BuildUiTestScreen(size_t rows, size_t badges) {
    UiTestScreen screen;
    screen.canvas = Node::Create("Canvas");
    screen.canvas->AddComponent<RectTransform>();
    auto* canvas = screen.canvas->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    screen.canvas->AddComponent<GraphicRaycaster>();

    // Header: a title and three tabs in a toggle group.
    RectTransform* header = Rect("Header", screen.canvas, {0, 200});
    // Anchored along the whole top edge, so a width delta of 0 means the full width of the canvas.
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->node()->AddComponent<Image>();
    auto* tabs = header->node()->AddComponent<HorizontalLayoutGroup>();
    tabs->spacing = 8;
    auto* group = header->node()->AddComponent<ToggleGroup>();
    screen.widgets += 1;
    for (int i = 0; i < 3; ++i) {
        RectTransform* tab = Rect("Tab" + std::to_string(i), header->node(), {100, 100});
        tab->node()->AddComponent<Image>();
        auto* toggle = tab->node()->AddComponent<Toggle>();
        toggle->SetGroup(group);
        // Only the first tab starts on, and each joins the group before its state is set.
        toggle->SetIsOn(i == 0);
        screen.widgets += 2;
    }

    // The list in a scroll view.
    RectTransform* view = Rect("View", screen.canvas, {1000, 1200});
    view->node()->AddComponent<Image>();
    view->node()->AddComponent<RectMask2D>();
    auto* scroll = view->node()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    screen.widgets += 2;
    RectTransform* list = Rect("List", view->node(), {1000, 0});
    list->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge the list grows downwards when the fitter changes its height.
    list->SetPivot({0.5f, 1});
    auto* column = list->node()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 6;
    column->childForceExpandHeight = false;
    // Replaces the initial height of 0 with what the rows ask for: 13 rows need 13 * 90 + 12 * 6 =
    // 1242, more than the view's 1200, so there is something to scroll from there on.
    list->node()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content.Set(list);
    screen.list = list->node();
    for (size_t r = 0; r < rows; ++r) {
        RectTransform* row = Rect("Row" + std::to_string(r), list->node(), {1000, 90});
        auto* element = row->node()->AddComponent<LayoutElement>();
        element->SetPreferredHeight(90);
        auto* cells = row->node()->AddComponent<HorizontalLayoutGroup>();
        cells->spacing = 10;
        cells->childForceExpandWidth = false;
        RectTransform* icon = Rect("Icon", row->node(), {80, 80});
        icon->node()->AddComponent<Image>();
        icon->node()->AddComponent<LayoutElement>()->SetPreferredWidth(80);
        RectTransform* label = Rect("Label", row->node(), {400, 80});
        auto* text = label->node()->AddComponent<RichText>();
        text->SetFontSize(30);
        // Two tag styles in each label: row 3 reads "Business 3" in bold and "level 21" at 60% of
        // the font size.
        text->SetText("<b>Business " + std::to_string(r) + "</b> <size=60%>level " + std::to_string(r * 7) +
                      "</size>");
        RectTransform* buy = Rect("Buy", row->node(), {200, 80});
        buy->node()->AddComponent<Image>();
        buy->node()->AddComponent<Button>();
        buy->node()->AddComponent<LayoutElement>()->SetPreferredWidth(200);
        screen.widgets += 3;
    }

    // A grid of badges.
    RectTransform* grid = Rect("Badges", screen.canvas, {1000, 400});
    grid->SetAnchors({0.5f, 0}, {0.5f, 0});
    grid->SetPivot({0.5f, 0});
    auto* cellsGrid = grid->node()->AddComponent<GridLayoutGroup>();
    // Cells of 90 with gaps of 10 put ten in a row of 1000, and four such rows in the height of
    // 400.
    cellsGrid->cellSize = {90, 90};
    cellsGrid->spacing = {10, 10};
    for (size_t b = 0; b < badges; ++b) {
        RectTransform* badge = Rect("Badge" + std::to_string(b), grid->node(), {90, 90});
        auto* image = badge->node()->AddComponent<Image>();
        image->type = Image::Type::Filled;
        // Fills go from 0 to 0.9 and repeat every ten badges; badge 13 gets 0.3.
        image->SetFillAmount(float(b % 10) / 10);
        screen.widgets += 1;
    }

    // Something that moves every frame without touching the layout.
    RectTransform* chest = Rect("Chest", screen.canvas, {200, 200});
    chest->node()->AddComponent<Image>();
    // Set after the component exists; Animator::Ready notices the controller on its next call and
    // binds it.
    chest->node()->AddComponent<Animator>()->runtimeAnimatorController = Pulse();
    RectTransform* glow = Rect("Glow", chest->node(), {220, 220});
    auto* glowImage = glow->node()->AddComponent<Image>();
    // A loop count of -1 never ends, and Yoyo runs back and forth. The two tweens differ in
    // length, so they do not turn round together.
    Tweens::Fade(glowImage, 0.2f, 0.8f).SetLoops(-1, LoopType::Yoyo);
    Tweens::LocalMoveBy(GetTransform(glow->node()), {0, 12, 0}, 1.3f).SetLoops(-1, LoopType::Yoyo);
    screen.widgets += 2;
    return screen;
}

}  // namespace Engine::Testing
