/*
 * Builds a scrolling list of character cards for the current content and routes taps on them to a
 * shard unlock or to the upgrade dialog. The screen counts unlocked characters and repeaters,
 * compares them with cached counts and change flags, and either rebuilds the list or just
 * refreshes its cards. Player events set those flags and the next entry acts on them, while a
 * content change rebuilds at once. A rebuild clears the list before setting it up, since setup
 * appends. Callbacks that can outlive the screen hold a reference to it that they test before use.
 */
#include "map/CharacterScreen.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "characters/ShardUtilities.h"
#include "characters/cards/CharacterListCards.h"
#include "characters/ports/CharacterUpgradeSetup.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/ports/ICharacter.h"
#include "economy/ports/PlayerRepeaters.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "map/HudManager.h"
#include "map/ListScroll.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BadgeNotificationService.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

constexpr const char* kLog = "[CharacterScreen] ";

// Looked up anew at each use instead of being kept, so callers see the services as they stand at
// that moment; single members can be null and are tested where used.
ScreenServices Running() {
    return ScreenServices::Current();
}

bool IsRepeater(const AbstractCharacterData& data) {
    return dynamic_cast<const RepeaterData*>(&data) != nullptr;
}

// The characters of the current content, in the design data's order.
std::vector<std::shared_ptr<AbstractCharacterData>> CharacterList() {
    const ScreenServices services = Running();
    // Without design data the list is empty, so callers count zero characters and build no cards
    // instead of failing.
    if (services.data == nullptr)
        return {};
    return services.Content() == UserDataContent::TimeLimitedEvent
               ? services.data->allEventCharactersData()
               : services.data->allPermanentCharactersData();
}

// The shard data a character is unlocked with: its own, or the generic kind.
std::shared_ptr<ShardData> UnlockShardData(AbstractCharacterData& data) {
    if (data.ShardType() == ShardData::RewardType::Generic)
        return ShardUtilities::GetShardData("Generic");
    return data.shardData();
}

// The player holds shards the character is unlocked with.
bool HoldsShards(AbstractCharacterData& data) {
    // A character unlocked by its own kind needs a shard record and more than zero of that kind.
    // One unlocked by generic shards looks at the shared generic amount, and other reward types
    // never count as held.
    switch (data.ShardType()) {
        case ShardData::RewardType::Unlock: {
            const std::shared_ptr<ShardData> shard = data.shardData();
            return shard != nullptr && ShardUtilities::GetShardAmount(shard->shardType()) > 0;
        }
        case ShardData::RewardType::Generic:
            return ShardUtilities::GetShardAmount("Generic") > 0;
        default:
            return false;
    }
}

// Unlocks the character from the shards held (its own kind at once with its
// reveal; the generic kind through the unlock-ready offer); false when the
// shards do not allow it.
bool UnlockFromShards(const std::shared_ptr<AbstractCharacterData>& data) {
    const std::shared_ptr<ShardData> shard = UnlockShardData(*data);
    const UserDataContent content = ShardUtilities::services().ContentMode();
    // The shard calls take a repeater separately from the shard. It stays null for a plain
    // character, which is then identified by its shard alone.
    const std::shared_ptr<AbstractCharacterData> repeater = IsRepeater(*data) ? data : nullptr;
    // The check comes before either unlock path, so a refusal changes nothing and the tap can go
    // on to the upgrade dialog.
    if (shard == nullptr || !ShardUtilities::CanAwardUnlock(shard.get(), content, repeater))
        return false;
    if (data->ShardType() != ShardData::RewardType::Generic)
        ShardUtilities::AwardUnlock(shard, content, repeater, {});
    else
        ShardUtilities::ShowUnlockPopUp(ShardUtilities::GetShard(*shard), shard, repeater, {});
    // True also covers the generic case, where just the offer has been shown. The caller stops
    // there, so the upgrade dialog does not open on top of the offer.
    return true;
}

std::shared_ptr<Engine::Blueprint> CardBlueprint(bool full) {
    // An installed hook decides alone: if it returns null, the art configuration is not tried as a
    // fallback.
    if (const auto& chosen = CharacterScreen::hooks().cardBlueprint)
        return chosen(full);
    const CoreConfigurationData* core = Running().core;
    const std::shared_ptr<ArtConfigurationData> art =
        core != nullptr ? core->artConfigurationData() : nullptr;
    if (!art)
        return nullptr;
    return full ? art->characterCardBlueprint() : art->lockedCharacterCardBlueprint();
}

}  // namespace

// Strips space characters and nothing else, so names that differ just in their spaces give the
// same node name.
std::string CharacterScreenList::CardName(const AbstractCharacterData& data) {
    std::string name;
    for (char c : data.GetDisplayName())
        if (c != ' ')
            name += c;
    return name + "Card";
}

// --- CharacterScreenList ---

void CharacterScreenList::Initialize() {
    // A missing container is logged here and then tolerated: SetupCard returns early without it,
    // so the screen opens with an empty list.
    if (!_characterContainer)
        Debug::LogError(std::string(kLog) +
                        "_characterContainer is null. Please assign it to CharacterScreenList.");
    _cardDisplays.clear();
    _areCardsInitialized = false;
}

// Does nothing until a Setup has run to its end. After that the flag stays set, so later rebuilds
// do clear the previous cards.
void CharacterScreenList::Clear() {
    if (!_areCardsInitialized)
        return;
    // A card may have been destroyed elsewhere in the meantime; its reference then yields null and
    // the card is skipped.
    for (const Engine::Ref<Engine::Component>& card : _cardDisplays)
        if (Engine::Component* alive = card.Get()) {
            if (auto* display = dynamic_cast<ICardDisplay*>(alive))
                display->Cleanup();
            Engine::Node* node = alive->node();
            // Detaching first takes the old card out of the container straight away, so it is not
            // among the children when the new cards are laid out.
            node->SetParent(nullptr);
            Engine::Node::Destroy(node);
        }
    _cardDisplays.clear();
}

// Appends a card for each non-null entry, in the order given. Call Clear first on a rebuild, or
// the old cards stay beside the new ones. An exception from SetupCard leaves the loop, so the
// remaining entries get no card in that pass.
void CharacterScreenList::Setup(const PressListener& onPressed,
                                const std::vector<std::shared_ptr<AbstractCharacterData>>& list) {
    if (Engine::Node* container = _characterContainer.Get())
        container->SetActive(true);
    const CharacterScreen::Hooks& hooks = CharacterScreen::hooks();
    for (const std::shared_ptr<AbstractCharacterData>& data : list) {
        if (!data)
            continue;
        const bool isRepeater = IsRepeater(*data);
        // Shards are looked up for repeaters alone. A locked plain character therefore keeps its
        // locked card even when its shards are held.
        const bool hasShards =
            isRepeater && (hooks.holdsShards ? hooks.holdsShards(*data) : HoldsShards(*data));
        SetupCard(data, data->IsUnlocked(), hasShards, onPressed);
    }
    _areCardsInitialized = true;
}

// Picks the card by two flags. An unlocked character gets the full blueprint in the Unlocked
// state; a locked repeater with shards gets the full blueprint in the Locked state; with both
// flags false the locked blueprint is used. A made node without a card component raises an
// exception that names the character.
void CharacterScreenList::SetupCard(const std::shared_ptr<AbstractCharacterData>& data, bool isUnlocked,
                                    bool hasShards, const PressListener& onPressed) {
    const std::shared_ptr<Engine::Blueprint> blueprint = CardBlueprint(isUnlocked || hasShards);
    Engine::Node* container = _characterContainer.Get();
    // Without a blueprint or a container no card is made and nothing is thrown, so Setup goes on
    // to the next character.
    if (!blueprint || container == nullptr)
        return;
    std::string error;
    Engine::Node* made = Engine::Documents::Instantiate(*blueprint, container, &error);
    ICardDisplay* display = made != nullptr ? made->GetComponent<ICardDisplay>() : nullptr;
    if (display == nullptr) {
        if (made != nullptr)
            Engine::Node::Destroy(made);
        throw std::runtime_error("There is no ICardDisplay component for " +
                                 (made != nullptr ? made->name() : std::string("(refused blueprint)")) +
                                 " object. Abstract Character Data: " + data->GetDataName() + " " + error);
    }
    auto* picture = dynamic_cast<UnlockedCostumeCardDisplay*>(display);
    // The press listener is attached in this branch alone. A locked card, or a full blueprint with
    // another kind of display, gets the plain setup and no listener from here.
    if ((isUnlocked || hasShards) && picture != nullptr) {
        picture->Setup(
            data, UnlockedCostumeCardDisplay::Config(isUnlocked ? UnlockedCostumeCardDisplay::State::Unlocked
                                                                : UnlockedCostumeCardDisplay::State::Locked,
                                                     true));
        picture->SetCardPressedListener(onPressed);
        picture->UpdateCostumeCount();
    } else {
        display->Setup(data);
    }
    // Cards start without a badge; UpdateNotifications, which RefreshContent calls after the
    // build, then works out the real state.
    display->SetNewNotificationState(false);
    made->SetName(CardName(*data));
    // The display interface is cast back to its component because the list keeps engine
    // references, which turn null when the component is gone.
    _cardDisplays.emplace_back(dynamic_cast<Engine::Component*>(display));
}

// Badges are updated on full cards. Locked cards and destroyed ones fail the cast and are passed
// over.
void CharacterScreenList::UpdateNotifications() {
    for (const Engine::Ref<Engine::Component>& card : _cardDisplays)
        if (auto* picture = dynamic_cast<UnlockedCostumeCardDisplay*>(card.Get()))
            picture->UpdateNewNotificationState();
}

void CharacterScreenList::OnScreenEnter() {
    for (const Engine::Ref<Engine::Component>& card : _cardDisplays)
        if (auto* display = dynamic_cast<ICardDisplay*>(card.Get()))
            display->OnScreenEnter();
}

// Matches by the address of the data record, not by its name, so the caller must pass the same
// record object the card was set up with.
ICardDisplay* CharacterScreenList::GetCardDisplayFromAbstractCharacter(
    const AbstractCharacterData* data) const {
    // Stopping here keeps a null argument from matching a card whose own data is null.
    if (data == nullptr)
        return nullptr;
    for (const Engine::Ref<Engine::Component>& card : _cardDisplays) {
        Engine::Component* alive = card.Get();
        if (auto* picture = dynamic_cast<UnlockedCostumeCardDisplay*>(alive);
            picture != nullptr && picture->abstractCharacterData().get() == data)
            return picture;
        if (auto* locked = dynamic_cast<LockedCharacterCardDisplay*>(alive);
            locked != nullptr && locked->abstractCharacterData().get() == data)
            return locked;
    }
    return nullptr;
}

// Destroyed cards are left out, so an index into the result need not be the index of the character
// in the list given to Setup.
std::vector<Engine::Node*> CharacterScreenList::cardNodes() const {
    std::vector<Engine::Node*> nodes;
    for (const Engine::Ref<Engine::Component>& card : _cardDisplays)
        if (Engine::Component* alive = card.Get())
            nodes.push_back(alive->node());
    return nodes;
}

void CharacterScreenList::RegisterType() {
    using F = Engine::Fields;
    using D = CharacterScreenList;
    F::Register<D, Engine::SerializableComponent>("CharacterScreenList",
                                                  {F::Field("_characterContainer", &D::_characterContainer)});
}

// --- CharacterScreen ---

CharacterScreen::Hooks& CharacterScreen::hooks() {
    return Engine::Wired<Hooks>("map");
}

void CharacterScreen::Awake() {
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPressed(); });
    _galleryClick = DialogParts::OnClick(_galleryButton, [this] { HandleGalleryPressed(); });
}

// Sets up the list and the subscriptions that last for the life of the screen. No cards are made
// here; that waits for the first entry or a content change.
void CharacterScreen::Initialize() {
    if (CharacterScreenList* list = _list.Get())
        list->Initialize();
    const ScreenServices services = Running();
    const Engine::Ref<CharacterScreen> self(this);
    if (ContentMode* content = services.content)
        _subscriptions.push_back(
            content->onContentChanged().Subscribe([self](UserDataContent, UserDataContent) {
                if (CharacterScreen* alive = self.Get())
                    alive->OnContentChangedHandler();
            }));
    // Additions just raise a flag, so several of them between two visits cost one rebuild on the
    // next entry. A new costume changes neither cached count, so without the flag it would go
    // unnoticed.
    const auto changed = [self] {
        if (CharacterScreen* alive = self.Get())
            alive->_collectionChanged = true;
    };
    if (PlayerCollection* collection = services.collection) {
        _subscriptions.push_back(collection->onCharacterAdded().Subscribe(changed));
        _subscriptions.push_back(collection->onCostumeAdded().Subscribe(changed));
    }
    ListenToRepeaters();
}

// Follows the repeaters of the current content, so it must run again when the content changes. An
// upgrade leaves the unlocked counts as they are, which is why it needs its own flag.
void CharacterScreen::ListenToRepeaters() {
    // Dropping the old subscriptions first keeps a repeater from being followed twice and releases
    // those of the previous content.
    _repeaterSubscriptions.clear();
    const ScreenServices services = Running();
    if (services.repeaters == nullptr)
        return;
    const Engine::Ref<CharacterScreen> self(this);
    for (const std::shared_ptr<Repeater>& repeater : services.repeaters->GetRepeaters(services.Content()))
        if (repeater)
            if (Engine::Subscribable<IUpgradeable&>* upgraded = repeater->upgradedEvent())
                _repeaterSubscriptions.push_back(upgraded->Subscribe([self](IUpgradeable&) {
                    if (CharacterScreen* alive = self.Get())
                        alive->_hasUpgradedRepeater = true;
                }));
}

// Rebuilds at once, whether or not the screen is showing. Errors are logged here so that they do
// not travel into the code that raised the content event.
void CharacterScreen::OnContentChangedHandler() {
    try {
        ListenToRepeaters();
        RefreshContent();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("CharacterScreen.OnContentChangedHandler:\n") + error.what());
    }
}

// Searches below the screen manager's node on each call and returns null when the manager, its
// node or the HUD is absent; callers must test the result.
HudManager* CharacterScreen::Hud() const {
    const GameScreenManager* screens = Running().gameScreens;
    return screens != nullptr && screens->node() != nullptr
               ? screens->node()->GetComponentInChildren<HudManager>()
               : nullptr;
}

void CharacterScreen::OnScreenEnter() {
    ScreenBase::OnScreenEnter();
    const ScreenServices services = Running();
    if (HudManager* hud = Hud()) {
        const bool interact = services.gameScreens == nullptr || !services.gameScreens->hideHudOnMap;
        hud->ShowTopHud(interact);
        hud->ShowBottomHud(interact);
    }
    // Live badge updates are wanted just while the screen is shown, so this subscription is made
    // on entry and dropped in OnScreenExit.
    if (BadgeNotificationService* badges = services.badges) {
        const Engine::Ref<CharacterScreen> self(this);
        _badgeSubscription = badges->OnAffordableItemChanged().Subscribe([self] {
            if (CharacterScreen* alive = self.Get())
                alive->RefreshNotifications();
        });
    }
    if (Engine::Button* gallery = _galleryButton.Get()) {
        const GameScreenManager* screens = services.gameScreens;
        gallery->node()->SetActive(screens != nullptr && screens->_swagScreenBlueprint.IsAssetPathAssigned());
    }
    // Runs before the layout below, because a rebuild changes the cards and the scroll range has
    // to be measured with the new ones.
    UpdateHud();
    if (Engine::ScrollRect* scroller = _screenScroller.Get()) {
        // The layout is computed now instead of later, so the scroll position is applied to the
        // content's current size.
        if (Engine::RectTransform* content = scroller->content.Get())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        // Going to 0 first makes the following 1 a real change of position even if the scroller
        // already stood at 1. Each entry thus ends at 1, wherever the player had left the list.
        scroller->SetVerticalNormalizedPosition(0);
        scroller->SetVerticalNormalizedPosition(1);
    }
}

// The collection, content and repeater subscriptions stay, so changes made while the screen is
// closed are still noticed on the next entry.
void CharacterScreen::OnScreenExit() {
    ScreenBase::OnScreenExit();
    _badgeSubscription = {};
}

// Chooses between a rebuild and a light refresh. With 5 characters and 2 repeaters cached,
// unlocking one more repeater gives 5 and 3 and rebuilds; the same counts with both flags down
// just refresh the cards. The cached counts start at -1, which no real count equals, so the first
// entry builds the list even for a player who owns nothing.
void CharacterScreen::UpdateHud() {
    int32_t characters = 0, repeaters = 0;
    // Each unlocked entry raises exactly one of the two counters: three unlocked entries of which
    // one is a repeater give 2 and 1.
    for (const std::shared_ptr<AbstractCharacterData>& data : CharacterList())
        if (data && data->IsUnlocked())
            ++(IsRepeater(*data) ? repeaters : characters);
    if (characters != _cachedUnlockedCharacterCount || repeaters != _cachedUnlockedRepeaterCount ||
        _collectionChanged || _hasUpgradedRepeater) {
        RefreshContent();
        // The rebuild has already updated the badges of the new cards, so the lighter refresh
        // below is not needed.
        return;
    }
    if (CharacterScreenList* list = _list.Get()) {
        list->OnScreenEnter();
        list->UpdateNotifications();
    }
}

// Replaces the cards and the count label, whatever the flags say. It also brings the cached counts
// and flags up to date, so the next UpdateHud does not rebuild again without a new change.
void CharacterScreen::RefreshContent() {
    const std::vector<std::shared_ptr<AbstractCharacterData>> list = CharacterList();
    int32_t characters = 0, repeaters = 0;
    for (const std::shared_ptr<AbstractCharacterData>& data : list)
        if (data && data->IsUnlocked())
            ++(IsRepeater(*data) ? repeaters : characters);
    // The cached counts are taken first: a rebuild that fails part way is not
    // tried again on every entry.
    _cachedUnlockedCharacterCount = characters;
    _cachedUnlockedRepeaterCount = repeaters;
    // The flags are lowered before the cards are built, together with the counts, so a failed
    // build does not leave them raised.
    _collectionChanged = false;
    _hasUpgradedRepeater = false;
    if (CharacterScreenList* cards = _list.Get()) {
        // Clear has to come before Setup, which adds to the cards already there.
        cards->Clear();
        const Engine::Ref<CharacterScreen> self(this);
        try {
            cards->Setup(
                [self](const std::shared_ptr<AbstractCharacterData>& data) {
                    if (CharacterScreen* alive = self.Get())
                        alive->HandleCharacterCardPressed(data);
                },
                list);
        } catch (const std::exception& error) {
            // The cards made before stay; the screen still opens.
            Debug::LogError(std::string(kLog) + error.what());
        }
        // Stands outside the try block so that the cards made before a failure still get their
        // badges.
        cards->UpdateNotifications();
    }
    const ScreenServices services = Running();
    // The total comes from the full set of records, not from the list shown. With 5 characters and
    // 2 repeaters unlocked and 40 records the label reads "7/40"; without design data the list is
    // empty too and it reads "0/0".
    const size_t all = services.data != nullptr ? services.data->allCharacterDatas().size() : list.size();
    DialogParts::SetLabel(_characterCount,
                          std::to_string(characters + repeaters) + "/" + std::to_string(all));
}

void CharacterScreen::RefreshNotifications() {
    if (CharacterScreenList* list = _list.Get())
        list->UpdateNotifications();
}

// Handles a tap in a fixed order: ignore it during a reveal, try the shard unlock, then open the
// upgrade dialog for what the player owns. Each step that takes the tap ends it.
void CharacterScreen::HandleCharacterCardPressed(const std::shared_ptr<AbstractCharacterData>& data) {
    if (!data)
        return;
    // An installed hook replaces the screen manager's flag completely: when it answers false the
    // flag is not consulted.
    if (hooks().revealRunning) {
        if (hooks().revealRunning())
            return;
    } else if (const GameScreenManager* screens = Running().gameScreens;
               screens != nullptr && screens->inCharacterRevealSequence) {
        return;
    }
    // Shards come before the ownership lookup because a repeater that is still locked can be
    // tapped too, and the player may own nothing to upgrade yet.
    if (hooks().unlockFromShards ? hooks().unlockFromShards(data) : UnlockFromShards(data))
        return;
    const ScreenServices services = Running();
    const std::shared_ptr<IUpgradeable> owned =
        services.collection != nullptr
            ? services.collection->GetUpgradeableFromData(
                  IsRepeater(*data) ? UpgradeableType::Repeater : UpgradeableType::Character, *data)
            : nullptr;
    // Reached for instance by a tap on a locked repeater whose shards do not suffice; the tap then
    // ends with a warning and no dialog.
    if (!owned) {
        Debug::LogWarning(std::string(kLog) + "the player owns no " + data->GetDataName() + " to upgrade");
        return;
    }
    if (services.screens == nullptr)
        return;
    const Engine::Ref<CharacterScreen> self(this);
    // The callback may run after this function has returned. It therefore holds its own share of
    // the owned item and a testable reference to the screen.
    services.screens->ShowDialogAsync(
        CharacterUpgradeSetup::kLookupKey, false, false,
        [self, owned](Engine::Component* dialog) {
            // Two kinds of dialog can arrive under the same key. The controller takes the
            // upgradeable item as it is, while the older interface needs it as an ICharacter.
            if (auto* controller = dynamic_cast<
                    Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeCardDialogController*>(
                    dialog))
                controller->SetupDialog(owned);
            else if (auto* setup = dynamic_cast<CharacterUpgradeSetup*>(dialog))
                setup->SetupDialog(std::dynamic_pointer_cast<ICharacter>(owned));
            CharacterScreen* alive = self.Get();
            auto* base = dynamic_cast<DialogBase*>(dialog);
            // The dialog is set up even if the screen has gone; just the badge refresh on closing
            // depends on it. One subscription is kept, so the next dialog replaces that of the
            // previous one.
            if (alive != nullptr && base != nullptr)
                alive->_dialogClosed = base->onClosed.Subscribe([self](DialogBase*) {
                    if (CharacterScreen* screen = self.Get())
                        screen->RefreshNotifications();
                });
        },
        0);
}

void CharacterScreen::HandleCloseButtonPressed() {
    if (GameScreenManager* screens = Running().gameScreens)
        screens->ShowScreen(ScreenID::Map);
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
}

void CharacterScreen::HandleGalleryPressed() {
    if (GameScreenManager* screens = Running().gameScreens)
        screens->ShowScreen(ScreenID::Swag);
}

ICardDisplay* CharacterScreen::GetCardDisplayFromAbstractCharacter(const AbstractCharacterData* data) const {
    const CharacterScreenList* list = _list.Get();
    return list != nullptr ? list->GetCardDisplayFromAbstractCharacter(data) : nullptr;
}

// Releases the event subscriptions so that later player, repeater, badge or dialog events no
// longer call into this screen.
void CharacterScreen::OnDestroy() {
    _subscriptions.clear();
    _repeaterSubscriptions.clear();
    _badgeSubscription = {};
    _dialogClosed = {};
}

// Runs one scroll at a time. Starting a second one stops the first and completes its callback, so
// a caller waiting on the first is not left hanging.
void CharacterScreen::ScrollToFrame(Engine::Node* target, std::function<void()> done) {
    StopRoutine(_scrollToFrame);
    // The member is emptied before the callback is called, so the same callback cannot run a
    // second time.
    if (auto pending = std::exchange(_scrollDone, nullptr))
        pending();
    _scrollDone = std::move(done);
    const Engine::Ref<CharacterScreen> self(this);
    _scrollToFrame =
        StartRoutine(ListScroll::ScrollToCentre(_screenScroller.Get(), target, kScrollToFrameSeconds, [self] {
            // Emptied before the call here as well, which lets the callback start a new scroll and
            // store its own callback without having it wiped afterwards.
            if (CharacterScreen* screen = self.Get())
                if (auto finished = std::exchange(screen->_scrollDone, nullptr))
                    finished();
        }));
}

void CharacterScreen::RegisterType() {
    using F = Engine::Fields;
    using D = CharacterScreen;
    // The strings are the names under which blueprints supply these fields, so renaming one also
    // means changing the blueprints that use it.
    F::Register<D, Engine::SerializableComponent>(
        "CharacterScreen",
        {F::Field("_list", &D::_list), F::Field("_screenScroller", &D::_screenScroller),
         F::Field("_characterCount", &D::_characterCount), F::Field("_closeButton", &D::_closeButton),
         F::Field("_galleryButton", &D::_galleryButton)});
}

void RegisterCharacterScreenViewTypes() {
    // A function-local static is initialised once, so repeated calls skip the registrations.
    static const bool once = [] {
        RegisterCharacterListCardTypes();
        CharacterScreenList::RegisterType();
        CharacterScreen::RegisterType();
        return true;
    }();
    (void)once;
}
