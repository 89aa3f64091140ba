#pragma once
// Design-data fixtures for tests: a JSON file of tests/fixtures/data read as a
// registered record (defaults first, then the file's members as an overwrite),
// the way a bundle's data asset is read.

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "data/records/CoreConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Json.h"

namespace Testing {

inline Engine::Json ReadDataFixture(const std::string& fileName) {
    std::ifstream in(std::string(MOORFIELD_FIXTURES_DIR) + "/data/" + fileName);
    if (!in)
        throw std::runtime_error("no fixture " + fileName);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::Json::parse(text.str());
}

// A new T registered under `typeName`, read from the fixture file.
template <class T>
std::unique_ptr<T> LoadDataFixture(const std::string& fileName, const std::string& typeName) {
    CoreConfigurationData::RegisterTypes();
    std::unique_ptr<Engine::Record> record = Engine::Fields::FromJson(typeName, ReadDataFixture(fileName));
    auto* typed = dynamic_cast<T*>(record.get());
    if (typed == nullptr)
        throw std::runtime_error(fileName + " is not a " + typeName);
    record.release();
    return std::unique_ptr<T>(typed);
}

// A new T with its defaults, overwritten with `json`.
template <class T>
T MakeRecord(const Engine::Json& json) {
    CoreConfigurationData::RegisterTypes();
    T record;
    Engine::Fields::ApplyDefaults(record, Engine::Fields::NameOf<T>());
    Engine::Fields::Overwrite(record, json);
    return record;
}

}  // namespace Testing
