#pragma once
// The device clipboard for tests: installs itself while it lives and keeps
// every text copied.

#include <string>
#include <vector>

#include "platform/ports/NativeSharingUtils.h"

namespace Testing {

class FakeNativeSharing final : public Moorfield::Services::Sharing::NativeSharingUtils {
public:
    FakeNativeSharing() { SetInstance(this); }
    ~FakeNativeSharing() override { SetInstance(nullptr); }
    void CopyToClipboard(const std::string& text) override {
        if (!text.empty())
            copied.push_back(text);
    }
    std::vector<std::string> copied;
};

}  // namespace Testing
