#pragma once
// How the economy's assets hold one another. An economy and its parts
// (variables, objects, modifiers, priorities, equations, provider references)
// are separate assets of one bundle; a field that names another of them is
// stored as an asset reference ({"_guid", "_path", "bundleToCheck"}, or null
// when empty) and filled once the bundle has built the asset named.
//
// EconomyAssetLink holds its asset (the economy holds its parts, a part the
// parts below it); EconomyWeakAssetLink does not, for the links back to the
// owning economy, so that nothing keeps itself alive.
//
// Threading: main thread only (as the bundle reads).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Bundles.h"
#include "engine/Fields.h"

template <class T>
class EconomyAssetLink : public std::shared_ptr<T> {
public:
    EconomyAssetLink() = default;
    EconomyAssetLink(std::nullptr_t) {}
    EconomyAssetLink(std::shared_ptr<T> asset) : std::shared_ptr<T>(std::move(asset)) {}
};

template <class T>
class EconomyWeakAssetLink : public std::weak_ptr<T> {
public:
    EconomyWeakAssetLink() = default;
    EconomyWeakAssetLink(const std::shared_ptr<T>& asset) : std::weak_ptr<T>(asset) {}
};

// The name an economy part goes by in formulas and messages: its asset name
// without folders and extension ("Main/Payout.asset" is "Payout").
std::string_view EconomyAssetName(const Engine::Asset& asset);

namespace EconomyAssetLinkDetail {
Engine::Json WriteLink(const Engine::Asset* asset);
// Reads the stored form; false when it is none. A path is filled in later
// through `assign` (null for an asset that is missing or of another type).
bool ReadLink(const Engine::Json& json, std::function<void(std::shared_ptr<Engine::Asset>)> assign);
}  // namespace EconomyAssetLinkDetail

namespace Engine::Detail {

template <class T>
struct FieldCodec<EconomyAssetLink<T>> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::string element() { return {}; }
    static Json Write(const EconomyAssetLink<T>& value) {
        return EconomyAssetLinkDetail::WriteLink(value.get());
    }
    static bool Read(EconomyAssetLink<T>& value, const Json& json, bool) {
        return EconomyAssetLinkDetail::ReadLink(json, [&value](std::shared_ptr<Engine::Asset> asset) {
            value = std::dynamic_pointer_cast<T>(std::move(asset));
        });
    }
};

template <class T>
struct FieldCodec<EconomyWeakAssetLink<T>> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::string element() { return {}; }
    static Json Write(const EconomyWeakAssetLink<T>& value) {
        return EconomyAssetLinkDetail::WriteLink(value.lock().get());
    }
    static bool Read(EconomyWeakAssetLink<T>& value, const Json& json, bool) {
        return EconomyAssetLinkDetail::ReadLink(json, [&value](std::shared_ptr<Engine::Asset> asset) {
            value = EconomyWeakAssetLink<T>(std::dynamic_pointer_cast<T>(std::move(asset)));
        });
    }
};

}  // namespace Engine::Detail
