// The map's multi-buy toggle: its picture follows the mode, a tap moves the
// mode on, and the map can take it away during its sequences.

#include <gtest/gtest.h>

#include <memory>

#include "economy/repeaters/MultiBuyService.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Selectable.h"
#include "map/MultiBuyButton.h"

namespace multi_buy_button_test {

namespace {

TEST(MultiBuyButtonTest, TheToggleFollowsTheModeAndHidesWithoutTaps) {
    Engine::Testing::FrameDriver driver;
    auto* service = Engine::Node::Create("Services")->AddComponent<MultiBuyService>();
    service->SetMultiBuyState(MultiBuyState::x1);
    Engine::Node* node = Engine::Node::Create("MultiBuy");
    auto* image = node->AddComponent<Engine::Image>();
    auto* button = node->AddComponent<Engine::Button>();
    auto* toggle = node->AddComponent<MultiBuyButton>();
    toggle->x1Sprite = std::make_shared<Engine::Sprite>();
    toggle->maxSprite = std::make_shared<Engine::Sprite>();
    driver.Step();
    EXPECT_EQ(image->sprite(), toggle->x1Sprite);
    button->onClick.Invoke();
    EXPECT_EQ(service->multiBuyState(), MultiBuyState::Max);
    EXPECT_EQ(image->sprite(), toggle->maxSprite);
    toggle->Show(false);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(image->color.a, 0.0f);
    toggle->Show(true);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(image->color.a, 1.0f);
    service->SetMultiBuyState(MultiBuyState::x1);
}

}  // namespace

}  // namespace multi_buy_button_test
