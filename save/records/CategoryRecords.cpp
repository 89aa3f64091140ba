#include "save/records/CategoryRecords.h"

namespace Moorfield::GenericStore {

CategoryRecordReaders& CategoryRecordReaders::Edit() {
    static CategoryRecordReaders readers;
    return readers;
}

}  // namespace Moorfield::GenericStore
