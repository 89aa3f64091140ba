#include "support/FakeDataManager.h"

namespace Testing {

namespace {

Denomination Named(const char* shortText, const char* longText) {
    using Moorfield::Services::Localization::LocalizableString;
    return Denomination{LocalizableString(shortText), LocalizableString(longText)};
}

}  // namespace

FakeDataManager::FakeDataManager() : previous_(DataManager::instance()) {
    configuration.denominations = {Named("", ""), Named("K", "Thousand"), Named("M", "Million"),
                                   Named("B", "Billion"), Named("T", "Trillion")};
    DataManager::SetInstance(this);
}

FakeDataManager::~FakeDataManager() {
    DataManager::SetInstance(previous_);
}

}  // namespace Testing
