#include "data/DataManager.h"

namespace {
DataManager* installed = nullptr;
}  // namespace

DataManager* DataManager::instance() {
    return installed;
}

void DataManager::SetInstance(DataManager* manager) {
    installed = manager;
}
