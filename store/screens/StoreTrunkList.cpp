/*
 * Turns the season's crate entries into a sorted row of cards and answers lookups among them.
 * Setup filters the entries by supported type, clones a blueprint for each, lets the card fill
 * itself, then sorts the cards and reorders their nodes to match. The cards are reached in two
 * ways: through _list, which holds raw pointers in display order, and by walking the node tree
 * under the container. Setup appends to _list and Clear empties both, so Clear has to run before a
 * further Setup or the old cards stay beside the new ones.
 */
#include "store/screens/StoreTrunkList.h"

#include <algorithm>
#include <functional>

#include "characters/screens/ScreenServices.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "goals/records/SeasonData.h"
#include "rewards/records/CrateData.h"
#include "store/screens/StoreCrateSources.h"
#include "store/screens/StoreCrateTexts.h"

namespace {

// The place of a crate type in the section's order; past the listed ones for the rest.
int TrunkListRank(CrateType type) {
    constexpr CrateType order[] = {CrateType::StoreLegendary, CrateType::StoreGold, CrateType::StoreSilver,
                                   CrateType::StoreBronze,    CrateType::Timer,     CrateType::Cash,
                                   CrateType::Breakpoint};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (order[i] == type)
            return i;
    // A type that is not listed, CrateType::None included, gets 7 and sorts last, while StoreGold
    // gets 1 and Timer 4.
    return int(std::size(order));
}

CrateType TrunkListTypeOf(const IStoreTrunkCardDisplay* card) {
    const std::shared_ptr<CrateData> crate = card != nullptr ? card->GetCrateData() : nullptr;
    return crate != nullptr ? crate->crateType() : CrateType::None;
}

void TrunkListUpdateUnder(Engine::Node& node) {
    for (Engine::Component* component : node.components())
        if (auto* card = dynamic_cast<IStoreTrunkCardDisplay*>(component))
            card->UpdateNotifications();
    for (Engine::Node* child : node.children())
        TrunkListUpdateUnder(*child);
}

IStoreTrunkCardDisplay* TrunkListFindCard(const Engine::Node& node, const CrateData* crate) {
    // An inactive node ends the search of its whole branch, as nothing below it can be active in
    // the hierarchy.
    if (!node.activeInHierarchy())
        return nullptr;
    for (Engine::Component* component : node.components())
        if (auto* card = dynamic_cast<IStoreTrunkCardDisplay*>(component);
            card != nullptr && card->CompareCrateData(crate))
            return card;
    for (Engine::Node* child : node.children())
        if (IStoreTrunkCardDisplay* found = TrunkListFindCard(*child, crate))
            return found;
    return nullptr;
}

}  // namespace

IStoreTrunkCardDisplay* StoreTrunkList::GetTrunkCard(const CrateData* crate) const {
    const Engine::Node* container = _trunkContainer.Get();
    if (container == nullptr || crate == nullptr)
        return nullptr;
    for (Engine::Node* child : container->children())
        if (IStoreTrunkCardDisplay* found = TrunkListFindCard(*child, crate))
            return found;
    return nullptr;
}

void StoreTrunkList::Setup(IStoreTrunkCardDisplay::CrateCallback callback) {
    const auto& current = StoreCrateSources::Installed().currentSeason;
    // The shared pointer stays in this frame so the season outlives the raw pointer handed to the
    // other overload.
    const std::shared_ptr<SeasonData> season = current ? current() : nullptr;
    Setup(season.get(), std::move(callback));
}

void StoreTrunkList::Setup(const SeasonData* season, IStoreTrunkCardDisplay::CrateCallback callback) {
    // Holds pointers to the season's own entries, used only within this call. Entries without a
    // crate or of an unsupported type are left out, so the crate's type is read below without a
    // null check.
    std::vector<const SeasonData::SeasonalStoreCrateData*> kept;
    if (season != nullptr)
        for (const SeasonData::SeasonalStoreCrateData& entry : season->storeTrunkCrates()) {
            const std::shared_ptr<CrateData> crate = entry.crateData();
            if (crate != nullptr && IsTypeSupported(crate->crateType()))
                kept.push_back(&entry);
        }
    Engine::Node* container = _trunkContainer.Get();
    for (const SeasonData::SeasonalStoreCrateData* entry : kept) {
        const BlueprintReference* reference = GetBlueprintForType(entry->crateData()->crateType());
        const std::shared_ptr<Engine::Blueprint> blueprint =
            reference != nullptr ? Moorfield::Services::AssetManagement::LoadedAsset(*reference) : nullptr;
        // A blueprint that is missing or not loaded costs only this one card; the remaining
        // entries are still built.
        if (blueprint == nullptr)
            continue;
        Engine::Node* node = Engine::Documents::InstantiateClone(*blueprint, container);
        if (node == nullptr)
            continue;
        auto* card = node->GetComponent<IStoreTrunkCardDisplay>();
        if (card == nullptr) {
            // The clone was made under the container, so one without a card component is removed
            // instead of taking up a place there.
            Engine::Node::Destroy(node);
            continue;
        }
        card->Setup(*entry, callback);
        _list.push_back(card);
    }
    // The stable sort keeps crates of equal rank in the season's order: Gold A, Bronze, Gold B
    // becomes Gold A, Gold B, Bronze.
    if (_list.size() > 1)
        std::stable_sort(_list.begin(), _list.end(), &StoreTrunkList::CompareTrunkTypes);
    // In list order, each keeping its own local layout.
    for (size_t i = 0; i < _list.size(); ++i) {
        Engine::Node* node = _list[i]->cardNode();
        if (node->parent() != container)
            node->SetParent(container);
        node->SetSiblingIndex(int(i));
    }
    if (Engine::Node* title = _titlePanel.Get())
        title->SetActive(!kept.empty());
    if (Engine::RichText* label = _titleText.Get())
        if (const DataManager* data = ScreenServices::Current().data)
            if (const UILocalizationSettings* texts = data->uiLocalizationSettings())
                label->SetText(texts->Get(StoreCrateTexts::storeTrunksTitle).GetLocalized());
}

void StoreTrunkList::Clear() {
    if (Engine::Node* container = _trunkContainer.Get())
        while (container->childCount() > 0) {
            // Detaching first lowers childCount at once, which lets the loop end however Destroy
            // times its work.
            Engine::Node* child = container->GetChild(0);
            child->SetParent(nullptr);
            Engine::Node::Destroy(child);
        }
    _list.clear();
}

void StoreTrunkList::UpdateNotifications() {
    if (Engine::Node* container = _trunkContainer.Get())
        TrunkListUpdateUnder(*container);
}

void StoreTrunkList::OnScreenEnter() {
    // Walks a copy, so a card whose OnScreenEnter changes _list does not upset the loop.
    for (IStoreTrunkCardDisplay* card : std::vector<IStoreTrunkCardDisplay*>(_list))
        card->OnScreenEnter();
}

bool StoreTrunkList::IsTypeSupported(CrateType type) const {
    return std::any_of(_supportedCrateTypes.begin(), _supportedCrateTypes.end(),
                       [type](const SupportedCrateType& entry) { return entry._type == type; });
}

// Points into _supportedCrateTypes, so the result holds only while that vector is unchanged. With
// two entries of one type the first wins.
const StoreTrunkList::BlueprintReference* StoreTrunkList::GetBlueprintForType(CrateType type) const {
    for (const SupportedCrateType& entry : _supportedCrateTypes)
        if (entry._type == type)
            return &entry._blueprint;
    return nullptr;
}

bool StoreTrunkList::CompareTrunkTypes(IStoreTrunkCardDisplay* a, IStoreTrunkCardDisplay* b) {
    // Strict less-than, as the sort requires: equal ranks compare false both ways. A card without
    // a crate counts as None and sorts with the unlisted types.
    return TrunkListRank(TrunkListTypeOf(a)) < TrunkListRank(TrunkListTypeOf(b));
}

Engine::Node* StoreTrunkList::GetTrunkObjectForType(CrateType type, bool anyTrunkIfNotFound) {
    Engine::Node* first = nullptr;
    for (IStoreTrunkCardDisplay* card : _list) {
        const std::shared_ptr<CrateData> crate = card->GetCrateData();
        if (crate == nullptr)
            continue;
        // Remembers the fallback on the way, so one pass serves both answers: asked for Timer in a
        // list of Gold and Silver, it is the Gold card's node.
        if (first == nullptr)
            first = card->cardNode();
        if (type == CrateType::None || crate->crateType() == type)
            return card->cardNode();
    }
    return anyTrunkIfNotFound ? first : nullptr;
}

void StoreTrunkList::RegisterType() {
    using F = Engine::Fields;
    using S = SupportedCrateType;
    F::Register<S>("StoreTrunkList.SupportedCrateType",
                   {F::Field("_type", &S::_type), F::Field("_blueprint", &S::_blueprint)});
    using L = StoreTrunkList;
    F::Register<L, Engine::SerializableComponent>(
        "StoreTrunkList", {F::Field("_titlePanel", &L::_titlePanel), F::Field("_titleText", &L::_titleText),
                           F::Field("_trunkContainer", &L::_trunkContainer),
                           F::Field("_supportedCrateTypes", &L::_supportedCrateTypes)});
}
