/*
 * Shows one pointing finger, with an optional speech bubble, at a tutorial's target. Creation,
 * look-up and Hide go through the single node PlotPointDialog keeps. Setup runs a whole placement:
 * it ends earlier following, puts the finger under its target, hands it to the effects container
 * and a per-frame routine while the dim is up, then sets the animation, the sorting and the
 * bubble. The bubble is placed again on each followed frame, because its position is measured from
 * where the finger is drawn.
 */
#include "story/tutorial/FloatingFinger.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "story/PlotPointDialog.h"

#include <algorithm>

namespace {

FloatingFinger::Hooks& InstalledHooks() {
    return Engine::Wired<FloatingFinger::Hooks>("story");
}

Engine::Transform* TransformOf(const Engine::Node* node) {
    return node ? node->GetComponent<Engine::Transform>() : nullptr;
}

// The bubble's look when the finger's blueprint brings none: a cream card
// with dark text, a line or two.
Engine::Node* MakePlainBubble(Engine::Node* finger, Engine::RichText** text) {
    Engine::Node* bubble = Engine::Node::Create("Bubble", finger);
    bubble->AddComponent<Engine::RectTransform>()->SetSizeDelta({620, 190});
    auto* card = bubble->AddComponent<Engine::Image>();
    card->color = {1, 0.97f, 0.88f, 0.97f};
    card->raycastTarget = false;
    Engine::Node* label = Engine::Node::Create("Text", bubble);
    // Stretched to the card's corners, the label takes its negative size as an inset: the text
    // gets 620 - 44 = 576 by 190 - 30 = 160 units.
    auto* rect = label->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({-44, -30});
    auto* rich = label->AddComponent<Engine::RichText>();
    rich->SetFontSize(34);
    rich->color = {0.16f, 0.12f, 0.1f, 1};
    rich->SetAlignment(Engine::TextAnchor::MiddleCenter);
    rich->SetWordWrapping(true);
    rich->raycastTarget = false;
    *text = rich;
    // Hidden until ShowBubble has set its text, so the empty card does not show.
    bubble->SetActive(false);
    return bubble;
}

// The screen's rectangle in world space: the root canvas the node draws on.
bool ScreenBounds(const Engine::Node* node, Engine::Rect& bounds) {
    // A nested canvas may cover only part of the screen, so the outermost one is measured. False,
    // for a node on no canvas or a view without area, makes PlaceBubble leave the bubble where it
    // is.
    const Engine::Canvas* canvas = node ? Engine::Canvas::Of(node) : nullptr;
    if (canvas != nullptr)
        canvas = canvas->rootCanvas();
    const Engine::RectTransform* view = canvas ? Engine::RectTransform::Of(canvas->node()) : nullptr;
    if (view == nullptr)
        return false;
    bounds = view->WorldBounds();
    return bounds.width > 0 && bounds.height > 0;
}

// Falls through to the plain marker when the hook is absent or gives null, when the blueprint is
// refused, and when what it makes lacks a FloatingFinger. Either way the returned node carries the
// component, which GetOrCreateFloatingFinger relies on.
Engine::Node* MakeFinger() {
    const auto& hooks = InstalledHooks();
    if (hooks.blueprint) {
        if (const std::shared_ptr<Engine::Blueprint> blueprint = hooks.blueprint()) {
            std::string error;
            if (Engine::Node* made = Engine::Documents::Instantiate(*blueprint, nullptr, &error)) {
                if (auto* finger = made->GetComponent<FloatingFinger>()) {
                    auto* image = made->GetComponent<Engine::Image>();
                    // A picture that is assigned but does not load is only logged; the finger is
                    // still used, with the image it came with.
                    if (image != nullptr && finger->_fingerSprite.IsAssetPathAssigned()) {
                        if (std::shared_ptr<Engine::Sprite> sprite = finger->_fingerSprite.asset())
                            image->SetSprite(std::move(sprite));
                        else
                            Engine::Log(Engine::LogType::Error,
                                        "[FloatingFinger] the finger's picture does not load");
                    }
                    return made;
                }
                Engine::Log(Engine::LogType::Error,
                            "[FloatingFinger] the finger blueprint has no FloatingFinger");
                // The node already exists at this point and would otherwise stay beside the marker
                // made below.
                Engine::Node::Destroy(made);
            } else {
                Engine::Log(Engine::LogType::Error,
                            "[FloatingFinger] the finger blueprint was refused: " + error);
            }
        }
    }
    // A plain marker: a small bright square that does not catch taps.
    Engine::Node* node = Engine::Node::Create("FloatingFinger");
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({72, 72});
    auto* image = node->AddComponent<Engine::Image>();
    image->color = {1, 0.85f, 0.2f, 0.9f};
    image->raycastTarget = false;
    node->AddComponent<FloatingFinger>();
    return node;
}

}  // namespace

void FloatingFinger::RegisterType() {
    static const bool once = [] {
        Engine::Fields::Register<FloatingFinger, Engine::SerializableComponent>(
            "FloatingFinger", {Engine::Fields::Field("_fingerSprite", &FloatingFinger::_fingerSprite),
                               Engine::Fields::Field("_bubble", &FloatingFinger::_bubble),
                               Engine::Fields::Field("_bubbleText", &FloatingFinger::_bubbleText)});
        return true;
    }();
    (void)once;
}

void FloatingFinger::SetHooks(Hooks hooks) {
    InstalledHooks() = std::move(hooks);
}

FloatingFinger* FloatingFinger::GetOrCreateFloatingFinger() {
    if (FloatingFinger* finger = GetFloatingFinger())
        return finger;
    Engine::Node* node = MakeFinger();
    PlotPointDialog::SetFloatingFinger(node);
    return node->GetComponent<FloatingFinger>();
}

FloatingFinger* FloatingFinger::GetFloatingFinger() {
    Engine::Node* node = PlotPointDialog::floatingFinger();
    return node ? node->GetComponent<FloatingFinger>() : nullptr;
}

void FloatingFinger::Hide() {
    if (Engine::Node* node = PlotPointDialog::floatingFinger()) {
        // Forgotten before it is destroyed, so the next GetOrCreateFloatingFinger makes a new
        // finger instead of returning the one going away.
        PlotPointDialog::SetFloatingFinger(nullptr);
        node->SetActive(false);
        Engine::Node::Destroy(node);
    }
}

void FloatingFinger::Setup(Engine::Node* parentContainer, float x, float y, float z,
                           FloatingFingerState state, bool flip, const std::string& text) {
    // A routine left from the last placement would go on applying its old offset to the new
    // target.
    if (_trackParentContainerSequence) {
        StopRoutine(_trackParentContainerSequence);
        _trackParentContainerSequence = {};
    }
    _parentContainer = parentContainer;
    // Needed even while the dim is up: x, y and z are local to the target, and only under this
    // parent do they give the right world position.
    node()->SetParent(parentContainer);
    Engine::Transform* transform = TransformOf(node());
    if (transform != nullptr) {
        transform->localPosition = {x, y, z};
        if (flip)
            transform->localScale.x = -transform->localScale.x;
    }
    if (PlotPointDialog::dimScreen() != nullptr) {
        const auto& hooks = InstalledHooks();
        Engine::Node* container = hooks.effectsContainer ? hooks.effectsContainer() : nullptr;
        if (container != nullptr && transform != nullptr) {
            // Read before the move and written back after it, since the same local coordinates
            // mean another place under the effects container.
            const Engine::Vector3 world = transform->position();
            node()->SetParent(container);
            transform->SetPosition(world);
        }
        // Started after the move, because the routine takes its offset from where the finger
        // stands.
        TrackParentContainer();
    }
    if (auto* animator = node()->GetComponentInChildren<Engine::Animator>()) {
        switch (state) {
            case FloatingFingerState::Swipe:
                animator->SetTrigger("Swipe");
                break;
            case FloatingFingerState::FastTap:
                animator->SetTrigger("Fast Tap");
                break;
            case FloatingFingerState::NormalTap:
                animator->SetTrigger("Normal Tap");
                break;
            case FloatingFingerState::Stationary:
                break;
        }
    }
    if (auto* canvas = node()->GetComponent<Engine::Canvas>()) {
        canvas->overrideSorting = true;
        canvas->SortingChanged();
    }
    // Comes last because PlaceBubble measures the finger with its final parent, position and
    // mirroring.
    ShowBubble(text);
}

std::string FloatingFinger::bubbleText() const {
    const Engine::Node* bubble = _bubble.Get();
    const Engine::RichText* label = _bubbleText.Get();
    return bubble != nullptr && bubble->activeSelf() && label != nullptr ? label->text() : std::string();
}

void FloatingFinger::ShowBubble(const std::string& text) {
    if (text.empty()) {
        if (Engine::Node* bubble = _bubble.Get())
            bubble->SetActive(false);
        return;
    }
    // The bubble and its label are used as a pair: when either is missing, both are replaced by
    // the plain ones.
    if (_bubble.Get() == nullptr || _bubbleText.Get() == nullptr) {
        Engine::RichText* label = nullptr;
        _bubble = MakePlainBubble(node(), &label);
        _bubbleText = label;
    }
    _bubbleText.Get()->SetText(text);
    // Shown before it is placed, as PlaceBubble returns early for an inactive bubble.
    _bubble.Get()->SetActive(true);
    PlaceBubble();
    Engine::Log(Engine::LogType::Log, "[Tutorial] " + text);
}

void FloatingFinger::PlaceBubble() {
    Engine::Node* bubble = _bubble.Get();
    const Engine::RectTransform* finger = Engine::RectTransform::Of(node());
    Engine::RectTransform* card = bubble ? Engine::RectTransform::Of(bubble) : nullptr;
    Engine::Rect screen;
    if (bubble == nullptr || !bubble->activeSelf() || finger == nullptr || card == nullptr ||
        !ScreenBounds(node(), screen))
        return;
    // Read the right way round under a mirrored finger.
    Engine::Transform* placed = Engine::GetTransform(bubble);
    // A negative scale on the bubble cancels the finger's, -1 * -1 = 1. Taking the absolute value
    // first keeps the bubble's own size and lets this run every frame without flipping back and
    // forth.
    const float mirror = Engine::GetTransform(node())->localScale.x < 0 ? -1.0f : 1.0f;
    placed->localScale.x = mirror * std::fabs(placed->localScale.x);
    const Engine::Rect at = finger->WorldBounds();
    const Engine::Rect size = card->WorldBounds();
    const float gap = screen.height * 0.01f;
    // The bottom strip holds the HUD's buttons: the bubble stays above it.
    const float floor = screen.yMin() + screen.height * 0.08f;
    // On a screen 1000 high from 0, the gap is 10 and the floor 80. For a bubble 190 high, a
    // finger with its bottom at 300 gives a centre of 195 and a lower edge of 100, so the bubble
    // stays below. With the finger at 250 the edge would be 50, and the bubble goes above.
    float centreY = at.yMin() - gap - size.height / 2;
    if (centreY - size.height / 2 < floor) {
        // The target can reach higher than the finger, so the bubble clears the higher of the two
        // tops; otherwise it could cover the control it talks about.
        float top = at.yMax();
        if (const Engine::RectTransform* target = Engine::RectTransform::Of(_parentContainer.Get()))
            top = std::max(top, target->WorldBounds().yMax());
        centreY = top + gap + size.height / 2;
    }
    centreY = std::clamp(centreY, screen.yMin() + size.height / 2, screen.yMax() - size.height / 2);
    const float margin = screen.width * 0.02f;
    const float lowX = screen.xMin() + margin + size.width / 2,
                highX = screen.xMax() - margin - size.width / 2;
    // On a screen 1000 wide from 0, a bubble 620 wide may have its centre from 330 to 670, so a
    // finger at 100 puts it at 330. A bubble too wide for both margins makes lowX exceed highX,
    // which std::clamp does not allow, so it is centred.
    const float centreX = lowX <= highX ? std::clamp(at.center().x, lowX, highX) : screen.center().x;
    // The bubble moves by the distance from its drawn centre to the wanted one: at x 400, drawn
    // around 450 with 330 wanted, it goes to 280.
    const Engine::Vector3 now = placed->position();
    const Engine::Rect drawn = card->WorldBounds();
    // Placed by its middle, whatever its pivot.
    placed->SetPosition({now.x + centreX - drawn.center().x, now.y + centreY - drawn.center().y, now.z});
}

void FloatingFinger::TrackParentContainer() {
    _trackParentContainerSequence = StartRoutine(TrackParentContainerSequence());
}

Engine::Routine FloatingFinger::TrackParentContainerSequence() {
    Engine::Transform* transform = TransformOf(node());
    if (transform == nullptr)
        co_return;
    const Engine::Transform* parent = TransformOf(_parentContainer.Get());
    // Taken once and then kept: a finger at (120, 80) over a target at (100, 50) has the offset
    // (20, 30), so a target that scrolls to (100, 90) brings it to (120, 120).
    const Engine::Vector3 offset = parent ? transform->position() - parent->position() : Engine::Vector3{};
    while (true) {
        // Looked up again each frame because the target can go away meanwhile; the finger then
        // stays where it is.
        if (const Engine::Transform* followed = TransformOf(_parentContainer.Get()))
            transform->SetPosition(followed->position() + offset);
        PlaceBubble();
        co_yield nullptr;
    }
}
