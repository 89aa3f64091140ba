#pragma once
// What a crate holds: its crate items, in order. The crates subsystem grows
// more kinds of content; the reward parser builds the plain one.
//
// Threading: main thread.

#include <memory>
#include <utility>
#include <vector>

#include "data/records/CrateItemDataBase.h"

namespace Features::Crates {

class ICrateContent {
public:
    virtual ~ICrateContent() = default;
    virtual const std::vector<std::shared_ptr<CrateItemDataBase>>& contents() const = 0;
};

class CrateContent final : public ICrateContent {
public:
    explicit CrateContent(std::vector<std::shared_ptr<CrateItemDataBase>> items) : items_(std::move(items)) {}
    const std::vector<std::shared_ptr<CrateItemDataBase>>& contents() const override { return items_; }

private:
    std::vector<std::shared_ptr<CrateItemDataBase>> items_;
};

}  // namespace Features::Crates
