#pragma once
// The save store's vocabulary: save categories, which services a load or save
// uses, the backend's choice between the local and the remote copy, where the
// remote copy came from, and the store's error value. The numbers are stored
// and sent over the wire.
//
// Threading: plain values; any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Moorfield::GenericStore {

enum class Category : int32_t { User = 1, PermanentProgression = 2, EventProgression = 3 };

// Bit 1 local, bit 2 remote.
enum class StoreServiceType : int32_t { Local = 1, Remote = 2, Both = 3 };

enum class GSSelectionType : int32_t { LOCAL = 1, REMOTE = 2, UNDECIDED = 3, UNKNOWN = 100 };

enum class LoadMethod : int32_t { GAME_SERVICE = 0, DEVICE = 1 };

enum class GSErrorType : int32_t {
    LoadFailed = 0,
    SaveFailed = 1,
    SaveTampered = 2,
    UnexpectedFormat = 3,
    UserBanned = 4,
    MaintenanceMode = 5
};

// Every category, in the order loads and saves walk them.
inline constexpr Category kAllCategories[] = {Category::User, Category::PermanentProgression,
                                              Category::EventProgression};

// The member's name ("User", "PermanentProgression", "EventProgression"); the
// number for any other value.
std::string CategoryName(Category category);

// The category's root node name ("user", "progress", "event"); none for any other value.
std::optional<std::string> RootNodeName(Category category);

inline bool HasLocalBit(StoreServiceType type) {
    return (int32_t(type) & 1) != 0;
}
inline bool HasRemoteBit(StoreServiceType type) {
    return (int32_t(type) & 2) != 0;
}

class GSError {
public:
    GSError(GSErrorType type, std::string message) : type(type), message(std::move(message)) {}

    GSErrorType type;
    std::string message;
};

// An error that may be absent (absent: success).
using GSErrorOpt = std::optional<GSError>;

}  // namespace Moorfield::GenericStore
