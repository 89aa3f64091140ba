#pragma once
// A save store for record tests: counts dirty marks and creates records by their
// registered constructors, optionally through a test's own factory. Installs
// itself while it lives.

#include <functional>
#include <memory>

#include "save/records/GSObject.h"
#include "save/records/GSObjectStoreLink.h"

namespace Testing {

class FakeGSObjectStore final : public Moorfield::GenericStore::IGSObjectStore {
public:
    FakeGSObjectStore() : previous_(Install(this)) {}
    ~FakeGSObjectStore() override { Install(previous_); }
    FakeGSObjectStore(const FakeGSObjectStore&) = delete;
    FakeGSObjectStore& operator=(const FakeGSObjectStore&) = delete;

    void SetDirty(const Moorfield::GenericStore::GSObject* record) override {
        if (record != nullptr) {
            isDirty = true;
            ++dirtyMarks;
        }
    }
    std::shared_ptr<Moorfield::GenericStore::GSObject> InstantiateType(
        const Moorfield::Core::Type& type) override {
        if (factory)
            return factory(type);
        return Moorfield::GenericStore::GSObjectTypes::Create(type);
    }

    bool isDirty = false;
    int dirtyMarks = 0;
    std::function<std::shared_ptr<Moorfield::GenericStore::GSObject>(const Moorfield::Core::Type&)> factory;

private:
    IGSObjectStore* previous_;
};

}  // namespace Testing
