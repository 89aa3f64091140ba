/*
 * Turns a link between two economy assets into its stored JSON and back, for the strong and the
 * weak link codec alike. Writing needs only the asset's name; reading checks the shape and queues
 * the path, so a named link is filled after ReadLink has returned true.
 */
#include "data/records/EconomyAssetLink.h"

#include "data/records/DataLists.h"

std::string_view EconomyAssetName(const Engine::Asset& asset) {
    return DataListDetail::FileStem(asset.name);
}

namespace EconomyAssetLinkDetail {

Engine::Json WriteLink(const Engine::Asset* asset) {
    if (asset == nullptr)
        return nullptr;
    Engine::Json out = Engine::Json::object();
    out["_guid"] = "";
    out["_path"] = asset->name;
    out["bundleToCheck"] = "";
    return out;
}

bool ReadLink(const Engine::Json& json, std::function<void(std::shared_ptr<Engine::Asset>)> assign) {
    if (json.is_null()) {
        assign(nullptr);
        return true;
    }
    if (!json.is_object())
        return false;
    auto path = json.find("_path");
    if (path == json.end() || !path->is_string())
        return false;
    std::string bundle;
    if (auto b = json.find("bundleToCheck"); b != json.end() && b->is_string())
        bundle = b->get<std::string>();
    // Empties the field before queueing, so a link read over an old value does not keep the old
    // asset while it waits.
    assign(nullptr);
    std::string named = path->get<std::string>();
    if (named.empty())
        return true;
    Engine::Detail::QueueAssetReference(std::move(named), std::move(bundle), std::move(assign));
    return true;
}

}  // namespace EconomyAssetLinkDetail
