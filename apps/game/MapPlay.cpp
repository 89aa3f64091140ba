#include "apps/game/MapPlay.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Input.h"
#include "map/BusinessTimer.h"
#include "map/CurrencyBars.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/MapPanelItem.h"
#include "map/MapScreenPanelList.h"
#include "story/tutorial/DimScreen.h"

namespace Game {

namespace {

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    // The group's size markup is the bar's look, not its amount.
    for (const char* tag : {"<size=60%>", "</size>"})
        for (size_t at; (at = text.find(tag)) != std::string::npos;)
            text.erase(at, std::char_traits<char>::length(tag));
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
    return panels != nullptr ? panels->GetNthBusinessPanel(size_t(index)) : nullptr;
}

std::string BarText(const CurrencyBar* bar) {
    if (bar == nullptr || bar->amountText.Get() == nullptr)
        return "-";
    return OneLine(bar->amountText->text());
}

}  // namespace

bool FindBusinessPart(int index, const std::string& part, Engine::Vector2& world) {
    const GameMapScreen* map = GameMapScreen::instance();
    if (map == nullptr || !map->node()->activeInHierarchy())
        return false;
    Engine::Node* panel = PanelNode(index);
    // A part below the panel's children is named by its path ("Characters/Character1").
    Engine::Node* child = panel;
    for (size_t from = 0; child != nullptr && from <= part.size();) {
        const size_t to = std::min(part.find('/', from), part.size());
        child = child->FindChild(part.substr(from, to - from));
        from = to + 1;
    }
    // A part the tutorial has lifted above its dim has left the panel; its
    // placeholder holds its place, and a tap there lands on the part.
    if (child == nullptr && panel != nullptr && part.find('/') == std::string::npos)
        child = panel->FindChild(part + " (placeholder)");
    if (child == nullptr || !child->activeInHierarchy())
        return false;
    const auto* rect = child->GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return false;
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
    const MapPanelItem* panel = node != nullptr ? node->GetComponent<MapPanelItem>() : nullptr;
    const BusinessTimer* timer = panel != nullptr ? panel->timer.Get() : nullptr;
    if (timer == nullptr || timer->payoutText.Get() == nullptr)
        return {};
    return "payout " + OneLine(timer->payoutText->text());
}

std::string PressFirstBusiness() {
    for (const auto& [part, said] :
         {std::pair<const char*, const char*>{"BuyButton", "buy"}, {"CollectButton", "collect"}}) {
        Engine::Vector2 world;
        if (!FindBusinessPart(0, part, world))
            continue;
        Engine::EventSystem& events = Engine::EventSystem::Get();
        events.PointerDown(world);
        events.PointerUp(world);
        return said;
    }
    return {};
}

}  // namespace Game
