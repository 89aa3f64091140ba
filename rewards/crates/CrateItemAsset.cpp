/*
 * Wraps one crate item in an asset of its own and passes the calls made on the asset on to that
 * item. ItemField fills the item in as the asset is read, through the same reader the crate rows
 * use, and the calls then test for it first. RegisterCrateItemAssetType ties both to the field
 * registry, so that a reference to a crate item can name such an asset.
 */
#include "rewards/crates/CrateItemAsset.h"

#include "data/records/CrateContentType.h"
#include "engine/Fields.h"
#include "rewards/crates/CrateRowItems.h"

CrateContentType CrateItemAsset::GetCrateContentType() const {
    return _item ? _item->GetCrateContentType() : CrateContentType{};
}

std::string CrateItemAsset::GetRewardName() const {
    // The qualified call runs the base class's version; an unqualified one would enter this
    // override again without end.
    return _item ? _item->GetRewardName() : CrateItemDataBase::GetRewardName();
}

void CrateItemAsset::RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                                  const std::string& itemType, const std::string& itemName,
                                  int32_t itemAmount, UserDataContent contentMode) {
    if (_item)
        _item->RewardPlayer(quantity, source, subSource, itemType, itemName, itemAmount, contentMode);
}

void CrateItemAsset::SetRewardQuantityEquations(double minimum, double maximum) {
    if (_item)
        _item->SetRewardQuantityEquations(minimum, maximum);
}

namespace {

// "_item": the item in the crate rows' form, read when the asset is built.
Engine::FieldDescription ItemField() {
    Engine::FieldDescription d;
    d.name = "_item";
    d.kind = Engine::FieldKind::Json;
    d.defaultValue = nullptr;
    d.elementType = [] { return std::string(); };
    d.write = [](const Engine::Record&) -> Engine::Json { return nullptr; };
    d.read = [](Engine::Record& record, const Engine::Json& json, bool) {
        // The cast is unchecked, so this field may only be registered for CrateItemAsset.
        auto& asset = static_cast<CrateItemAsset&>(record);
        if (json.is_null()) {
            asset.SetItem(nullptr);
            return true;
        }
        // A refused item comes back null and the field still counts as read, so the asset stays,
        // but empty.
        asset.SetItem(CrateRowItems::Read(json, "a crate item asset"));
        return true;
    };
    return d;
}

}  // namespace

void RegisterCrateItemAssetType() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        // A reference to a crate item takes the item a crate item asset holds.
        Engine::Fields::RegisterAbstract<CrateItemDataBase, Engine::Asset>(
            "CrateItemDataBase", [](Engine::Record* record) -> void* {
                // This test must come first: the asset is a crate item too, so the cast below
                // would hand out the wrapper instead of its item.
                if (auto* asset = dynamic_cast<CrateItemAsset*>(record))
                    return asset->item().get();
                return dynamic_cast<CrateItemDataBase*>(record);
            });
        Engine::Fields::Register<CrateItemAsset, CrateItemDataBase>("CrateItemAsset", {ItemField()});
        return true;
    }();
    (void)once;
}
