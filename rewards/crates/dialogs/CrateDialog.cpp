/*
 * Runs the opening of a crate from the closed trunk to the last item. Show resets the state, makes
 * the card reveal if needed and queues the character and costume unlocks. The first tap opens the
 * trunk and leads to ShowItem; later taps either cut a running reveal short or move to the next
 * item, and the tap after the last one runs CloseSequence. That closes the crate, saves, reports,
 * closes the dialog and then plays the queued unlocks. The outside effects go through services(),
 * where an empty hook means the default defined here.
 */
#include "rewards/crates/dialogs/CrateDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/GameTelvarEvents.h"
#include "characters/ShardUtilities.h"
#include "characters/ports/CharacterReveals.h"
#include "characters/screens/ScreenServices.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "rewards/crates/UnlockCrateItems.h"
#include "rewards/crates/dialogs/CrateCardReveal.h"
#include "rewards/records/CrateData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Crates::Dialog {

namespace {

const CoreConfigurationData* Core() {
    return ScreenServices::Current().core;
}

// Chooses between the two presentation sounds: true gives the ordinary card sound, and types not
// listed get the fancy one.
bool IsCardPresentItem(const CrateItemDataBase& item) {
    switch (item.GetCrateContentType()) {
        case CrateContentType::Cash:
        case CrateContentType::Card:
        case CrateContentType::Liquors:
        case CrateContentType::ZoltCoins:
            return true;
        default:
            return false;
    }
}

CharacterReveals* DefaultReveals() {
    return ShardUtilities::services().reveals;
}

// Without a user data service the crate is not closed, and the rest of the closing sequence goes
// on regardless.
void DefaultCloseCrate(CrateType type) {
    if (UserDataService* players = ScreenServices::Current().userData)
        players->CloseCrate(type);
}

void DefaultSaveRemote() {
    // The program installs the save (services().saveRemote); without it the
    // game's own periodic save keeps the opening.
}

void DefaultReport(const CrateDialog::CrateDialogTelvarData& data) {
    std::vector<Moorfield::Services::Telvar::RewardedItem> rewarded;
    // Draws without an item are left out, so the event may list fewer rewards than were drawn.
    for (const DrawnCrateItem& drawn : data.rewards)
        if (drawn.item != nullptr)
            rewarded.push_back({drawn.item->GetRewardName(), drawn.quantity});
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(Moorfield::Services::Telvar::TrunkOpenedEvent(
        data.sourceForTelvar, data.subSourceForTelvar, data.itemTypeForTelvar, data.itemNameForTelvar,
        data.idleCurrencyReward, rewarded));
}

void DefaultShowInterstitial() {
    // No ad network ships with the game: the placement is named and nothing is shown.
    const bool event = ScreenServices::Current().Content() == UserDataContent::TimeLimitedEvent;
    Debug::Log(std::string("[CrateDialog] no interstitial to show for FreeTrunkInterstitialAds,") +
               (event ? "event" : "main"));
}

// Marks the opening on the game's screen manager; CrateDialog raises it in Show and lowers it in
// CloseSequence or OnDestroy.
void DefaultOpeningInProgress(bool on) {
    if (GameScreenManager* screens = ScreenServices::Current().gameScreens)
        screens->isCrateOpeningInProgress = on;
}

}  // namespace

CrateDialog::Services& CrateDialog::services() {
    return Engine::Wired<Services>("rewards");
}

// Plays the queue one reveal at a time: a reveal gets a callback that calls PlayNext again. The
// callback holds the queue by shared pointer, so the queue lives on after the dialog has gone.
// With characters A and B and costume C the order is A, B, C, and the call after C finds both
// lists empty and stops.
void CrateUnlockReveals::PlayNext(const std::shared_ptr<CrateUnlockReveals>& queue) {
    if (queue == nullptr)
        return;
    // The service is asked again at every step, so one that has gone away is noticed between two
    // reveals. Without it the remaining entries are dropped one by one.
    CharacterReveals* reveals = queue->reveals ? queue->reveals() : nullptr;
    auto next = [queue] { PlayNext(queue); };
    if (!queue->characters.empty()) {
        std::shared_ptr<CharacterData> character = std::move(queue->characters.front());
        // The entry is removed before its reveal starts, so a callback that arrives at once sees
        // the next entry and not the same one again.
        queue->characters.pop_front();
        if (reveals != nullptr && character != nullptr)
            reveals->StartAbstractCharacterRevealSequence(std::move(character), next, std::nullopt);
        else
            PlayNext(queue);
        return;
    }
    if (!queue->costumes.empty()) {
        std::shared_ptr<CostumeData> costume = std::move(queue->costumes.front());
        queue->costumes.pop_front();
        if (reveals != nullptr && costume != nullptr)
            reveals->StartCostumeReveal(std::move(costume), next);
        else
            PlayNext(queue);
    }
}

void CrateDialog::OnDestroy() {
    // Both subscriptions are dropped first, since their handlers capture this.
    _revealDone = {};
    _tapClick = {};
    // True here when the dialog ends before CloseSequence has finished; the flag must still be
    // lowered, or the game would go on believing that a crate is being opened.
    if (_showing) {
        if (const auto& set = services().setOpeningInProgress; set)
            set(false);
        else
            DefaultOpeningInProgress(false);
    }
    _showing = false;
    DialogBase::OnDestroy();
}

// A custom getter has the last word: if it returns null, the configured chest art is not tried.
std::shared_ptr<Engine::Sprite> CrateDialog::ChestIcon(bool closed) const {
    const auto& custom = closed ? _getClosedCrateIcon : _getOpenCrateIcon;
    if (custom)
        return custom();
    const CoreConfigurationData* core = Core();
    return core != nullptr ? core->GetChestIconForType(_currentCrateArtType, closed) : nullptr;
}

// Takes art and type from the crate and forwards to the overload below, which does the work and
// keeps no reference to the crate.
void CrateDialog::Show(const CrateData& crate, Items items, CrateDialogTelvarData telvar, bool sourceIsIAP) {
    Show(std::move(items), crate.crateArtType(), crate.crateType(), std::move(telvar), sourceIsIAP);
}

void CrateDialog::Show(Items items, ChestArt art, CrateType type, CrateDialogTelvarData telvar,
                       bool sourceIsIAP) {
    node()->SetActive(true);
    // Set together with the raised flag, so OnDestroy knows that there is something to lower.
    _showing = true;
    if (const auto& set = services().setOpeningInProgress; set)
        set(true);
    else
        DefaultOpeningInProgress(true);

    // The reveal: a fresh copy of the configured blueprint where the placeholder stands.
    if (_crateCardReveal.Get() == nullptr) {
        // Reached while the dialog has no reveal yet; a later Show uses the existing one again and
        // does not subscribe twice.
        std::shared_ptr<Engine::Blueprint> blueprint;
        if (const auto& configured = services().revealBlueprint; configured) {
            blueprint = configured();
        } else if (const CoreConfigurationData* core = Core()) {
            if (const auto* reference = core->crateCardRevealBlueprint())
                blueprint = LoadedAsset(*reference);
        }
        Engine::Node* container = _container.Get();
        if (blueprint != nullptr && container != nullptr) {
            Engine::Node* made = Engine::Documents::InstantiateClone(*blueprint, container);
            CrateCardReveal* reveal = made != nullptr ? made->GetComponent<CrateCardReveal>() : nullptr;
            // A clone without the component is of no use and would stay visible in the container,
            // so it is destroyed after logging. The opening still goes on, and taps then step
            // through the items without a card.
            if (reveal == nullptr) {
                Debug::LogError("[CrateDialog] the card reveal blueprint holds no CrateCardReveal");
                if (made != nullptr)
                    Engine::Node::Destroy(made);
            } else {
                if (Engine::Node* placeholder = _cardObject.Get()) {
                    // A sibling index has meaning only among children of one parent, so it is
                    // taken over just when the placeholder sits in the same container.
                    if (placeholder->parent() == container)
                        made->SetSiblingIndex(placeholder->GetSiblingIndex());
                    const Engine::RectTransform* from = Engine::RectTransform::Of(placeholder);
                    // Anchors, size and position are copied from the placeholder, so the card
                    // stands where the blueprint laid it out.
                    if (Engine::RectTransform* to = Engine::RectTransform::Of(made);
                        from != nullptr && to != nullptr)
                        to->SetLayout(from->anchorMin(), from->anchorMax(), from->sizeDelta(),
                                      from->anchoredPosition());
                }
                _crateCardReveal = Engine::Ref<CrateCardReveal>(reveal);
                _revealDone = reveal->OnAnimationCompete.Subscribe([this] { HandleAnimationComplete(); });
            }
        } else {
            Debug::LogError(
                "[CrateDialog] no card reveal blueprint is configured: the items cannot be shown");
        }
    }

    _currentCrateArtType = art;
    _telvarData = std::move(telvar);
    _rewardItems = std::move(items);
    _crateType = type;
    _sourceIsIAP = sourceIsIAP;
    // From here the state of a previous showing is overwritten; _index names the item on show and
    // starts at the first.
    _index = 0;
    _isCrateOpen = false;
    _isAnimationPlaying = false;
    // Back presses are ignored until ShowItem has put the first item on show.
    _readyForBackButton = false;
    _closing = false;
    if (Engine::Node* remaining = _remaining.Get())
        remaining->SetActive(false);
    if (Engine::Node* next = _crateContinueButton.Get())
        next->SetActive(false);
    if (Engine::Image* trunk = _trunkIcon.Get()) {
        // The argument true asks for the closed chest; HandleButtonTapped asks again with false
        // when the trunk opens.
        const auto icon = ChestIcon(true);
        trunk->SetSprite(icon);
        trunk->SetEnabled(icon != nullptr);
    }
    _isTimerCrate = type == CrateType::Timer;

    // Each showing gets its own queue, so reveals still playing from an earlier one keep theirs.
    // Items of other types, repeaters among them, are not queued.
    _unlocks = std::make_shared<CrateUnlockReveals>();
    for (const DrawnCrateItem& drawn : _rewardItems) {
        const CrateItemDataBase* item = drawn.item.get();
        if (const auto* character = dynamic_cast<const GameCharacterCrateItem*>(item)) {
            if (character->character() != nullptr)
                _unlocks->characters.push_back(character->character());
        } else if (const auto* costume = dynamic_cast<const GameCostumeCrateItem*>(item)) {
            if (costume->costume() != nullptr)
                _unlocks->costumes.push_back(costume->costume());
        }
    }

    if (Engine::Button* tap = _tapArea.Get()) {
        tap->node()->SetActive(true);
        // Subscribes once for the dialog's life; a second subscription would make one tap count as
        // two.
        if (!_tapClick)
            _tapClick = tap->onClick.Subscribe([this] { HandleButtonTapped(); });
    }
    // Counts the items including the one on show and is clamped because size_t can exceed the
    // 32-bit range. With three items it starts at 3, and ShowItem later writes 2 while the first
    // is shown.
    _itemsRemaining =
        int32_t(std::min<size_t>(_rewardItems.size(), size_t(std::numeric_limits<int32_t>::max())));
    if (Engine::RichText* text = _remainingText.Get())
        text->SetText(std::to_string(_itemsRemaining));
    OnShow();
    SetupInitialState();
}

void CrateDialog::OnShow() {
    PlayConfiguredSound(&AudioConfigurationData::trunkAppears);
}

void CrateDialog::SetupInitialState() {
    if (CrateCardReveal* reveal = _crateCardReveal.Get())
        reveal->PlayInit();
}

void CrateDialog::SetTapInteractable(bool on) {
    if (Engine::Button* tap = _tapArea.Get())
        tap->SetInteractable(on);
}

void CrateDialog::StartShowItem() {
    // Stops a run that is still going, so two routines never work on the same reveal.
    if (_showItem && !_showItem.IsDone())
        StopRoutine(_showItem);
    _showItem = StartRoutine(ShowItem());
}

// One handler for the whole opening, chosen by state: closed trunk, running reveal, or item fully
// shown. With three items and the reveals left to finish, the first tap opens the trunk, the
// second and third bring items two and three, and the fourth closes.
void CrateDialog::HandleButtonTapped() {
    if (_closing || isClosed())
        return;
    if (!_isCrateOpen) {
        _isCrateOpen = true;
        // With an animator the trunk plays its opening; without one the icon is swapped for the
        // open chest.
        if (Engine::Animator* trunk = _trunkObject.Get())
            trunk->SetTrigger("Opening");
        else if (Engine::Image* icon = _trunkIcon.Get()) {
            const auto open = ChestIcon(false);
            icon->SetSprite(open);
            icon->SetEnabled(open != nullptr);
        }
        if (Engine::Button* tap = _tapArea.Get())
            tap->node()->SetActive(true);
        if (_isHelperShowing)
            if (Engine::Node* helper = _helper.Get())
                helper->SetActive(false);
        _isHelperShowing = false;
        if (Engine::Node* remaining = _remaining.Get())
            remaining->SetActive(true);
        PlayConfiguredSound(&AudioConfigurationData::trunkPop);
        // Taps are blocked until ShowItem enables them again, so a quick second tap cannot skip an
        // item that has not appeared.
        SetTapInteractable(false);
        // Without a trunk animator nothing would call FinishCrateOpen, so the first item starts
        // right here. With one, starting here as well would show it before the trunk is open.
        if (_trunkObject.Get() == nullptr)
            StartShowItem();
        return;
    }
    // A tap during the reveal only finishes it: neither the index nor the remaining count moves,
    // and the next tap advances.
    if (_isAnimationPlaying) {
        SkipToEndOfAnimation();
        // A count of 1 means the last item is on show. The button is shown here because PlayFinish
        // cancels the reveal's timer, so HandleAnimationComplete may not follow.
        if (_itemsRemaining == 1)
            if (Engine::Node* next = _crateContinueButton.Get())
                next->SetActive(true);
        return;
    }
    --_itemsRemaining;
    // The size is cast to a signed type before subtracting: for an empty crate this compares 0
    // with -1 and closes, where an unsigned 0 - 1 would wrap to a huge number. With three items it
    // closes at index 2.
    if (_index >= int32_t(_rewardItems.size()) - 1) {
        CloseSequence();
        return;
    }
    ++_index;
    // Taps stay blocked from here until the next item is up; PlayInit resets the reveal before
    // ShowItem renders into it.
    SetTapInteractable(false);
    SetupInitialState();
    StartShowItem();
}

// Starts the first item after the trunk's opening animation. The guard covers a call that comes in
// after the dialog has begun to close.
void CrateDialog::FinishCrateOpen() {
    if (!_closing && !isClosed())
        StartShowItem();
}

void CrateDialog::SkipToEndOfAnimation() {
    // Cleared here and not left to the reveal, which raises no end event once PlayFinish has
    // stopped its timer. Otherwise each further tap would be taken as another skip.
    _isAnimationPlaying = false;
    if (CrateCardReveal* reveal = _crateCardReveal.Get())
        reveal->PlayFinish();
}

void CrateDialog::HandleAnimationComplete() {
    _isAnimationPlaying = false;
    if (_itemsRemaining == 1)
        if (Engine::Node* next = _crateContinueButton.Get())
            next->SetActive(true);
}

// Back acts as a tap on an open crate, so it skips or advances and does not abandon the opening;
// it never opens a closed trunk.
void CrateDialog::HandleBackButtonPressed() {
    if (!_readyForBackButton)
        return;
    if (_isCrateOpen)
        HandleButtonTapped();
}

// Shows the item at _index. The body has no wait in it, so a run goes from the label to enabling
// the taps in one go, while the reveal plays on by itself.
Engine::Routine CrateDialog::ShowItem() {
    // Writes how many items follow this one; the max keeps an empty crate at 0 where it would read
    // -1.
    if (Engine::RichText* text = _remainingText.Get())
        text->SetText(std::to_string(std::max(_itemsRemaining - 1, 0)));
    // Set before PlayReveal, so an end event raised during that call can clear it again.
    _isAnimationPlaying = true;
    const size_t at = size_t(std::max(_index, 0));
    // The item is held: the reveal's listeners may end this dialog.
    const DrawnCrateItem drawn = at < _rewardItems.size() ? _rewardItems[at] : DrawnCrateItem{};
    const std::shared_ptr<CrateItemDataBase>& item = drawn.item;
    // A reference that becomes null when the dialog is destroyed; it is tested below before
    // members are touched again.
    Engine::Ref<CrateDialog> self(this);
    if (item != nullptr) {
        // Counting starts after the current item, so with the same card at positions 0 and 2,
        // showing position 0 passes the later draw in the offset.
        const int32_t offset = CrateData::GetRemainingDuplicateCount(_rewardItems, *item, _index + 1);
        if (CrateCardReveal* reveal = _crateCardReveal.Get()) {
            reveal->Render(drawn, offset);
            reveal->PlayReveal();
        }
        PlayConfiguredSound(IsCardPresentItem(*item) ? &AudioConfigurationData::cardPresent
                                                     : &AudioConfigurationData::fancyCardPresent);
    } else {
        // Nothing to turn over (an empty crate): the tap that follows closes.
        _isAnimationPlaying = false;
    }
    if (self.Get() == nullptr)
        co_return;
    // Re-enables the taps blocked by HandleButtonTapped, while the reveal is still running, which
    // is what lets a tap skip it.
    SetTapInteractable(true);
    _readyForBackButton = true;
    co_return;
}

void CrateDialog::CloseSequence() {
    // Together with the assignment below this keeps the crate from being closed and reported
    // twice, even if a hook calls back into the dialog.
    if (_closing)
        return;
    _closing = true;
    // Everything the close needs is taken first: each step below may reach a
    // listener that ends this dialog.
    const std::shared_ptr<CrateUnlockReveals> unlocks = std::move(_unlocks);
    // Copies and not references: closing the dialog clears its items and may destroy it, yet the
    // steps below still need these values.
    const CrateType type = _crateType;
    const CrateDialogTelvarData telvar = _telvarData;
    const bool timerCrate = _isTimerCrate;
    // Copied by value, so the same set of hooks serves the whole sequence even if one of them
    // replaces the installed services.
    const Services hooks = services();
    Engine::Ref<CrateDialog> self(this);

    // The crate is closed before the save is asked for, so the save can include the closing.
    if (hooks.closeCrate)
        hooks.closeCrate(type);
    else
        DefaultCloseCrate(type);
    Debug::Log("Forcing remote save after crate opening.");
    if (hooks.saveRemote)
        hooks.saveRemote();
    else
        DefaultSaveRemote();
    if (hooks.reportOpened)
        hooks.reportOpened(telvar);
    else
        DefaultReport(telvar);
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[CrateOpened] Crate Opened",
                                                     {{"crateType", telvar.itemTypeForTelvar},
                                                      {"crateName", telvar.itemNameForTelvar},
                                                      {"source", telvar.sourceForTelvar},
                                                      {"subSource", telvar.subSourceForTelvar}});
    // An earlier hook may have destroyed the dialog; the remaining steps use the local copies and
    // run either way.
    if (CrateDialog* dialog = self.Get())
        dialog->Close();
    if (timerCrate) {
        if (hooks.showInterstitial)
            hooks.showInterstitial();
        else
            DefaultShowInterstitial();
    }
    // Lowered after the dialog has closed and the interstitial was asked for, and before the
    // unlock reveals start.
    if (hooks.setOpeningInProgress)
        hooks.setOpeningInProgress(false);
    else
        DefaultOpeningInProgress(false);
    // Tells OnDestroy that the flag is already down, so it is not lowered a second time.
    if (CrateDialog* dialog = self.Get())
        dialog->_showing = false;
    // The unlocks play once the dialog has gone, characters first, in item order.
    if (unlocks != nullptr) {
        // The queue receives the lookup function and not the service itself, so PlayNext can ask
        // again at each step after the dialog is gone.
        unlocks->reveals = hooks.reveals ? hooks.reveals : std::function<CharacterReveals*()>(DefaultReveals);
        CrateUnlockReveals::PlayNext(unlocks);
    }
}

// Does nothing once CloseSequence has run, because the queue was moved out and _unlocks is null,
// which PlayNext accepts.
void CrateDialog::HandleRemainingRewardReveal() {
    CrateUnlockReveals::PlayNext(_unlocks);
}

void CrateDialog::Update() {
    // Counts down while the dialog is updated; once below zero with the trunk still closed, the
    // hint appears. Opening the crate hides it, and the _isCrateOpen test keeps it from coming
    // back.
    _helperTimer -= float(Engine::Time::deltaTime());
    if (!_isCrateOpen && _helperTimer < 0 && !_isHelperShowing)
        if (Engine::Node* helper = _helper.Get()) {
            helper->SetActive(true);
            _isHelperShowing = true;
        }
    DialogBase::Update();
}

void CrateDialog::OnClosed() {
    DialogBase::OnClosed();
    // Releases the drawn items after the base class has handled the close; CloseSequence therefore
    // works from its own copy of the report data.
    _rewardItems.clear();
}

void CrateDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = CrateDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "CrateDialog",
            {Fields::Field("_trunkIcon", &D::_trunkIcon), Fields::Field("_trunkObject", &D::_trunkObject),
             Fields::Field("_remaining", &D::_remaining), Fields::Field("_remainingText", &D::_remainingText),
             Fields::Field("_container", &D::_container), Fields::Field("_cardObject", &D::_cardObject),
             Fields::Field("_tapArea", &D::_tapArea), Fields::Field("_helper", &D::_helper),
             Fields::Field("_crateContinueButton", &D::_crateContinueButton),
             Fields::Field("_notificationName", &D::_notificationName)});
        // The reveal's type is registered here too, because Show looks for that component on the
        // blueprint's clone.
        CrateCardReveal::RegisterType();
        return true;
    }();
    (void)once;
}

}  // namespace Features::Crates::Dialog
