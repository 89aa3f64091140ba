/*
 * Turns an item's card or shard counts into texts, a set of visible images and a slider position.
 * UpdateCardCountProgressBar picks the look from the mode and the counts, ShowLook switches the
 * images and points the slider at the fill in use, and the slider value is set last. Items with no
 * further requirement go through ShowMaximum instead. Images keep their state between calls, so
 * each look must also name the parts it hides.
 */
#include "ui/CardsProgressBar.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "core/nodes/NullChecker.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

namespace {

using ImageRef = CardsProgressBar::ImageRef;

// Switches both the node and the image component, because Setup may have disabled the component
// alone, and an active node would then still draw nothing.
void Show(const ImageRef& ref, bool shown) {
    if (Engine::Image* image = ref.Get()) {
        image->node()->SetActive(shown);
        image->SetEnabled(shown);
    }
}

// Touches the component only; the node's active state stays as it was.
void EnableComponent(const ImageRef& ref, bool on) {
    if (Engine::Image* image = ref.Get())
        image->SetEnabled(on);
}

void SetText(const Engine::ComponentReference<Engine::RichText>& ref, const std::string& text) {
    if (Engine::RichText* label = ref.Get())
        label->SetText(text);
}

}  // namespace

// Gives the starting state of the ordinary backings on, and the ready and shard images off. The
// two maximum level backings are not touched here; ShowLook handles them.
void CardsProgressBar::Setup() {
    for (const ImageRef* on : {&progressBacking, &levelNumberBacking, &fillBacking})
        EnableComponent(*on, true);
    for (const ImageRef* off :
         {&progressBackingMax, &levelNumberBackingMax, &fillBackingMax, &shardBacking, &shardIcon})
        EnableComponent(*off, false);
}

// Works from two lists per look, parts to show and parts to hide. An image in neither list keeps
// its state, so a new image has to be added to every look that should control it.
void CardsProgressBar::ShowLook(Look look) {
    struct Parts {
        std::vector<const ImageRef*> shown, hidden;
        // The fill image the slider is to stretch; in each look it is also one of the shown parts.
        const ImageRef* fill;
    };
    const Parts parts = [&]() -> Parts {
        switch (look) {
            // The shard images are in neither list here or in Ready, so these two looks leave them
            // as they are.
            case Look::Default:
                return {{&progressBacking, &levelNumberBacking, &fillBacking},
                        {&progressBackingMax, &levelNumberBackingMax, &fillBackingMax,
                         &progressBackingMaxLevel, &levelNumberBackingMaxLevel},
                        &fillBacking};
            case Look::Ready:
                return {{&progressBackingMax, &levelNumberBackingMax, &fillBackingMax},
                        {&progressBacking, &levelNumberBacking, &fillBacking, &progressBackingMaxLevel,
                         &levelNumberBackingMaxLevel},
                        &fillBackingMax};
            // Shares the fill image with the ready looks but has its own two backings.
            case Look::MaximumLevel:
                return {{&fillBackingMax, &progressBackingMaxLevel, &levelNumberBackingMaxLevel},
                        {&progressBacking, &levelNumberBacking, &progressBackingMax, &levelNumberBackingMax,
                         &fillBacking, &shardBacking, &shardIcon},
                        &fillBackingMax};
            // Shows the same parts as Ready, and also hides the shard images that WithShardIcon
            // turned on.
            case Look::ShardReady:
                return {{&progressBackingMax, &levelNumberBackingMax, &fillBackingMax},
                        {&progressBacking, &shardBacking, &shardIcon, &levelNumberBacking, &fillBacking,
                         &progressBackingMaxLevel, &levelNumberBackingMaxLevel},
                        &fillBackingMax};
            case Look::WithShardIcon:
            default:
                return {{&shardBacking, &shardIcon, &fillBacking},
                        {&progressBacking, &levelNumberBacking, &progressBackingMax, &levelNumberBackingMax,
                         &fillBackingMax, &progressBackingMaxLevel, &levelNumberBackingMaxLevel},
                        &fillBacking};
        }
    }();
    for (const ImageRef* image : parts.shown)
        Show(*image, true);
    for (const ImageRef* image : parts.hidden)
        Show(*image, false);
    // The level number's backing is hidden in this look, so its text goes too. The whole node is
    // switched off, and setting the text does not bring it back.
    if (look == Look::WithShardIcon)
        if (Engine::RichText* level = levelText.Get())
            level->node()->SetActive(false);
    // The slider must drive the fill that is now visible; otherwise its value would move a hidden
    // image. With the slider or the image missing, the old fill stays.
    if (Engine::Slider* slider = cardCountProgressBar.Get())
        if (Engine::Image* fill = parts.fill->Get())
            slider->SetFillRect(fill->rectTransform());
}

// Without the flag only the text changes, to the plain number of owned cards, and the look stays
// as the last call left it.
void CardsProgressBar::ShowMaximum(int32_t ownedCards, bool shouldShowCompleteLocalization) {
    if (shouldShowCompleteLocalization)
        ShowLook(Look::MaximumLevel);
    SetText(cardCountText,
            shouldShowCompleteLocalization ? WidgetTexts::Get(UiTexts::max) : std::to_string(ownedCards));
}

// A requirement below 1 means there is no count to reach, so ShowMaximum takes over. With 10
// required in ShardIcon mode, 3 cards show "3/10" and WithShardIcon, while 10 or more show
// ShardReady. LevelNumber mode splits the same way into Default and Ready.
void CardsProgressBar::UpdateCardCountProgressBar(
    BarMode barMode, int32_t cardLevel, int32_t ownedCards, int32_t cardCount, int32_t totalRequiredCards,
    float progressValue, bool shouldShowCompleteLocalization,
    const std::shared_ptr<const Engine::Sprite>& shardIconSprite) {
    const std::string count = Engine::Format("{0}/{1}", cardCount, totalRequiredCards);
    switch (barMode) {
        case BarMode::ShardIcon:
            // The sprite is set before the look is chosen, so the icon already has its new picture
            // when it appears.
            if (Engine::Image* icon = shardIcon.Get())
                icon->SetSprite(shardIconSprite);
            SetText(levelText, std::to_string(cardLevel));
            if (totalRequiredCards >= 1) {
                SetText(cardCountText, count);
                ShowLook(cardCount < totalRequiredCards ? Look::WithShardIcon : Look::ShardReady);
            } else {
                ShowMaximum(ownedCards, shouldShowCompleteLocalization);
            }
            break;
        case BarMode::LevelNumber:
            SetText(levelText, std::to_string(cardLevel));
            if (totalRequiredCards < 1) {
                ShowMaximum(ownedCards, shouldShowCompleteLocalization);
            } else {
                SetText(cardCountText, count);
                ShowLook(cardCount < totalRequiredCards ? Look::Default : Look::Ready);
            }
            break;
        // The throw comes before any text, image or slider has been changed.
        default:
            throw std::invalid_argument("barMode");
    }
    // NaN, such as a caller's 0/0, needs its own test because std::clamp would pass it through. It
    // becomes 0, while 1.4 becomes 1 and -0.2 becomes 0.
    if (Engine::Slider* slider = cardCountProgressBar.Get())
        slider->SetValue(std::isnan(progressValue) ? 0.0f : std::clamp(progressValue, 0.0f, 1.0f));
}

void CardsProgressBar::ToggleProgressBar(bool state) {
    if (node() != nullptr)
        node()->SetActive(state);
}

// Covers the ten images, both texts and the slider. It only reports; the drawing methods skip
// missing parts themselves.
void CardsProgressBar::EverythingIsAssignedCheck(const std::string& nameOfCallingObject) const {
    for (const ImageRef* image :
         {&progressBacking, &levelNumberBacking, &fillBacking, &progressBackingMax, &levelNumberBackingMax,
          &fillBackingMax, &shardBacking, &shardIcon, &progressBackingMaxLevel, &levelNumberBackingMaxLevel})
        Utilities::Extensions::NullChecker::CheckForNull(this, image->Get(), nameOfCallingObject);
    Utilities::Extensions::NullChecker::CheckForNull(this, levelText.Get(), nameOfCallingObject);
    Utilities::Extensions::NullChecker::CheckForNull(this, cardCountText.Get(), nameOfCallingObject);
    Utilities::Extensions::NullChecker::CheckForNull(this, cardCountProgressBar.Get(), nameOfCallingObject);
}

// The default of 2 for cardCountSeconds repeats the member's initial value, so the two should be
// changed together.
void CardsProgressBar::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        using C = CardsProgressBar;
        F::Register<C, Engine::SerializableComponent>(
            "CardsProgressBar",
            {F::Field("progressBacking", &C::progressBacking),
             F::Field("levelNumberBacking", &C::levelNumberBacking), F::Field("fillBacking", &C::fillBacking),
             F::Field("progressBackingMax", &C::progressBackingMax),
             F::Field("levelNumberBackingMax", &C::levelNumberBackingMax),
             F::Field("fillBackingMax", &C::fillBackingMax), F::Field("shardBacking", &C::shardBacking),
             F::Field("shardIcon", &C::shardIcon),
             F::Field("progressBackingMaxLevel", &C::progressBackingMaxLevel),
             F::Field("levelNumberBackingMaxLevel", &C::levelNumberBackingMaxLevel),
             F::Field("levelText", &C::levelText), F::Field("cardCountText", &C::cardCountText),
             F::Field("cardCountProgressBar", &C::cardCountProgressBar),
             F::Field("cardCountSeconds", &C::cardCountSeconds, int32_t(2))});
        return true;
    }();
    (void)once;
}
