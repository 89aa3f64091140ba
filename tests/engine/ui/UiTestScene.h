#pragma once
// A screen for the UI tests: a FrameDriver, a 1080 x 1920 screen and a root
// canvas that takes taps, with helpers that make rectangles under it.

#include <gtest/gtest.h>

#include <string>

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace UiTest {

struct Scene {
    Engine::Testing::FrameDriver driver;
    Engine::Node* root = nullptr;
    Engine::Canvas* canvas = nullptr;

    Scene() {
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        root = Engine::Node::Create("Canvas");
        root->AddComponent<Engine::RectTransform>();
        canvas = root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
    }

    // A rectangle under `parent` (the canvas when null), anchored and pivoted at
    // its centre unless told otherwise.
    Engine::RectTransform* Rect(const std::string& name, Engine::Node* parent, Engine::Vector2 size,
                                Engine::Vector2 position = {}) {
        Engine::Node* node = Engine::Node::Create(name, parent ? parent : root);
        auto* rect = node->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // Runs the UI pass now, as the end of a frame does.
    void Layout() { Engine::UiSystem::Get().RunPass(); }
};

inline void ExpectNear(Engine::Vector3 got, Engine::Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

inline void ExpectRect(Engine::Rect got, Engine::Rect want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

}  // namespace UiTest
