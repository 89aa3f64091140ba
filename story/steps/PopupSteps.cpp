/*
 * Turns each pop-up step into a request to the scene's TutorialTargets and holds the sequence
 * until the dialog has loaded or closed. A Perform fills a Request from the step's fields and
 * hands it to ShowAndWait, which switches the scene's tap handling around OpenAndWait; that one
 * opens the dialog and polls a small state set by the dialog's callbacks. ShowRateGamePopup calls
 * OpenAndWait directly, because it chains several dialogs under one span of ignored taps.
 * Callbacks that report back to a routine hold its state weakly, so a late one finds nothing to
 * change.
 */
#include "story/steps/PopupSteps.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "platform/ports/NativeRateAppUtils.h"
#include "rewards/crates/FixedCrateItems.h"
#include "story/StoryTexts.h"
#include "story/ports/TutorialTargets.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/steps/GameStateSteps.h"
#include "story/steps/StepSupport.h"
#include "story/steps/TutorialSteps.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

namespace {

using Moorfield::Services::AssetManagement::LoadedAsset;
using Popup = TutorialTargets::Popup;
using Request = TutorialTargets::PopupRequest;

// When the step is over.
enum class Until { Loaded, Closed };

// What the dialog's callbacks report; shared, since they may come after the
// step's run is gone.
struct PopupState {
    bool loaded = false;
    bool closed = false;
    // Turns empty when the dialog's node is destroyed, which OpenAndWait also takes as the end of
    // the dialog.
    Engine::Ref<Engine::Node> dialog;
};

// Opens the pop-up and waits as the step says; *shown tells whether it
// opened and loaded. A dialog that cannot open or never loads is logged with
// the step's name.
Engine::Routine OpenAndWait(TutorialTargets* targets, Request request, std::string step, Until until,
                            bool* shown) {
    *shown = false;
    // Made before ShowPopup is called, so a load reported from inside that call is not lost. The
    // routine owns the state and the dialog's callbacks get only the weak pointer; once the
    // routine is destroyed, their lock fails and they do nothing.
    const auto state = std::make_shared<PopupState>();
    const std::weak_ptr<PopupState> weak = state;
    const bool opening = targets != nullptr && targets->ShowPopup(request, [weak](Engine::Node* dialog) {
        if (const auto alive = weak.lock()) {
            alive->loaded = true;
            alive->dialog = dialog;
        }
    });
    if (!opening) {
        Support::LogError(step + ": the dialog cannot open");
        co_return;
    }
    {
        // WaitUntil writes its result through a pointer to this local, so the local has to outlive
        // the wait. The decision below reads the shared state instead, which also shows whether
        // the dialog's node still exists.
        bool loaded = false;
        Engine::Routine wait =
            Support::WaitUntil([state] { return state->loaded; }, kTargetWaitSeconds, &loaded);
        co_yield std::move(wait);
    }
    // Covers three cases: the time ran out, the callback brought a null node, or the dialog was
    // destroyed between loading and this check. In each, *shown stays false.
    if (!state->loaded || !state->dialog) {
        Support::LogError(step + ": the dialog did not open");
        co_return;
    }
    *shown = true;
    if (until == Until::Closed) {
        // The subscription is a local of this block, so it lasts exactly as long as the polling
        // loop and is dropped when the loop ends or the routine is destroyed.
        const Engine::Subscription closed = targets->OnDialogClosed(state->dialog.Get(), [weak] {
            if (const auto alive = weak.lock())
                alive->closed = true;
        });
        // Without a close to watch, the dialog's end is its node going.
        while (!state->closed && state->dialog)
            co_yield nullptr;
    }
}

// Opens the pop-up and waits as the step says. `letTaps`: the scene lets
// taps through while the dialog is up; `restore`: and catches them again at
// the end (always when the dialog did not come).
Engine::Routine ShowAndWait(IPlotPointDelegate& plotPoint, Request request, std::string step, Until until,
                            bool letTaps, bool restore) {
    // Set before the dialog is asked for, so taps already pass through the scene while it loads.
    if (letTaps)
        plotPoint.setIgnoreTaps(true);
    bool shown = false;
    Engine::Routine open = OpenAndWait(plotPoint.tutorialTargets(), std::move(request), step, until, &shown);
    co_yield std::move(open);
    // With letTaps true and restore false, a dialog that came up leaves ignoreTaps on for a later
    // step to clear, while one that failed turns it off here, since otherwise the scene would stay
    // deaf to taps with no dialog to take them. With letTaps false the flag is not touched at all.
    if (letTaps && (restore || !shown))
        plotPoint.setIgnoreTaps(false);
}

constexpr const char* kRateStep = "ShowRateGamePopup";

// The player's answer to a question. Shared with the dialog's buttons, which
// may answer after the step's run is gone: then nothing hears it.
enum class Answer { None, Yes, No };

// Filled by position in the braces below, so the order title, content, yes, no matters: swapping
// the last two would put the wrong label on each answer.
struct QuestionTexts {
    UiTextKey title, content, yes, no;
};

// Builds a two-button request. The dialog key travels in request.name and selects which dialog is
// used, while the texts are looked up here, at the moment of asking. Either callback may be empty.
Request Question(TutorialTargets& targets, std::string dialogKey, const QuestionTexts& texts,
                 std::function<void()> onYes, std::function<void()> onNo) {
    Request request;
    request.popup = Popup::Question;
    request.name = std::move(dialogKey);
    request.title = targets.UiText(texts.title);
    request.content = targets.UiText(texts.content);
    request.button = targets.UiText(texts.yes);
    request.noButton = targets.UiText(texts.no);
    request.onYes = std::move(onYes);
    request.onNo = std::move(onNo);
    return request;
}

// Makes a button callback that stores the given answer. If both buttons were to report, the later
// one would win, as nothing guards the first.
std::function<void()> Answers(const std::shared_ptr<Answer>& answer, Answer given) {
    return [weak = std::weak_ptr<Answer>(answer), given] {
        if (const auto alive = weak.lock())
            *alive = given;
    };
}

// The feedback question's yes: the game's page in the browser.
void OpenStorePage(const std::string& address) {
    if (address.empty()) {
        Engine::Log(Engine::LogType::Warning,
                    std::string(kRateStep) + ": the game names no store page to open");
        return;
    }
    if (!IsWebAddress(address)) {
        Support::LogError(std::string(kRateStep) + ": the store page is not a web address: \"" + address +
                          "\"");
        return;
    }
    Engine::Application::OpenURL(address);
}

}  // namespace

// Reads the digits after the first "API-" only. For "API-34 x" the loop takes 3, then 3 * 10 + 4 =
// 34, and stops at the space. At most four digits are read, so the result cannot exceed 9999 or
// overflow. Text that ends at "API-" or goes on with a non-digit gives 0, which callers see as a
// very old level.
int32_t AndroidApiLevel(const std::string& operatingSystem) {
    const std::string::size_type at = operatingSystem.find("API-");
    if (at == std::string::npos)
        return 0;
    int32_t level = 0;
    std::string::size_type i = at + 4;
    const std::string::size_type end = std::min(operatingSystem.size(), i + 4);  // a level has few digits
    if (i >= operatingSystem.size() || !std::isdigit(static_cast<unsigned char>(operatingSystem[i])))
        return 0;
    for (; i < end && std::isdigit(static_cast<unsigned char>(operatingSystem[i])); ++i)
        level = level * 10 + (operatingSystem[i] - '0');
    return level;
}

bool IsWebAddress(const std::string& address) {
    const std::string::size_type colon = address.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return false;
    // The colon was found, so colon + 1 is at most the string's length, and compare accepts that
    // position without throwing. A string ending at the colon simply does not match.
    if (address.compare(colon + 1, 2, "//") != 0)
        return false;
    const std::string::size_type host = colon + 3;
    if (host >= address.size() || address[host] == '/' || address[host] == '?' || address[host] == '#')
        return false;
    // No spaces or control characters: the address goes to the system as it stands.
    return std::none_of(address.begin(), address.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

Engine::Routine ShowRateGamePopup::Perform(IPlotPointDelegate& plotPoint) {
    using Moorfield::Services::RateApp::NativeRateAppUtils;
    const auto self = shared_from_this();
    TutorialTargets* const targets = plotPoint.tutorialTargets();
    // Checked here as well as in OpenAndWait, because this step uses targets itself for the
    // reminder, the texts and the game actions.
    if (targets == nullptr) {
        Support::LogError(std::string(kRateStep) + ": the dialog cannot open");
        co_return;
    }
    // Once the player has answered, the game does not ask again.
    if (!targets->RateGameReminder())
        co_return;
    // Set only after the early exits above, so those leave the scene's taps as they were. Every
    // branch below runs on to the matching reset at the end; a co_return added in between would
    // have to reset the flag too.
    plotPoint.setIgnoreTaps(true);

    const bool native = NativeRateAppUtils::IsRateAppSupported();
    // Owned by this routine's frame, while the buttons hold it weakly through Answers.
    const auto answer = std::make_shared<Answer>(Answer::None);
    bool shown = false;
    {
        Request question =
            native ? Question(*targets, "iOS_RateGameDialog",
                              {StoryTexts::nativeRateGameTitle, StoryTexts::nativeRateGameContent,
                               StoryTexts::nativeRateGameYesButton, StoryTexts::nativeRateGameNoButton},
                              Answers(answer, Answer::Yes), Answers(answer, Answer::No))
                   : Question(*targets, "YesNoDialog",
                              {StoryTexts::likeGameDialogTitle, StoryTexts::likeGameContent,
                               StoryTexts::likeGameButton, StoryTexts::hateGameButton},
                              Answers(answer, Answer::Yes), Answers(answer, Answer::No));
        // Waits for the close rather than the load, since the answer is read right afterwards. A
        // button has to report by then, or the question counts as closed without an answer.
        Engine::Routine ask = OpenAndWait(targets, std::move(question), kRateStep, Until::Closed, &shown);
        co_yield std::move(ask);
    }

    // Closed without an answer (the back key), or never shown: the reminder
    // stays and the question comes again another time.
    if (*answer == Answer::Yes && native) {
        // The native request gives nothing back that is used here, so the reminder is cleared at
        // once, whether or not the player goes on to rate.
        targets->SendGameAction("LikeGame", "yes");
        NativeRateAppUtils::RequestRateApp();
        targets->SetRateGameReminder(false);
    } else if (*answer == Answer::Yes) {
        // The reminder is not cleared in this branch: the rating dialog is opened first, and the
        // reminder read after it closes tells whether a rating was sent.
        targets->SendGameAction("LikeGame", "yes");
        Request rate;
        rate.popup = Popup::RateGame;
        Engine::Routine rating = OpenAndWait(targets, std::move(rate), kRateStep, Until::Closed, &shown);
        co_yield std::move(rating);
        // A rating sent there clears the reminder; without one, offer to ask later.
        if (shown && targets->RateGameReminder()) {
            // Reached only when the rating dialog really came up, since OpenAndWait resets shown
            // on every call. This wait ends at the load, so taps return to the scene while the
            // offer may still be open.
            Request later;
            later.popup = Popup::RateLater;
            Engine::Routine offer = OpenAndWait(targets, std::move(later), kRateStep, Until::Loaded, &shown);
            co_yield std::move(offer);
        }
    } else if (*answer == Answer::No) {
        // Cleared before the feedback question opens, so a player who said no is not asked again
        // even if that second dialog fails or is closed unanswered.
        targets->SetRateGameReminder(false);
        targets->SendGameAction("LikeGame", "no");
        // The page's address is copied into the yes callback now, so the callback needs neither
        // the step nor targets when it runs. There is no callback for no, as declining changes
        // nothing.
        Request feedback = Question(*targets, "YesNoDialog",
                                    {StoryTexts::leaveFeedbackDialogTitle, StoryTexts::leaveFeedbackContent,
                                     StoryTexts::leaveFeedbackButton, StoryTexts::dontLeaveFeedbackButton},
                                    [address = targets->StorePageUrl()] { OpenStorePage(address); }, {});
        Engine::Routine ask = OpenAndWait(targets, std::move(feedback), kRateStep, Until::Closed, &shown);
        co_yield std::move(ask);
    }
    plotPoint.setIgnoreTaps(false);
}

Engine::Routine RewardShardsAndShowPopup::Perform(IPlotPointDelegate& plotPoint) {
    // Keeps the step alive for as long as this coroutine's frame exists, even if the sequence lets
    // go of it during a wait. The step must therefore be owned by a shared_ptr. The other steps
    // here do the same.
    const auto self = shared_from_this();
    GameShardCrateItem* item = nullptr;
    const std::shared_ptr<CrateItemDataBase> data = LoadedAsset(_shardCrateItemDataAssetReference);
    const int32_t given = GiveShards(data, &item);
    // Leaves before item is used, because it is only filled in for a shard item. An amount of 0
    // passes this test and still shows the dialog, with 0 as its amount.
    if (given < 0)
        co_return;
    Request request;
    request.popup = Popup::ShardReward;
    request.asset = item->shardData();
    request.amount = given;
    // The shards are already given at this point, so a dialog that fails to open costs the player
    // only the display. The tap flag is left alone, as letTaps is false.
    Engine::Routine show =
        ShowAndWait(plotPoint, request, "RewardShardsAndShowPopup", Until::Closed, false, false);
    co_yield std::move(show);
}

Engine::Routine ShowNewCostumeDialog::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Request request;
    request.popup = Popup::NewCostume;
    request.asset = LoadedAsset(_costumeDataReference);
    // The only step here that passes restore as false: once the dialog has loaded, ignoreTaps
    // stays on after the step ends.
    Engine::Routine show =
        ShowAndWait(plotPoint, request, "ShowNewCostumeDialog", Until::Loaded, true, false);
    co_yield std::move(show);
}

Engine::Routine ShowNewGoal::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Request request;
    request.popup = Popup::NewGoal;
    // The goal target by name: its record belongs to the goals.
    request.name = _goalTargetDataAssetReference.path();
    Engine::Routine show = ShowAndWait(plotPoint, request, "ShowNewGoal", Until::Closed, true, true);
    co_yield std::move(show);
}

Engine::Routine ShowNotificationPopup::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    // The permission is asked for from API level 33 on.
    if (AndroidApiLevel(Engine::Device::facts().operatingSystem) < 33) {
        // Ends with the same tap state as the path through the dialog, so the next step finds no
        // difference. An unreadable description counts as level 0 and takes this exit too; 32 ends
        // here and 33 asks.
        plotPoint.setIgnoreTaps(false);
        co_return;
    }
    Request request;
    request.popup = Popup::Notification;
    request.name = _notificationName;
    Engine::Routine show =
        ShowAndWait(plotPoint, request, "ShowNotificationPopup", Until::Closed, true, true);
    co_yield std::move(show);
}

Engine::Routine ShowPopup::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    Request request;
    request.popup = Popup::Message;
    // The texts are resolved when the step runs, not when it is loaded, so they follow the
    // language in use at that moment.
    request.title = _title.GetLocalized();
    request.content = _content.GetLocalized();
    request.button = _button.GetLocalized();
    request.buttonShowSeconds = _buttonShowSeconds;
    Engine::Routine show = ShowAndWait(plotPoint, request, "ShowPopup", Until::Closed, true, true);
    co_yield std::move(show);
}

Engine::Routine ShowUnlockReadyPopup::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    const std::shared_ptr<ShardData> shard = LoadedAsset(_shardDataAssetReference);
    if (!shard) {
        Support::LogError("ShowUnlockReadyPopup: no shard data");
        co_return;
    }
    Request request;
    request.popup = Popup::UnlockReady;
    request.asset = shard;
    // The wait ends at the load and restore is true, so the scene catches taps again as soon as
    // the dialog is filled, not when it closes.
    Engine::Routine show = ShowAndWait(plotPoint, request, "ShowUnlockReadyPopup", Until::Loaded, true, true);
    co_yield std::move(show);
}

Engine::Routine ShowUpgradeCharacterDialog::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    const std::shared_ptr<AbstractCharacterData> character = LoadedAsset(_abstractCharacterDataReference);
    if (!character) {
        Support::LogError("ShowUpgradeCharacterDialog: no character");
        co_return;
    }
    // An empty path means no costume is forced, so nothing is loaded. A costume that does not load
    // is skipped and the dialog still opens. Equipping comes before the request, so the character
    // is already dressed when the dialog receives it, and stays so if the dialog fails.
    if (!_forceEquipCostume.path().empty())
        if (const std::shared_ptr<CostumeData> costume = LoadedAsset(_forceEquipCostume))
            character->EquipCostume(costume);
    Request request;
    request.popup = Popup::UpgradeCharacter;
    request.asset = character;
    Engine::Routine show =
        ShowAndWait(plotPoint, request, "ShowUpgradeCharacterDialog", Until::Loaded, true, true);
    co_yield std::move(show);
}

void RegisterPopupStepTypes() {
    // The initialiser of a function-local static runs once, so later calls register nothing again.
    // Each string is the registry's key and is written apart from the member it points to:
    // renaming a member leaves the key as it was, and a new field stays unknown to the registry
    // until it is listed here.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<RewardShardsAndShowPopup, PlotPointAction>(
            "RewardShardsAndShowPopup",
            {Fields::Field("_shardCrateItemDataAssetReference",
                           &RewardShardsAndShowPopup::_shardCrateItemDataAssetReference)});
        Fields::Register<ShowNewCostumeDialog, PlotPointAction>(
            "ShowNewCostumeDialog",
            {Fields::Field("_costumeDataReference", &ShowNewCostumeDialog::_costumeDataReference)});
        Fields::Register<ShowNewGoal, PlotPointAction>(
            "ShowNewGoal",
            {Fields::Field("_goalTargetDataAssetReference", &ShowNewGoal::_goalTargetDataAssetReference)});
        Fields::Register<ShowNotificationPopup, PlotPointAction>(
            "ShowNotificationPopup",
            {Fields::Field("_notificationName", &ShowNotificationPopup::_notificationName)});
        Fields::Register<ShowPopup, PlotPointAction>(
            "ShowPopup",
            {Fields::Field("_title", &ShowPopup::_title), Fields::Field("_content", &ShowPopup::_content),
             Fields::Field("_button", &ShowPopup::_button),
             Fields::Field("_buttonShowSeconds", &ShowPopup::_buttonShowSeconds)});
        Fields::Register<ShowRateGamePopup, PlotPointAction>("ShowRateGamePopup", {});
        Fields::Register<ShowUnlockReadyPopup, PlotPointAction>(
            "ShowUnlockReadyPopup",
            {Fields::Field("_shardDataAssetReference", &ShowUnlockReadyPopup::_shardDataAssetReference)});
        Fields::Register<ShowUpgradeCharacterDialog, PlotPointAction>(
            "ShowUpgradeCharacterDialog",
            {Fields::Field("_abstractCharacterDataReference",
                           &ShowUpgradeCharacterDialog::_abstractCharacterDataReference),
             Fields::Field("_forceEquipCostume", &ShowUpgradeCharacterDialog::_forceEquipCostume)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
