/*
 * Gets the readers from the engine's wiring under "save"; Get comes through here too.
 */
#include "save/records/CategoryRecords.h"
#include "engine/Wiring.h"

namespace Moorfield::GenericStore {

CategoryRecordReaders& CategoryRecordReaders::Edit() {
    return Engine::Wired<CategoryRecordReaders>("save");
}

}  // namespace Moorfield::GenericStore
