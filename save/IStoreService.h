#pragma once
// A place the save store keeps the persisted graph: the signed local files or
// the backend's cloud save.
//
// Load reads the service's data into a root record shaped like the store's root
// ("user", "progress", "event") and calls its completion exactly once, with no
// error on success. Save stores what the service keeps of the whole serialised
// root text and calls its completion exactly once. Either may complete before
// returning or later, from any thread: the store waits for it without a time-out.
//
// A service that commits the categories of one save together (the signed local
// files) says so, and the store hands it the whole save at once in place of one
// Save per category.
//
// Threading: the store calls Load and TakeFinishedSaveTime on the main thread,
// Save and SaveTogether on its save thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "save/StoreTypes.h"
#include "save/records/GSObject.h"

namespace Moorfield::GenericStore {

class IStoreService {
public:
    using LoadCompletion = std::function<void(GSSelectionType, LoadMethod, GSObjectPtr, GSErrorOpt)>;
    using SaveCompletion = std::function<void(GSErrorOpt)>;

    virtual ~IStoreService() = default;

    virtual bool isRemote() const = 0;
    virtual void Load(LoadCompletion completion) = 0;
    // The local service keeps the given category; the remote one is called with
    // User and sends every category.
    virtual void Save(Category category, const std::string& data, SaveCompletion completion) = 0;

    // One category of a save: its root node's subtree as text.
    struct CategoryText {
        Category category;
        std::string_view subtree;
    };
    // Whether the service takes a whole save through SaveTogether.
    virtual bool savesCategoriesTogether() const { return false; }
    // Writes the categories of one save as one commit, `savedTicks` the save's
    // own time; gives the save's error, none on success. Only called on a
    // service that saves its categories together; any other fails the save.
    virtual GSErrorOpt SaveTogether(const std::vector<CategoryText>& categories, int64_t savedTicks) {
        (void)categories;
        (void)savedTicks;
        return GSError(GSErrorType::SaveFailed, "This store service saves one category at a time.");
    }
    // The time of a save whose commit the service finished since it was last
    // asked (one the game stopped before noting); none by default.
    virtual std::optional<int64_t> TakeFinishedSaveTime() { return std::nullopt; }
};

}  // namespace Moorfield::GenericStore
