#pragma once
// A breakpoint unlock action for tests: counts how often it was performed and
// undone, and logs the order into a shared list when given one.

#include <string>
#include <vector>

#include "economy/records/UnlockAction.h"

namespace Testing {

class FakeUnlockAction final : public UnlockAction {
public:
    void Perform() override {
        ++performed;
        if (journal != nullptr)
            journal->push_back("perform " + label);
    }
    void Undo() override {
        ++undone;
        if (journal != nullptr)
            journal->push_back("undo " + label);
    }

    int performed = 0;
    int undone = 0;
    std::string label;
    std::vector<std::string>* journal = nullptr;
};

}  // namespace Testing
