/*
 * Lets typed commands and scripted taps read and press what the map shows. Nothing is kept between
 * calls: each function looks up the screen, HUD or finger it needs afresh and gives false, an
 * empty string or a refusal text when that is missing. Positions come out as world points, which
 * PressFirstBusiness turns into pointer events, while ClaimGoal invokes the button's click event
 * after its own checks. Business indexes count from 0 in the code and from 1 in the text that a
 * player types or reads.
 */
#include "apps/game/MapPlay.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "apps/game/LowerCase.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "goals/ports/TrackedGoals.h"
#include "map/BusinessTimer.h"
#include "map/CurrencyBars.h"
#include "map/GameMapScreen.h"
#include "map/GoalDisplay.h"
#include "map/GoalDisplayItem.h"
#include "map/HudManager.h"
#include "map/MapPanelItem.h"
#include "map/MapScreenPanelList.h"
#include "story/PlotPointDialog.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"

namespace Game {

namespace {

// Each line break becomes a space, so words on two lines stay apart. With the tags erased,
// "5\n<size=60%>M </size>" turns into "5 M ", and the trim leaves "5 M".
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    // The group's size markup is the bar's look, not its amount.
    for (const char* tag : {"<size=60%>", "</size>"})
        for (size_t at; (at = text.find(tag)) != std::string::npos;)
            text.erase(at, std::char_traits<char>::length(tag));
    // The trim comes last, as a space before a closing tag reaches the end of the text only once
    // that tag is erased.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The map panel of the season's business `index`; null while the map or the
// panel is not there.
Engine::Node* PanelNode(int index) {
    GameMapScreen* map = GameMapScreen::instance();
    if (map == nullptr || index < 0)
        return nullptr;
    MapScreenPanelList* panels = map->mapBusinessList.Get();
    // The cast needs the check for a negative index above: -1 would become the largest size_t.
    return panels != nullptr ? panels->GetNthBusinessPanel(size_t(index)) : nullptr;
}

std::string BarText(const CurrencyBar* bar) {
    // A missing bar reads as "-", so HudLine keeps its three fields in place.
    if (bar == nullptr || bar->amountText.Get() == nullptr)
        return "-";
    return OneLine(bar->amountText->text());
}

}  // namespace

bool FindBusinessPart(int index, const std::string& part, Engine::Vector2& world) {
    const GameMapScreen* map = GameMapScreen::instance();
    // PanelNode accepts a map that is hidden; a point to tap needs one that shows, so that is
    // tested here.
    if (map == nullptr || !map->node()->activeInHierarchy())
        return false;
    Engine::Node* panel = PanelNode(index);
    // A part below the panel's children is named by its path ("Characters/Character1").
    Engine::Node* child = panel;
    // Walks down one path segment a turn. For "Characters/Character1" (21 characters) the first
    // turn has from 0 and to 10, the second from 11 and to 21; from is then 22 and the loop ends.
    // Without a slash, find gives npos and min cuts it to the size, so the whole name is one
    // segment. A segment that is not found ends the walk with null.
    for (size_t from = 0; child != nullptr && from <= part.size();) {
        const size_t to = std::min(part.find('/', from), part.size());
        child = child->FindChild(part.substr(from, to - from));
        from = to + 1;
    }
    // A part the tutorial has lifted above its dim has left the panel; its
    // placeholder holds its place, and a tap there lands on the part.
    if (child == nullptr && panel != nullptr && part.find('/') == std::string::npos)
        child = panel->FindChild(part + " (placeholder)");
    // The placeholder has to pass this test as well. On each false return `world` keeps the
    // caller's value.
    if (child == nullptr || !child->activeInHierarchy())
        return false;
    const auto* rect = child->GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return false;
    // The centre is taken in the part's own space and then transformed, so the point is the middle
    // of the rectangle wherever the part's origin lies in it.
    const Engine::Vector2 centre = rect->rect().center();
    const Engine::Vector3 point = rect->TransformPoint({centre.x, centre.y, 0});
    world = {point.x, point.y};
    return true;
}

bool FindTutorialTarget(Engine::Vector2& world) {
    const DimScreen* dim = DimScreen::GetDimScreen();
    if (dim == nullptr)
        return false;
    const std::vector<Engine::Node*> lifted = dim->liftedElements();
    // Goes from the back, where the latest lifted stands, and passes over entries that are null,
    // inactive or without a rectangle: of A, B, C with C inactive, the point is B's.
    for (auto it = lifted.rbegin(); it != lifted.rend(); ++it) {
        const Engine::Node* node = *it;
        const auto* rect = node != nullptr ? node->GetComponent<Engine::RectTransform>() : nullptr;
        if (rect == nullptr || !node->activeInHierarchy())
            continue;
        const Engine::Vector2 centre = rect->rect().center();
        const Engine::Vector3 point = rect->TransformPoint({centre.x, centre.y, 0});
        world = {point.x, point.y};
        return true;
    }
    return false;
}

std::string HudLine() {
    const HudManager* hud = HudManager::instance();
    if (hud == nullptr)
        return {};
    return "cash " + BarText(hud->cashBar.Get()) + " | zoltcoins " + BarText(hud->zoltCoinBar.Get()) +
           " | liquor " + BarText(hud->liquorBar.Get());
}

std::string PanelLine(int index) {
    Engine::Node* node = PanelNode(index);
    // Each step passes a null on, so the single test below covers a missing node, panel item or
    // timer.
    const MapPanelItem* panel = node != nullptr ? node->GetComponent<MapPanelItem>() : nullptr;
    const BusinessTimer* timer = panel != nullptr ? panel->timer.Get() : nullptr;
    if (timer == nullptr || timer->payoutText.Get() == nullptr)
        return {};
    return "payout " + OneLine(timer->payoutText->text());
}

std::string TutorialHint() {
    const FloatingFinger* finger = FloatingFinger::GetFloatingFinger();
    const Engine::Node* target = finger != nullptr ? finger->parentContainer() : nullptr;
    GameMapScreen* map = GameMapScreen::instance();
    MapScreenPanelList* panels = map != nullptr ? map->mapBusinessList.Get() : nullptr;
    // Without a finger the target is null too, so the last operand is reached only with a finger
    // to ask.
    if (target == nullptr || panels == nullptr || !finger->node()->activeInHierarchy())
        return {};
    // The finger stands on the control itself, lifted above the dim or not.
    for (size_t index = 0;; ++index) {
        // The loop has no bound of its own: it ends at a match or at the first index for which the
        // list gives no panel. A panel without a MapPanelItem is skipped but still counted, so the
        // numbers stay those of the list.
        Engine::Node* node = panels->GetNthBusinessPanel(index);
        if (node == nullptr)
            return {};
        const MapPanelItem* panel = node->GetComponent<MapPanelItem>();
        if (panel == nullptr)
            continue;
        const std::string n = std::to_string(index + 1);
        // The finger's target is a node, so a control given as a component is compared by its
        // node; a control that is not there matches nothing.
        const auto is = [target](const Engine::Component* part) {
            return part != nullptr && part->node() == target;
        };
        if (is(panel->buyButton.Get()))
            return index == 0 ? "an empty line (or buy 1)" : "buy " + n;
        // Compared directly, without the helper; the target is not null here, so a missing collect
        // button cannot match.
        if (panel->collectButton.Get() == target)
            return index == 0 ? "an empty line (or collect 1)" : "collect " + n;
        if (is(panel->upgradeButton()))
            return "level " + n;
        if (is(panel->autoCollectBuyButton.Get()))
            return "automate " + n;
    }
}

std::optional<std::string> ClaimGoal(const std::string& typed) {
    std::istringstream words(Lower(typed));
    std::string verb, rest, extra;
    words >> verb >> rest >> extra;
    // A third word spoils the argument on purpose: "claim 2 now" gets "?" as its goal and ends in
    // the refusal about 1 to 3, instead of claiming goal 2.
    if (!extra.empty())
        rest = "?";
    if (verb != "claim")
        return std::nullopt;
    GameMapScreen* map = GameMapScreen::instance();
    const GoalDisplay* panel = map != nullptr ? map->goalDisplay.Get() : nullptr;
    if (panel == nullptr || !map->node()->activeInHierarchy())
        return "  (claim refused: the goal panel is not on screen)";
    const GoalDisplayItem* items[] = {panel->_easyGoalItem.Get(), panel->_mediumGoalItem.Get(),
                                      panel->_hardGoalItem.Get()};
    // -1 means that no goal is chosen yet; the loop below stops at the first goal that can be
    // claimed, in the panel's order from easy to hard.
    int pick = -1;
    if (rest.empty()) {
        for (int i = 0; i < 3 && pick < 0; ++i)
            if (items[i] != nullptr && items[i]->goalTargetData() &&
                items[i]->goalTargetData()->CanClaimGoal())
                pick = i;
        if (pick < 0)
            return "  (claim refused: no goal can be claimed yet)";
    } else if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '3') {
        // The size test has turned away "10" and the like, so one digit is left: "3" gives 2, the
        // hard goal.
        pick = rest[0] - '1';
    } else {
        return "  (claim refused: claim takes a goal of the panel, 1 to 3, or nothing for the first met)";
    }
    const GoalDisplayItem* item = items[pick];
    // A typed number may name a slot without an item or goal, which the search for the first
    // claimable goal would have passed over.
    const std::shared_ptr<TrackedGoal> goal = item != nullptr ? item->goalTargetData() : nullptr;
    if (goal == nullptr)
        return "  (claim refused: the panel shows no goal " + std::to_string(pick + 1) + ")";
    // Read before the click, so the answer names the goal as it was, whatever the click's handlers
    // do to the panel.
    const std::string what = OneLine(goal->GetRequirementText());
    Engine::Button* button = item->claimButton();
    // Invoking the click event goes past the pointer events, so what would stop a real tap, a
    // hidden or disabled button, has to be checked here.
    if (!goal->CanClaimGoal() || button == nullptr || !button->node()->activeInHierarchy() ||
        !button->interactable())
        return "  (claim refused: goal " + std::to_string(pick + 1) + ", " + what + ", is not met yet)";
    // As a tap on the claim button: the panel's own handler opens the claim.
    button->onClick.Invoke();
    return "[Goals] claiming goal " + std::to_string(pick + 1) + ": " + what;
}

std::string PressFirstBusiness() {
    // The buy button is tried first, and collect only when no point is found for it.
    for (const auto& [part, said] :
         {std::pair<const char*, const char*>{"BuyButton", "buy"}, {"CollectButton", "collect"}}) {
        Engine::Vector2 world;
        if (!FindBusinessPart(0, part, world))
            continue;
        Engine::EventSystem& events = Engine::EventSystem::Get();
        // Press and release at the same point make one tap. The word returned names the part
        // tapped, not what the panel made of the tap.
        events.PointerDown(world);
        events.PointerUp(world);
        return said;
    }
    return {};
}

}  // namespace Game
