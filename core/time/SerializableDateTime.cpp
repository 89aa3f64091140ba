/*
 * Converts a date-time to and from its stored ticks, running the serialisation callbacks by hand.
 */
#include "core/time/SerializableDateTime.h"

namespace Moorfield::Core {

Engine::Json SerializableDateTime::ToJson() const {
    // The callback writes _ticks, so a const object needs a copy.
    SerializableDateTime copy = *this;
    copy.OnBeforeSerialize();
    return Engine::Json{{"_ticks", copy._ticks}};
}

SerializableDateTime SerializableDateTime::FromJson(const Engine::Json& json) {
    SerializableDateTime value;
    if (Engine::JsonMember(json, "_ticks")) {
        const auto ticks = Engine::JsonNatural(json, "_ticks");
        if (!ticks)
            throw Engine::JsonException("\"_ticks\" of a date-time must be a whole number");
        value._ticks = *ticks;
    }
    // Must follow the assignment of _ticks; a missing member leaves them at 0.
    value.OnAfterDeserialize();
    return value;
}

}  // namespace Moorfield::Core
