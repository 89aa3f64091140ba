/*
 * Maps category numbers to the texts used for them. Neither switch has a default, so a value
 * outside the three members reaches the return after it.
 */
#include "save/StoreTypes.h"

namespace Moorfield::GenericStore {

std::string CategoryName(Category category) {
    switch (category) {
        case Category::User:
            return "User";
        case Category::PermanentProgression:
            return "PermanentProgression";
        case Category::EventProgression:
            return "EventProgression";
    }
    // A cast from a stored number can hold 7, for example, which gives "7".
    return std::to_string(int32_t(category));
}

std::optional<std::string> RootNodeName(Category category) {
    switch (category) {
        case Category::User:
            return "user";
        case Category::PermanentProgression:
            return "progress";
        case Category::EventProgression:
            return "event";
    }
    return std::nullopt;
}

}  // namespace Moorfield::GenericStore
