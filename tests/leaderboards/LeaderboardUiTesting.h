/*
 * Builds the fixed surroundings a leaderboard screen needs in a test, so that a screen can be
 * driven without blueprints or live services. World puts its own callbacks into the shared
 * LeaderboardUiSources table when it is constructed and restores the former table when it is
 * destroyed, so a screen sees these values only while a World is alive. The callbacks read World's
 * fields when they are called, which lets a test change a field and see the next read change.
 * MakePanel supplies rows with their references filled, while MakeBoard, Tiers and Ref supply the
 * data to show on them.
 */
#pragma once
// The leaderboards' screens under test: a canvas, the configuration and
// friends texts, the UI texts, the screens' sources table, the rows made in
// code the way their blueprints make them, and small boards of fixed players.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/records/SocialConfigurationData.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "leaderboards/LeaderboardEntry.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/ui/LeaderboardEntryRenderData.h"
#include "leaderboards/ui/LeaderboardPanels.h"
#include "leaderboards/ui/LeaderboardUiSetUp.h"
#include "leaderboards/ui/LeaderboardUiSources.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/LoadedReference.h"

namespace LeaderboardUiTesting {

using namespace Leaderboards;

// A player with nothing but a name. The amounts are zero and the dates are default values, so an
// entry's progress is what the test writes on the entry and not something earned.
class Fixed : public AbstractPlayer {
public:
    explicit Fixed(std::string name) : _name(std::move(name)) {}
    std::optional<std::string> name() const override { return _name; }
    std::string displayName() const override { return _name; }
    double lifeTimeCashEarned() const override { return 0; }
    double cashPerSecond() const override { return 0; }
    Engine::DateTime updated() const override { return {}; }
    Engine::DateTime adBonusEndTime() const override { return {}; }
    double adBonusValue() const override { return 0; }
    Engine::DateTime eventEndDate() const override { return {}; }

private:
    std::string _name;
};

// A board of `count` players named "P1", "P2", ..., ranked in that order,
// progress 100 per rank from the bottom; `active` names the player's own.
struct Board {
    // The same objects the entries wrap, in the same order, so players[0] is the player at rank 1.
    std::vector<std::shared_ptr<AbstractPlayer>> players;
    LeaderboardResults results;
    // Null when the board was made without an active index in range.
    std::shared_ptr<AbstractPlayer> active;
};
// activeIndex counts from 0 and is a place in the list, not a rank: index 1 on a board of 3 is P2,
// at rank 2. A count of 0 gives an empty list rather than a null one.
inline Board MakeBoard(int count, int activeIndex, int bucketSize = 50) {
    Board board;
    auto entries = std::make_shared<EntryList>();
    for (int k = 0; k < count; ++k) {
        auto player = std::make_shared<Fixed>("P" + std::to_string(k + 1));
        board.players.push_back(player);
        auto entry = std::make_shared<LeaderboardEntry>(player);
        entry->rank = k + 1;
        // With a count of 3, ranks 1, 2 and 3 get 300, 200 and 100, so the last row still has some
        // progress.
        entry->eventProgress = 100.0 * (count - k);
        entries->push_back(entry);
    }
    std::shared_ptr<LeaderboardEntry> activeEntry;
    // An index outside the list, such as -1, leaves both active pointers null, which makes a board
    // the player is not on.
    if (activeIndex >= 0 && activeIndex < count) {
        activeEntry = (*entries)[size_t(activeIndex)];
        board.active = board.players[size_t(activeIndex)];
    }
    board.results = LeaderboardResults(entries, count, bucketSize, activeEntry);
    return board;
}

// Backend tiers of these thresholds, each paying one item.
inline LeaderboardRewardResponseData Tiers(const std::vector<int32_t>& thresholds) {
    // The tiers keep the order of the thresholds as passed. Nothing is sorted or merged here, so
    // 1, 3, 10 gives three tiers in that order and an empty list gives none.
    LeaderboardRewardResponseData::TierList tiers;
    for (int32_t threshold : thresholds)
        tiers.push_back(std::make_shared<LeaderboardTierRewardData>(
            threshold,
            std::vector<ItemResponseData>{ItemResponseData("softCurrency", "", "main", "cash", "Cash", 1)}));
    return LeaderboardRewardResponseData(std::move(tiers), {}, {}, "fair", LeaderboardRewardCrateParser());
}

inline std::shared_ptr<Engine::Sprite> SpriteNamed(const std::string& name) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = name;
    return sprite;
}

using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
// The sprite must not be null, because its name is read to form the address: a sprite named gold
// is referenced as test/gold. Two sprites of one name get the same address.
inline SpriteRef Ref(const std::shared_ptr<Engine::Sprite>& sprite) {
    return Testing::LoadedReference<SpriteRef>(sprite, "test/" + sprite->name);
}

// The canvas, the configuration and the table the screens read, put back afterwards.
struct World {
    World() {
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        RegisterLeaderboardUiTypes();
        // The copy must be taken before the table is changed below. Taken later, it would hold
        // callbacks into this World, and the destructor would put those back.
        saved = LeaderboardUiSources::Get();
        root = Engine::Node::Create("Canvas");
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
        // The records are built from JSON keyed by their field names, so a test can have another
        // text by adding its field here.
        config =
            std::make_shared<LeaderboardConfigurationData>(Testing::MakeRecord<LeaderboardConfigurationData>(
                Engine::Json{{"_leaderboardListEmptyDescription", {{"_text", "Nobody yet"}}},
                             {"_leaderboardFinalResultsTitle", {{"_text", "FINAL RESULTS"}}},
                             {"_continueToRewards", {{"_text", "CONTINUE"}}},
                             {"_friendsLeaderboardTabName", {{"_text", "FRIENDS"}}},
                             {"_emptyRewardTierMessage", {{"_text", "No prize here"}}},
                             {"_playerInEmptyRewardTierMessage", {{"_text", "Climb to win"}}},
                             {"_rewardsSubtitle", {{"_text", "Top {0} win"}}}}));
        friends = std::make_shared<FacebookFriendsConfigurationData>(
            Testing::MakeRecord<FacebookFriendsConfigurationData>(
                Engine::Json{{"_friendsPanelLoading", {{"_text", "Loading..."}}},
                             {"_friendsListEmptyDescription", {{"_text", "No friends yet"}}}}));
        texts = {{"_leaderboardSingleRank", "Rank {0}"},
                 {"_leaderboardRank", "Ranks {0} - {1}"},
                 {"_collect", "COLLECT"},
                 {"_done", "DONE"},
                 {"_okButton", "OK"},
                 {"_leaderboardRewards", "REWARDS"}};
        LeaderboardUiSources& s = LeaderboardUiSources::Get();
        // The table is emptied before it is filled, so a source that was set earlier and that this
        // World does not set cannot carry over into the test.
        s = LeaderboardUiSources();
        // The callbacks hold the address of this World, so it has to stay where it was built: a
        // copy would leave the table reading the first one. The raw pointer handed out is good for
        // as long as config keeps the record.
        s.config = [this] { return config.get(); };
        s.friendsConfig = [this] { return friends.get(); };
        s.uiText = [this](UiTextKey key) {
            // A key with no entry gives an empty text and no failure, so a test that checks
            // another label has to add it to texts first.
            const auto found = texts.find(std::string(key.field));
            return found == texts.end() ? std::string() : found->second;
        };
        s.contentMode = [this] { return content; };
        s.eventHasLeaderboardRewards = [this] { return eventHasRewards; };
        s.summaryIsForCurrentEvent = [this] { return forCurrentEvent; };
        s.sendAction = [this](const std::string& action, const std::string& source) {
            // Joined with one space and kept in the order sent: action open from source panel is
            // recorded as "open panel".
            actions.push_back(action + " " + source);
        };
    }
    // This body runs before the fields are destroyed, so the table lets go of the callbacks while
    // what they read still exists.
    ~World() { LeaderboardUiSources::Get() = saved; }

    Engine::RectTransform* Rect(const std::string& name, Engine::Node* parent, Engine::Vector2 size,
                                Engine::Vector2 position = {}) {
        // A null parent means the canvas root, which is how a MakePanel call without arguments
        // lands on the canvas.
        Engine::Node* node = Engine::Node::Create(name, parent ? parent : root);
        auto* rect = node->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // A row as its blueprint makes it: background, button, rank, name, progress.
    template <class Panel>
    Panel* MakePanel(Engine::Node* parent = nullptr, bool activate = true) {
        Engine::Node* node = Rect("Panel", parent, {1000, 100})->node();
        // The row stays inactive while the panel is added and its references are filled, so the
        // panel first becomes active with everything in place. With activate false the test can
        // set further fields and then activate the row itself.
        node->SetActive(false);
        Panel* panel = node->AddComponent<Panel>();
        auto* background = Rect("Background", node, {0, 0});
        // The anchors span the parent and the size delta is then zeroed, so the background fills
        // the row and follows it when its size changes.
        background->SetAnchors({0, 0}, {1, 1});
        background->SetSizeDelta({0, 0});
        panel->_panelBackgroundImage.Set(background->node()->AddComponent<Engine::Image>());
        panel->_panelBackgroundRect.Set(background);
        Engine::Node* button = Rect("Button", node, {1000, 100})->node();
        button->AddComponent<Engine::Image>();
        panel->_panelButton.Set(button->AddComponent<Engine::Button>());
        panel->_panelButtonAnimator.Set(button->AddComponent<Engine::Animator>());
        Engine::Node* rank = Rect("Rank", node, {100, 100})->node();
        panel->_rankContainer.Set(rank);
        // The text is a child of the container, so switching the container off takes the text with
        // it.
        panel->_rankText.Set(Rect("RankText", rank, {100, 100})->node()->AddComponent<Engine::RichText>());
        panel->_nameText.Set(Rect("Name", node, {400, 100})->node()->AddComponent<Engine::RichText>());
        Engine::Node* progress = Rect("Progress", node, {300, 100})->node();
        panel->_leaderboardProgressContainer.Set(progress);
        // The two margins differ, so the background's size tells which of them was applied.
        panel->_defaultPanelMargins = 10;
        panel->_altPanelMargins = 30;
        // Chosen at compile time, because naming a field the panel type lacks would not compile. A
        // type derived from one of these bases gets the parts too.
        if constexpr (std::is_base_of_v<GlobalEventLeaderboardPanel, Panel> ||
                      std::is_base_of_v<FacebookEventLeaderboardPanel, Panel>)
            panel->_cashText.Set(
                Rect("Cash", progress, {300, 100})->node()->AddComponent<Engine::RichText>());
        if constexpr (std::is_base_of_v<GlobalEventLeaderboardPanel, Panel>) {
            Engine::Node* reward = Rect("Reward", node, {80, 80})->node();
            panel->_rewardIcon.Set(reward->AddComponent<Engine::Image>());
            panel->_rewardButton.Set(reward->AddComponent<Engine::Button>());
        }
        if constexpr (std::is_base_of_v<AbstractFacebookLeaderboardPanel, Panel>) {
            panel->_profilePicture.Set(
                Rect("Picture", node, {80, 80})->node()->AddComponent<Engine::Image>());
            Engine::Node* loading = Rect("Loading", node, {80, 80})->node();
            panel->_loadingAnimator.Set(loading->AddComponent<Engine::Animator>());
        }
        if (activate)
            node->SetActive(true);
        return panel;
    }

    static float Height(const AbstractLeaderboardPanel* panel) {
        // Reads the resulting rect and not the size delta, which is not a height once anchors are
        // stretched.
        return Engine::RectTransform::Of(panel->node())->rect().height;
    }

    LeaderboardUiSources saved;
    Engine::Node* root = nullptr;
    std::shared_ptr<LeaderboardConfigurationData> config;
    std::shared_ptr<FacebookFriendsConfigurationData> friends;
    // Keyed by the field name of the UiTextKey, leading underscore included.
    std::map<std::string, std::string> texts;
    // This and the two flags below are read when a screen asks, so a test can switch them midway.
    UserDataContent content = UserDataContent::TimeLimitedEvent;
    bool eventHasRewards = true;
    bool forCurrentEvent = false;
    std::vector<std::string> actions;
};

}  // namespace LeaderboardUiTesting
