#pragma once
// A developer-tool row that keeps what it was asked to show. Registered as
// "Testing.FakeFieldRowDisplay" (field "label"), so documents can build and copy it.

#include <mutex>
#include <string>
#include <vector>

#include "assets/ports/FieldRowDisplay.h"

namespace Testing {

class FakeFieldRowDisplay final : public FieldRowDisplay {
public:
    struct Rendered {
        std::string fieldName, value;
        int32_t index = 0;
    };

    static void Register() {
        static std::once_flag once;
        std::call_once(once, [] {
            Engine::RegisterDocumentTypes();
            Engine::Fields::Register<FakeFieldRowDisplay, Engine::SerializableComponent>(
                "Testing.FakeFieldRowDisplay", {Engine::Fields::Field("label", &FakeFieldRowDisplay::label)});
        });
    }

    void Render(const std::string& fieldName, const std::string& value, int32_t index) override {
        rendered.push_back({fieldName, value, index});
    }

    std::string label;
    std::vector<Rendered> rendered;
};

}  // namespace Testing
