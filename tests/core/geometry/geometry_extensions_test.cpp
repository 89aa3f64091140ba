/*
 * Checks the helpers for rectangles, matrices, node trees, animation clips and textures against
 * values worked out by hand. Pure rectangle and matrix arithmetic is called directly, while tests
 * that create nodes first set up a FrameDriver. The rectangle tests mostly compare exactly, with
 * numbers chosen to allow it; results that pass through transforms or a camera are compared within
 * a small tolerance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/SystemExceptions.h"
#include "core/geometry/LayoutRectExtensions.h"
#include "core/geometry/RectGeometryExtensions.h"
#include "core/geometry/TransformExtensions.h"
#include "core/geometry/VectorExtensions.h"
#include "core/nodes/AnimationControllerExtensions.h"
#include "core/nodes/TextureExtensions.h"
#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"

namespace geometry_extensions_test {

using namespace Moorfield::Core;
using Engine::Node;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Testing::FrameDriver;

namespace {

void ExpectNear(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.width, want.width, 1e-4);
    EXPECT_NEAR(got.height, want.height, 1e-4);
}

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Turns a rectangle given in local coordinates into a size and a pivot. For {-50, -25, 100, 50}
// the pivot is 50/100 and 25/50, so (0.5, 0.5), the centre. Width and height must not be zero, as
// the pivot divides by them. The node has no parent, so position and scale act as world values.
Engine::RectTransform* UiRect(const char* name, Rect local, Vector3 position, Vector3 scale = {1, 1, 1}) {
    Node* node = Node::Create(name);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({local.width, local.height});
    rect->SetPivot({-local.x / local.width, -local.y / local.height});
    Engine::GetTransform(node)->localPosition = position;
    Engine::GetTransform(node)->localScale = scale;
    return rect;
}

}  // namespace

TEST(LayoutRectExtensionsTest, WorldRectStartsAtTheTopLeftWithANegativeHeight) {
    FrameDriver driver;
    const auto* rect = UiRect("Bar", {-50, -25, 100, 50}, {0, 0, 0});
    // The bar spans y from -25 to 25. The result starts at the top edge, 25, and the height of -50
    // leads back down to the bottom edge.
    ExpectNear(LayoutRectExtensions::GetWorldRect(*rect), {-50, 25, 100, -50});
}

TEST(LayoutRectExtensionsTest, ScreenRectIsTopDownWithAPositiveSize) {
    FrameDriver driver;
    Engine::Device::facts().screenWidth = 1000;
    Engine::Device::facts().screenHeight = 1000;
    auto* camera = Node::Create("Camera")->AddComponent<Engine::Camera>();
    camera->orthographicSize = 5;  // 100 pixels a unit
    // The icon covers x from 0.5 to 1.5 and y from -0.25 to 0.25, around a camera at the centre,
    // pixel (500, 500). Its left edge is 500 + 50 = 550, and its top, counted downwards, is 500 -
    // 25 = 475.
    const auto* rect = UiRect("Icon", {-0.5f, -0.25f, 1, 0.5f}, {1, 0, 0});
    ExpectNear(LayoutRectExtensions::GetScreenRect(*rect, *camera), {550, 475, 100, 50});
}

TEST(LayoutRectExtensionsTest, FitMatrixScalesAndMovesInTheSourcesSpace) {
    FrameDriver driver;
    const auto* source =
        UiRect("Picture", {-50, -25, 100, 50}, {5, 0, 0}, {2, 2, 1});          // world 200 x 100 at (5, 0)
    const auto* target = UiRect("Slot", {-100, -100, 200, 200}, {25, 40, 0});  // world 200 x 200 at (25, 40)

    const auto free = LayoutRectExtensions::GetLayoutRectFitMatrix(*source, *target, false);
    // The centres lie (20, 40) apart in the world. The matrix works in the source's own space,
    // which is scaled by 2, so the move comes out as (10, 20).
    ExpectNear(TransformExtensions::GetTranslation(free), {10, 20, 0});
    // Each axis has its own factor when the aspect is free: 200/200 = 1 across and 200/100 = 2
    // upwards.
    ExpectNear(TransformExtensions::GetScale(free), {1, 2, 1});
    EXPECT_EQ(TransformExtensions::GetRotation(free), Engine::Quaternion::identity());

    // The source is relatively wider (2:1 against 1:1): the width factor wins.
    const auto kept = LayoutRectExtensions::GetLayoutRectFitMatrix(*source, *target, true);
    ExpectNear(TransformExtensions::GetScale(kept), {1, 1, 1});
    // The other way round the height factor wins.
    const auto back = LayoutRectExtensions::GetLayoutRectFitMatrix(*target, *source, true);
    // The factors are now 200/200 = 1 and 100/200 = 0.5. In both directions the smaller factor is
    // used for both axes, so the scaled source fits inside the target; z stays 1.
    ExpectNear(TransformExtensions::GetScale(back), {0.5f, 0.5f, 1});
}

TEST(RectGeometryExtensionsTest, MovingGrowingAndSlicing) {
    using R = RectGeometryExtensions;
    const Rect r{0, 0, 10, 10};
    EXPECT_EQ(R::Offset(r, Vector2{1, 2}), (Rect{1, 2, 10, 10}));
    EXPECT_EQ(R::Offset(r, -1, -2), (Rect{-1, -2, 10, 10}));
    // The amount is the total growth, shared by the two sides: 4 moves the origin by -2 and adds 4
    // to the size, so the centre stays put. A negative amount shrinks in the same way, as with -2
    // below: y moves by 1 and the height drops to 8.
    EXPECT_EQ(R::Expand(r, 4), (Rect{-2, -2, 14, 14}));
    EXPECT_EQ(R::ExpandHorizontal(r, 4), (Rect{-2, 0, 14, 10}));
    EXPECT_EQ(R::ExpandVertical(r, -2), (Rect{0, 1, 10, 8}));
    // The proportional slices take a share of the size, here 0.25 of 10 = 2.5, and the second part
    // starts where the first ends. SliceX and SliceY take a length instead, so 3 leaves 7.
    EXPECT_EQ(R::SliceProportionX({2, 3, 10, 4}, 0.25f),
              (std::array<Rect, 2>{Rect{2, 3, 2.5f, 4}, Rect{4.5f, 3, 7.5f, 4}}));
    EXPECT_EQ(R::SliceX({2, 3, 10, 4}, 3), (std::array<Rect, 2>{Rect{2, 3, 3, 4}, Rect{5, 3, 7, 4}}));
    EXPECT_EQ(R::SliceProportionY({2, 3, 10, 4}, 0.5f),
              (std::array<Rect, 2>{Rect{2, 3, 10, 2}, Rect{2, 5, 10, 2}}));
    EXPECT_EQ(R::SliceY({2, 3, 10, 4}, 1), (std::array<Rect, 2>{Rect{2, 3, 10, 1}, Rect{2, 4, 10, 3}}));
    EXPECT_EQ(R::ToScreenSpace({1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(R::GetAspectRatio({0, 0, 16, 9}), 16.0f / 9.0f);
    EXPECT_EQ(VectorExtensions::ToVector3({1, 2}, 3), (Vector3{1, 2, 3}));
}

TEST(RectGeometryExtensionsTest, Splitting) {
    const auto xs = RectGeometryExtensions::SplitX({1, 2, 9, 4}, 3);
    EXPECT_EQ(xs, (std::vector<Rect>{{1, 2, 3, 4}, {4, 2, 3, 4}, {7, 2, 3, 4}}));
    const auto ys = RectGeometryExtensions::SplitY({1, 2, 9, 4}, 2);
    EXPECT_EQ(ys, (std::vector<Rect>{{1, 2, 9, 2}, {1, 4, 9, 2}}));
    // Zero parts is a valid request with an empty result, while a negative count throws.
    EXPECT_TRUE(RectGeometryExtensions::SplitX({0, 0, 1, 1}, 0).empty());
    EXPECT_THROW(RectGeometryExtensions::SplitX({0, 0, 1, 1}, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(RectGeometryExtensions::SplitY({0, 0, 1, 1}, -2), ArgumentOutOfRangeException);
}

TEST(RectGeometryExtensionsTest, NormalizeWithin) {
    const Rect r{100, 0, 100, 100};
    EXPECT_EQ(RectGeometryExtensions::NormalizeWithin({150, 0}, r, false), (Vector2{0.5f, 0}));
    // The point maps to (250 - 100)/100 = 1.5 and -10/100 = -0.1. The last argument clamps both to
    // the range 0 to 1; without it, as below, points outside the rectangle keep their values.
    EXPECT_EQ(RectGeometryExtensions::NormalizeWithin({250, -10}, r, true), (Vector2{1, 0}));
    EXPECT_EQ(RectGeometryExtensions::NormalizeWithin({250, -10}, r, false), (Vector2{1.5f, -0.1f}));
}

TEST(RectGeometryExtensionsTest, CombiningRectangles) {
    EXPECT_EQ(RectGeometryExtensions::GetEncompassingRect({{0, 0, 1, 1}, {2, 3, 1, 1}}), (Rect{0, 0, 3, 4}));
    // The edges are collected over all three: x from -1 to 3 and y from 0 to 6, which gives width
    // 4 and height 6. The smallest x and the smallest y come from different rectangles.
    EXPECT_EQ(RectGeometryExtensions::GetEncompassingRect({{-1, 5, 1, 1}, {2, 3, 1, 1}, {0, 0, 0.5f, 0.5f}}),
              (Rect{-1, 0, 4, 6}));
    EXPECT_EQ(RectGeometryExtensions::GetEncompassingRect({{4, 4, 2, 2}}), (Rect{4, 4, 2, 2}));
    // With no rectangles the result is a default Rect, not an error.
    EXPECT_EQ(RectGeometryExtensions::GetEncompassingRect({}), Rect{});
    EXPECT_EQ(RectGeometryExtensions::Combine({0, 0, 10, 10}, {2, 2, 1, 1}), (Rect{0, 0, 10, 10}));
}

TEST(TransformExtensionsTest, DecomposeGivesBackTheParts) {
    const Engine::Quaternion turn = Engine::Quaternion::Euler(10, 20, 30);
    const auto m = Engine::Matrix4x4::TRS({1, 2, 3}, turn, {2, 3, 4});
    Vector3 position, scale;
    Engine::Quaternion rotation;
    TransformExtensions::Decompose(m, position, rotation, scale);
    ExpectNear(position, {1, 2, 3});
    ExpectNear(scale, {2, 3, 4});
    // Compares what the rotations do to a vector and not their components, because a quaternion
    // and its negation stand for the same rotation.
    ExpectNear(rotation * Vector3{1, 2, 3}, turn * Vector3{1, 2, 3});

    FrameDriver driver;
    Engine::Transform* t = Engine::GetTransform(Node::Create("Moved"));
    // Sends the matrix through a real transform and back. The node has no parent, so the local
    // values read here describe the whole placement.
    TransformExtensions::SetTransformFromMatrix(*t, m);
    ExpectNear(t->localPosition, {1, 2, 3});
    ExpectNear(t->localScale, {2, 3, 4});
    const auto again = TransformExtensions::GetMatrix(*t);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(again.m[i][j], m.m[i][j], 1e-4);
}

TEST(TransformExtensionsTest, RecursiveFindPrefersDirectChildrenThenSearchesDepthFirst) {
    FrameDriver driver;
    Node* root = Node::Create("Root");
    Node* a = Node::Create("A", root);
    Node* deepTarget = Node::Create("Target", Node::Create("B", a));
    Node* c = Node::Create("C", root);
    Node* laterTarget = Node::Create("Target", c);
    Node* path = Node::Create("Leaf", Node::Create("Inner", c));

    // Root has no direct child called "Target", so the search goes down A completely before it
    // tries C. It finds the one under A/B, although the one under C is nearer to the root.
    EXPECT_EQ(TransformExtensions::RecursiveFind(root, "Target"), deepTarget);
    EXPECT_EQ(TransformExtensions::RecursiveFind(c, "Target"), laterTarget);
    EXPECT_EQ(TransformExtensions::RecursiveFind(root, "C/Inner/Leaf"), path);
    EXPECT_EQ(TransformExtensions::RecursiveFind(root, "Inner/Leaf"), path);  // a path below a child
    EXPECT_EQ(TransformExtensions::RecursiveFind(root, "Missing"), nullptr);
    EXPECT_EQ(TransformExtensions::RecursiveFind(nullptr, "A"), nullptr);
}

TEST(AnimationControllerExtensionsTest, ClipLengthByName) {
    FrameDriver driver;
    auto* animator = Node::Create("Chest")->AddComponent<Engine::Animator>();
    // No controller is assigned yet. The length is 0 here, for an unknown clip and for a null
    // animator alike, so a caller cannot tell these cases apart by the result.
    EXPECT_EQ(AnimationControllerExtensions::GetClipLength(animator, "Open"), 0);
    auto controller = std::make_shared<Engine::AnimatorController>();
    // Two clips share the name "Open"; the first one counts, so 0.75 is expected and not 9.
    controller->animationClips = {{"Idle", 1.5f}, {"Open", 0.75f}, {"Open", 9}};
    animator->runtimeAnimatorController = controller;
    EXPECT_EQ(AnimationControllerExtensions::GetClipLength(animator, "Open"), 0.75f);
    EXPECT_EQ(AnimationControllerExtensions::GetClipLength(animator, "Close"), 0);
    EXPECT_EQ(AnimationControllerExtensions::GetClipLength(nullptr, "Open"), 0);
}

TEST(TextureExtensionsTest, MultiplyWithColorMakesATintedCopy) {
    Engine::Texture2D source(2, 1, Engine::TextureFormat::ARGB32, true);
    source.SetPixels({{1, 1, 1, 1}, {0.5f, 0.2f, 1, 0.5f}});
    const auto tinted = TextureExtensions::MultiplyWithColor(source, {0.5f, 1, 0, 0.5f});
    EXPECT_EQ(tinted->width(), 2);
    EXPECT_EQ(tinted->height(), 1);
    EXPECT_EQ(tinted->format(), Engine::TextureFormat::ARGB32);
    EXPECT_FALSE(tinted->hasMipChain());
    EXPECT_EQ(tinted->uploadCount(), 1);
    // Each channel is multiplied on its own, alpha included: the second pixel becomes 0.5 * 0.5,
    // 0.2 * 1, 1 * 0 and 0.5 * 0.5.
    EXPECT_EQ(tinted->GetPixels(), (std::vector<Engine::Color>{{0.5f, 1, 0, 0.5f}, {0.25f, 0.2f, 0, 0.25f}}));
    // The tint goes into a new texture, so the source must still hold its first values.
    EXPECT_EQ(source.GetPixels()[1], (Engine::Color{0.5f, 0.2f, 1, 0.5f}));
}

}  // namespace geometry_extensions_test
