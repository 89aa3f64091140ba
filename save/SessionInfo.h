#pragma once
// The content of the session file ("session.json" in the persistent data
// folder): the backend session key.
//
// Threading: main thread.

#include <string>

#include "core/json/JsonRecord.h"

namespace Moorfield::GenericStore {

struct SessionInfo {
    std::string key;
};
MOORFIELD_JSON_RECORD(SessionInfo, key)

}  // namespace Moorfield::GenericStore
