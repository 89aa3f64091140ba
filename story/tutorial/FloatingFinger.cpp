#include "story/tutorial/FloatingFinger.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "story/PlotPointDialog.h"

namespace {

FloatingFinger::Hooks& InstalledHooks() {
    static FloatingFinger::Hooks hooks;
    return hooks;
}

Engine::Transform* TransformOf(const Engine::Node* node) {
    return node ? node->GetComponent<Engine::Transform>() : nullptr;
}

Engine::Node* MakeFinger() {
    const auto& hooks = InstalledHooks();
    if (hooks.blueprint) {
        if (const std::shared_ptr<Engine::Blueprint> blueprint = hooks.blueprint()) {
            std::string error;
            if (Engine::Node* made = Engine::Documents::Instantiate(*blueprint, nullptr, &error)) {
                if (auto* finger = made->GetComponent<FloatingFinger>()) {
                    auto* image = made->GetComponent<Engine::Image>();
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
            "FloatingFinger", {Engine::Fields::Field("_fingerSprite", &FloatingFinger::_fingerSprite)});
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
        PlotPointDialog::SetFloatingFinger(nullptr);
        node->SetActive(false);
        Engine::Node::Destroy(node);
    }
}

void FloatingFinger::Setup(Engine::Node* parentContainer, float x, float y, float z,
                           FloatingFingerState state, bool flip) {
    if (_trackParentContainerSequence) {
        StopRoutine(_trackParentContainerSequence);
        _trackParentContainerSequence = {};
    }
    _parentContainer = parentContainer;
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
            const Engine::Vector3 world = transform->position();
            node()->SetParent(container);
            transform->SetPosition(world);
        }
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
}

void FloatingFinger::TrackParentContainer() {
    _trackParentContainerSequence = StartRoutine(TrackParentContainerSequence());
}

Engine::Routine FloatingFinger::TrackParentContainerSequence() {
    Engine::Transform* transform = TransformOf(node());
    if (transform == nullptr)
        co_return;
    const Engine::Transform* parent = TransformOf(_parentContainer.Get());
    const Engine::Vector3 offset = parent ? transform->position() - parent->position() : Engine::Vector3{};
    while (true) {
        if (const Engine::Transform* followed = TransformOf(_parentContainer.Get()))
            transform->SetPosition(followed->position() + offset);
        co_yield nullptr;
    }
}
