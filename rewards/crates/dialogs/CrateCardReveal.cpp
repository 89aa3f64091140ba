/*
 * Shows one drawn crate item as a card and signals when its turning over has ended. Render
 * replaces the previous card through DisplayData, which takes a node from the installed maker or
 * the configured factory and falls back to ShowPlainFace, then shows or hides the quantity.
 * PlayInit, PlayReveal and PlayFinish drive the animator's triggers and a timer that stands in for
 * the animation's end. Both the timer and an animation end in HandleAnimationComplete, which
 * raises OnAnimationCompete for the dialog.
 */
#include "rewards/crates/dialogs/CrateCardReveal.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "characters/cards/UpgradableCardDisplay.h"
#include "characters/records/CrateCardFactories.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreBlueprintFactories.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/ShardData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "rewards/crates/FixedCrateItems.h"

using Moorfield::Core::Debug;

namespace Features::Crates::Dialog {

namespace {

// One maker shared by all reveals, held in the wiring table and not in a component; an empty
// function selects FactoryCard.
CrateCardReveal::CardMaker& Maker() {
    return Engine::Wired<CrateCardReveal::CardMaker, struct CrateCardRevealCardMakerTable>("rewards");
}

// Any missing link in the chain from configuration to factory gives null, which DisplayData turns
// into the plain face.
Engine::Node* FactoryCard(const DrawnCrateItem& drawn) {
    const CoreConfigurationData* core = ScreenServices::Current().core;
    const auto factories = core != nullptr ? core->coreBlueprintFactories() : nullptr;
    const auto factory = factories != nullptr ? factories->crateCardFactory() : nullptr;
    return factory != nullptr ? factory->GenerateCard(drawn) : nullptr;
}

UserDataContent ContentMode() {
    return ScreenServices::Current().Content();
}

// A quantity as a whole count the card shows: a quantity that is no finite
// number shows 0, one beyond the 32-bit range its limit.
int32_t WholeQuantity(double quantity) {
    // The range tests come before the cast because converting a non-finite or out-of-range double
    // to int32_t is undefined. Infinity is caught here and gives 0, not the limit. The cast drops
    // the fraction: 3.9 gives 3, while 5e9 gives 2147483647.
    if (!std::isfinite(quantity) || quantity <= 0)
        return 0;
    if (quantity >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(quantity);
}

}  // namespace

void CrateCardReveal::SetCardMaker(CardMaker maker) {
    Maker() = std::move(maker);
}

void CrateCardReveal::Awake() {
    // Whatever the blueprint holds under the card container is cleared, and the quantity and plain
    // face are hidden, so nothing shows before the first Render.
    HideQuantity();
    if (Engine::Node* container = _cardContainer.Get())
        for (Engine::Node* child : container->children())
            Engine::Node::Destroy(child);
    if (Engine::Node* plain = _plainCard.Get())
        plain->SetActive(false);
}

void CrateCardReveal::OnDestroy() {
    if (Engine::Node* card = _cardDisplay.Get())
        Engine::Node::Destroy(card);
}

std::string CrateCardReveal::QuantityText(int32_t quantity) {
    try {
        // Formatting may throw; the catch below then writes the bare digits, so 1500 becomes
        // "x1500" and the reveal goes on.
        return "x" + FormattingUtilities::FormatDoubles(quantity, true, false, 0, true, false);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[CrateCardReveal] the quantity cannot be written: ") + error.what());
        return "x" + std::to_string(quantity);
    }
}

void CrateCardReveal::Render(const DrawnCrateItem& drawn, int32_t offset) {
    // Without an item the card already on show stays as it is, whereas DisplayData called directly
    // would remove it.
    if (drawn.item == nullptr)
        return;
    DisplayData(drawn, offset);
    const CrateContentType type = drawn.item->GetCrateContentType();
    // Other content types hide the counter, which also clears one left by an earlier card or
    // shard. Currencies carry their amount in the plain face's name instead.
    if (type == CrateContentType::Card || type == CrateContentType::Shard)
        DisplayQuantity(WholeQuantity(drawn.quantity));
    else
        HideQuantity();
    if (Engine::Animator* sparkles = _sparkles.Get())
        sparkles->SetTrigger("Sparkle");
}

void CrateCardReveal::DisplayData(const DrawnCrateItem& drawn, int32_t offset) {
    // The old card goes first and the reference is emptied at once, so card() is null on the early
    // returns and the plain face path below.
    if (Engine::Node* previous = _cardDisplay.Get())
        Engine::Node::Destroy(previous);
    _cardDisplay = Engine::Ref<Engine::Node>();
    if (drawn.item == nullptr)
        return;
    const CrateItemDataBase& item = *drawn.item;
    // An installed maker replaces the factory completely: when it returns null the plain face
    // shows, and the factory is not tried.
    Engine::Node* made = Maker() ? Maker()(drawn) : FactoryCard(drawn);
    Engine::Node* container = _cardContainer.Get();
    if (made == nullptr || container == nullptr) {
        // A card made while there is no container has no place to go and no reference holding it,
        // so it is destroyed here.
        if (made != nullptr)
            Engine::Node::Destroy(made);
        ShowPlainFace(drawn);
        return;
    }
    if (Engine::Node* plain = _plainCard.Get())
        plain->SetActive(false);
    made->SetParent(container);
    // The local transform is set after the parenting, so the card sits unrotated at the
    // container's origin whatever values it was made with.
    if (Engine::Transform* transform = Engine::GetTransform(made)) {
        transform->localRotation = Engine::Quaternion::identity();
        transform->localPosition = {0, 0, 0};
        transform->localScale = {1, 1, 1};
        // Characters take the blueprint's scale in x and y, and the card back is given the same
        // scale so that both sides match in size.
        if (item.GetCrateContentType() == CrateContentType::Character) {
            transform->localScale = {_characterItemScale, _characterItemScale, 0};
            if (Engine::Node* back = _cardBackDisplay.Get())
                if (Engine::Transform* backTransform = Engine::GetTransform(back))
                    backTransform->localScale = {_characterItemScale, _characterItemScale, 0};
        }
    }
    _cardDisplay = Engine::Ref<Engine::Node>(made);
    // The count offset applies to cards with an UpgradableCardDisplay; for other cards it is
    // dropped.
    if (auto* upgradable = made->GetComponent<UpgradableCardDisplay>())
        upgradable->DisplayCardCountOffset(offset);
}

// Builds the name and picture from the first source that fits: progress data, then shards, then a
// currency. The currency texts depend on the content mode, so they are looked up at the time of
// showing.
void CrateCardReveal::ShowPlainFace(const DrawnCrateItem& drawn) {
    Engine::Node* plain = _plainCard.Get();
    if (plain == nullptr || drawn.item == nullptr)
        return;
    const CrateItemDataBase& item = *drawn.item;
    plain->SetActive(true);
    std::string name;
    std::shared_ptr<Engine::Sprite> icon;
    const ScreenServices game = ScreenServices::Current();
    const CoreConfigurationData* core = game.core;
    if (const IProgressData* progress = item.GetProgressData()) {
        name = progress->GetDisplayName();
        icon = progress->GetDisplayIcon();
    } else if (const auto* shards = dynamic_cast<const GameShardCrateItem*>(&item);
               shards != nullptr && shards->shardData() != nullptr) {
        // Shards have no card of their own: the plain face shows their picture.
        name = shards->GetRewardName();
        icon = shards->shardData()->GetDisplayIcon();
    } else if (const UserDataCurrency currency = CurrencyOfCrateItem(item);
               currency != UserDataCurrency::None && core != nullptr) {
        name = core->GetCurrencyNameFromCurrency(currency, ContentMode(), nullptr, game.texts);
        icon = core->GetCurrencySpriteFromCurrency(currency, ContentMode(), nullptr);
        // Cash with a quantity of 0 shows its name alone, while another currency with 0 still gets
        // the number in front. The name is assigned after formatting succeeds, so a throw leaves
        // it intact.
        if (currency != UserDataCurrency::Cash || drawn.quantity > 0)
            try {
                name = FormattingUtilities::FormatDoubles(drawn.quantity, true, false, 0, true, false) + " " +
                       name;
            } catch (const std::exception&) {
                // An amount that cannot be written shows the currency alone.
            }
    }
    // Covers items that matched no source above as well as sources whose own name is empty.
    if (name.empty())
        name = item.GetRewardName();
    if (Engine::RichText* text = _plainCardName.Get())
        text->SetText(name);
    if (Engine::Image* image = _plainCardIcon.Get()) {
        image->SetSprite(icon);
        // The image is switched off when there is no picture, and on again for a later item that
        // has one.
        image->SetEnabled(icon != nullptr);
    }
}

void CrateCardReveal::DisplayQuantity(int32_t quantity) {
    if (Engine::RichText* text = _cardQuantityText.Get())
        text->SetText(QuantityText(quantity));
    if (Engine::Node* display = _quantityDisplay.Get())
        display->SetActive(true);
}

void CrateCardReveal::HideQuantity() {
    if (Engine::Node* display = _quantityDisplay.Get())
        display->SetActive(false);
}

// An animator without a controller counts as no animation, since no state could then call
// HandleAnimationComplete.
bool CrateCardReveal::HasRevealAnimation() const {
    const Engine::Animator* animator = _animator.Get();
    return animator != nullptr && animator->runtimeAnimatorController != nullptr;
}

void CrateCardReveal::PlayInit() {
    // A timer left from the previous item must not run on, or it would report the end of a reveal
    // that has not started.
    if (_revealEnd && !_revealEnd.IsDone())
        StopRoutine(_revealEnd);
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger("Start");
}

void CrateCardReveal::PlayReveal() {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger("Reveal");
    // The timer is used only where no animation can report the end; starting both would raise the
    // event twice. A timer still pending is stopped first, so repeated calls leave one running.
    if (!HasRevealAnimation()) {
        if (_revealEnd && !_revealEnd.IsDone())
            StopRoutine(_revealEnd);
        _revealEnd = StartRoutine(EndRevealAfter(_revealSeconds));
    }
}

// Cancelling the timer means that a reveal without an animation raises no end event after this
// call. The caller has to treat the reveal as over by itself, as CrateDialog::SkipToEndOfAnimation
// does.
void CrateCardReveal::PlayFinish() {
    if (_revealEnd && !_revealEnd.IsDone())
        StopRoutine(_revealEnd);
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger("Finish");
}

Engine::Routine CrateCardReveal::EndRevealAfter(float seconds) {
    // A negative, NaN or infinite delay becomes 0, so a bad blueprint value cannot keep the end
    // from coming.
    co_yield Engine::WaitForSeconds{std::isfinite(seconds) && seconds > 0 ? double(seconds) : 0.0};
    HandleAnimationComplete();
}

void CrateCardReveal::HandleAnimationComplete() {
    OnAnimationCompete();
}

void CrateCardReveal::RegisterType() {
    // The function-local static runs the registration once, however often RegisterType is called.
    // The strings are the names the fields are registered under, so renaming a member does not
    // require changing its string.
    static const bool once = [] {
        using Engine::Fields;
        using R = CrateCardReveal;
        Fields::Register<R, Engine::SerializableComponent>(
            "CrateCardReveal",
            {Fields::Field("_quantityDisplay", &R::_quantityDisplay),
             Fields::Field("_cardQuantityText", &R::_cardQuantityText),
             Fields::Field("_sparkles", &R::_sparkles), Fields::Field("_cardContainer", &R::_cardContainer),
             Fields::Field("_cardBackDisplay", &R::_cardBackDisplay),
             Fields::Field("_characterItemScale", &R::_characterItemScale),
             Fields::Field("_animator", &R::_animator), Fields::Field("_plainCard", &R::_plainCard),
             Fields::Field("_plainCardName", &R::_plainCardName),
             Fields::Field("_plainCardIcon", &R::_plainCardIcon),
             Fields::Field("_revealSeconds", &R::_revealSeconds)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Crates::Dialog
