#include "support/FakeDataManager.h"

namespace Testing {

namespace {

Engine::Json Named(const char* shortText, const char* longText) {
    return Engine::Json{{"_shortForm", {{"_text", shortText}}}, {"_longForm", {{"_text", longText}}}};
}

}  // namespace

FakeDataManager::FakeDataManager() : previous_(DataManager::installedInstance()) {
    CoreConfigurationData::RegisterTypes();
    Engine::Fields::Overwrite(configuration,
                              Engine::Json{{"_denominations",
                                            {Named("", ""), Named("K", "Thousand"), Named("M", "Million"),
                                             Named("B", "Billion"), Named("T", "Trillion")}}});
    DataManager::SetInstance(this);
}

FakeDataManager::~FakeDataManager() {
    DataManager::SetInstance(previous_);
}

}  // namespace Testing
