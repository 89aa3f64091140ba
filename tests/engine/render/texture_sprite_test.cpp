// A sprite made in code over a texture (a screenshot shown in a dialog) draws
// that texture's pixels, the part its rectangle names.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "tests/engine/render/RenderTestScene.h"

namespace texture_sprite_test {

namespace {

using namespace RenderTest;

// 4 x 2 pixels: the bottom row red, red, green, green; the top row blue, blue, white, white.
std::shared_ptr<Engine::Texture2D> Quarters() {
    auto texture = std::make_shared<Engine::Texture2D>(4, 2, Engine::TextureFormat::RGB24, false);
    const Color r{1, 0, 0, 1}, g{0, 1, 0, 1}, b{0, 0, 1, 1}, w{1, 1, 1, 1};
    texture->SetPixels({r, r, g, g, b, b, w, w});
    return texture;
}

TEST(TextureSpriteTest, TheWholeTextureDrawsRightSideUp) {
    Scene scene;
    ASSERT_NE(scene.renderer, nullptr);
    auto sprite = Engine::Sprite::Create(Quarters(), {0, 0, 4, 2}, {0, 0});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->metadata["width"], 4);
    EXPECT_EQ(sprite->metadata["height"], 2);
    scene.Box("Shot", nullptr, {400, 200}, {0, 0}, {1, 1, 1, 1})->SetSprite(sprite);
    scene.Draw();
    // The box spans x 160..560 and y 540..740 (from the top).
    EXPECT_PIXEL(scene, 200, 700, kRed);
    EXPECT_PIXEL(scene, 500, 700, kGreen);
    EXPECT_PIXEL(scene, 200, 580, kBlue);
    EXPECT_PIXEL(scene, 500, 580, kWhite);
}

TEST(TextureSpriteTest, APartDrawsOnlyThatPartAndARectOutsideIsClamped) {
    Scene scene;
    ASSERT_NE(scene.renderer, nullptr);
    // The right half: green below, white above.
    scene.Box("Half", nullptr, {200, 200}, {0, 0}, {1, 1, 1, 1})
        ->SetSprite(Engine::Sprite::Create(Quarters(), {2, 0, 2, 2}, {0, 0}));
    scene.Draw();
    EXPECT_PIXEL(scene, 360, 700, kGreen);
    EXPECT_PIXEL(scene, 360, 580, kWhite);

    auto clamped = Engine::Sprite::Create(Quarters(), {3, 1, 50, 50}, {0, 0});
    EXPECT_EQ(clamped->metadata["width"], 1);
    EXPECT_EQ(clamped->metadata["height"], 1);
    EXPECT_EQ(Engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0, 0}), nullptr);
}

}  // namespace

}  // namespace texture_sprite_test
