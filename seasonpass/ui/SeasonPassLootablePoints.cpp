/*
 * Plays the flight of point icons from the screen's pivot to a milestone row and has the screen's
 * bar updated when it ends. Awake claims the single slot; Initialize must then run with a usable
 * template, or PlayCollectAnimation does nothing. The animation is an outer sequence (gather and
 * grow, then a short pause) that holds an inner one with a staggered flight per icon. What runs at
 * the end of a flight or of the whole goes through references, since the row, the screen or this
 * object can be gone by then.
 */
#include "seasonpass/ui/SeasonPassLootablePoints.h"

#include "core/Debug.h"
#include "data/records/ArtConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Tween.h"
#include "seasonpass/ui/SeasonPassProgressBar.h"
#include "seasonpass/ui/SeasonPassScreen.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

// Null for a null node or one without a RectTransform, so it can be called on what a reference
// gives after its node has gone.
Engine::Transform* TransformOf(const Engine::Node* node) {
    const auto* rect = node != nullptr ? node->GetComponent<Engine::RectTransform>() : nullptr;
    return rect != nullptr ? rect->transform() : nullptr;
}

}  // namespace

void SeasonPassLootablePoints::Awake() {
    if (LootablePoints() != nullptr && LootablePoints() != this) {
        Engine::Node::Destroy(node());
        return;
    }
    Slot() = Engine::Ref<SeasonPassLootablePoints>(this);
    if (_pointObjectsTemplatetWithImage.empty() || _pointObjectsTemplatetWithImage.front().Get() == nullptr)
        Core::Debug::LogError("Point object template is null");
}

void SeasonPassLootablePoints::OnDestroy() {
    // A duplicate turned away by Awake is destroyed too; without this test it would empty the slot
    // of the live instance.
    if (LootablePoints() == this)
        Slot() = Engine::Ref<SeasonPassLootablePoints>();
}

void SeasonPassLootablePoints::Initialize(int32_t count, Engine::Node* transitionPivot,
                                          SeasonPassScreen* screen) {
    _transitionPivot = Engine::Ref<Engine::Node>(transitionPivot);
    _seasonPassScreen = Engine::Ref<SeasonPassScreen>(screen);
    // Without a template _isInitialized stays false, and PlayCollectAnimation later returns at
    // once.
    if (_pointObjectsTemplatetWithImage.empty() || _pointObjectsTemplatetWithImage.front().Get() == nullptr)
        return;
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    const ArtConfigurationData* art = sources.art ? sources.art() : nullptr;
    const std::shared_ptr<const Engine::Sprite> icon = art != nullptr ? art->seasonPassPointsIcon() : nullptr;
    // A count from the blueprint: a handful of icons, never thousands.
    count = std::min(count, 64);
    for (int32_t i = 0; i < count; ++i) {
        // Icons already in the list are used first: with one in the list and a count of 5, clones
        // are made for i = 1 to 4. A second call with the same count clones nothing.
        if (size_t(i) >= _pointObjectsTemplatetWithImage.size()) {
            Engine::Node* clone =
                Engine::Documents::Clone(*_pointObjectsTemplatetWithImage.front().Get()->node(), node());
            // A clone without an image still takes its place in the list as an empty reference, so
            // the list grows in step with i; the loops skip it.
            Engine::ComponentReference<Engine::Image> added;
            added.Set(clone != nullptr ? clone->GetComponent<Engine::Image>() : nullptr);
            _pointObjectsTemplatetWithImage.push_back(added);
        }
        Engine::Image* image = _pointObjectsTemplatetWithImage[size_t(i)].Get();
        if (image == nullptr)
            continue;
        image->SetSprite(icon);
        image->node()->SetActive(size_t(i) == _pointObjectsTemplatetWithImage.size() - 1);
    }
    _isInitialized = true;
}

void SeasonPassLootablePoints::PlayCollectAnimation() {
    SeasonPassScreen* screen = _seasonPassScreen.Get();
    if (!_isInitialized || screen == nullptr)
        return;
    SeasonPassMilestoneDisplay* milestone = screen->GetActiveMilestoneDisplay();
    Engine::Transform* self = TransformOf(node());
    if (milestone == nullptr || self == nullptr)
        return;
    node()->SetActive(true);
    _playing = true;
    const Engine::Vector3 target = TransformOf(milestone->node())->position();
    const Engine::Ref<SeasonPassMilestoneDisplay> landing(milestone);
    const Engine::Ref<SeasonPassScreen> owner(screen);
    const Engine::Ref<SeasonPassLootablePoints> alive(this);

    Engine::Sequence inner;
    const size_t n = _pointObjectsTemplatetWithImage.size();
    for (size_t i = 0; i < n; ++i) {
        Engine::Image* image = _pointObjectsTemplatetWithImage[i].Get();
        Engine::Transform* icon = image != nullptr ? TransformOf(image->node()) : nullptr;
        if (icon == nullptr)
            continue;
        const Engine::Ref<Engine::Node> iconNode(image->node());
        const Engine::Quaternion resting = icon->localRotation;
        // Icons lean by a random angle of up to 25 degrees either way; the last in the list stays
        // straight.
        const float angle = i + 1 == n ? 0.0f : Engine::Random::Range(-25.0f, 25.0f);
        Engine::Sequence flight;
        flight.AppendCallback([iconNode, resting, angle] {
            if (Engine::Node* shown = iconNode.Get()) {
                shown->SetActive(true);
                if (Engine::Transform* t = TransformOf(shown))
                    t->localRotation = resting * Engine::Quaternion::Euler(0, 0, angle);
            }
        });
        // Turns the icon from its lean back to the resting rotation while it flies.
        flight.Insert(0, Engine::Tweens::To([angle] { return angle; },
                                            [iconNode, resting](float degrees) {
                                                if (Engine::Transform* t = TransformOf(iconNode.Get()))
                                                    t->localRotation =
                                                        resting * Engine::Quaternion::Euler(0, 0, degrees);
                                            },
                                            0.0f, 0.3f));
        flight.Insert(0, Engine::Tweens::To([icon] { return icon->position(); },
                                            [iconNode](Engine::Vector3 at) {
                                                if (Engine::Transform* t = TransformOf(iconNode.Get()))
                                                    t->SetPosition(at);
                                            },
                                            target, 0.3f)
                             .SetEase(Engine::Ease::InSine));
        flight.Insert(0, Engine::Tweens::Scale(icon, {1, 1, 1}, 0.3f));
        // Appended behind the 0.3 second tweens, so the icon vanishes and the row flashes on
        // landing.
        flight.AppendCallback([iconNode, landing] {
            if (Engine::Node* shown = iconNode.Get())
                shown->SetActive(false);
            if (SeasonPassMilestoneDisplay* row = landing.Get())
                row->PlayCollectFlash();
        });
        // Flights overlap: each takes 0.3 seconds and starts 0.16 after the one before, so with
        // five icons the last starts at 0.64 and lands at 0.94.
        inner.Insert(float(i) * 0.16f, flight);
    }

    // Without a usable pivot the group gathers where it already is.
    const Engine::Vector3 pivot =
        _transitionPivot.Get() != nullptr && TransformOf(_transitionPivot.Get()) != nullptr
            ? TransformOf(_transitionPivot.Get())->position()
            : self->position();
    Engine::Sequence outer;
    outer.Append(Engine::Tweens::To([self] { return self->position(); },
                                    [alive](Engine::Vector3 at) {
                                        if (SeasonPassLootablePoints* points = alive.Get())
                                            if (Engine::Transform* t = TransformOf(points->node()))
                                                t->SetPosition(at);
                                    },
                                    pivot, 0.4f));
    // The icons grow during the same 0.4 seconds as the move. The goal comes from the scale at the
    // time of building, 1.5 for an icon at 1; the flights bring the scale back to 1, so repeated
    // plays do not keep growing.
    for (const auto& reference : _pointObjectsTemplatetWithImage)
        if (Engine::Transform* icon =
                reference.Get() != nullptr ? TransformOf(reference.Get()->node()) : nullptr)
            outer.Insert(0, Engine::Tweens::Scale(icon, icon->localScale * 1.5f, 0.4f));
    outer.AppendInterval(0.25f);
    outer.Append(inner);
    // The bar is updated only after the last landing: with five icons that is 0.4 + 0.25 + 0.94 =
    // 1.59 seconds after the start. The two references are tested apart, since one object may be
    // gone without the other.
    outer.AppendCallback([owner, alive] {
        if (SeasonPassLootablePoints* points = alive.Get())
            points->_playing = false;
        if (SeasonPassScreen* open = owner.Get())
            open->UpdateProgressBar();
    });
    outer.handle().SetTarget(this);
}

void SeasonPassLootablePoints::RegisterType() {
    using F = Engine::Fields;
    F::Register<SeasonPassLootablePoints, Engine::SerializableComponent>(
        "SeasonPassLootablePoints", {F::Field("_pointObjectsTemplatetWithImage",
                                              &SeasonPassLootablePoints::_pointObjectsTemplatetWithImage)});
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
