/*
 * Checks the scene's geometry against values worked out by hand, from single rotations up to
 * points on the screen. Quaternions and matrices are tested as plain values; transforms,
 * rectangles and the camera need nodes, so those tests create a FrameDriver first. Rotations are
 * mostly compared by what they do to a vector, because different angles can describe the same
 * turn.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Matrix4x4.h"
#include "engine/Node.h"
#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"

namespace transform_test {

using namespace Engine;
using Engine::Testing::FrameDriver;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace

TEST(QuaternionTest, EulerAnglesTurnTheAxesAsTheSceneExpects) {
    // A positive turn about y takes forward (z) to right (x), one about x takes forward to down,
    // and one about z takes right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 0, 1}, {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
    // z first, then x, then y.
    const Quaternion combined = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first: 50 about z, then 30 about x, then 40 about y.
    const Quaternion stepwise = Quaternion::AngleAxis(40, {0, 1, 0}) * Quaternion::AngleAxis(30, {1, 0, 0}) *
                                Quaternion::AngleAxis(50, {0, 0, 1});
    ExpectNear(combined * Vector3{1, 2, 3}, stepwise * Vector3{1, 2, 3});
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {350, 10, 200}, {0, 270, 0},
                             {45, 0, 359}, {0, 0, 0},      {300, 180, 90}};
    for (const Vector3& angles : cases) {
        const Vector3 back = Quaternion::Euler(angles).eulerAngles();
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.x, 360);
        // Angles are equivalent when they turn a vector the same way.
        ExpectNear(Quaternion::Euler(back) * Vector3{1, 2, 3}, Quaternion::Euler(angles) * Vector3{1, 2, 3},
                   1e-3f);
    }
    // At x = -90 the y and z turns share one axis, so many triples fit; the one expected here has
    // both at 0.
    ExpectNear(Quaternion::Euler(-90, 0, 0).eulerAngles(), {270, 0, 0}, 1e-3f);
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp) {
    const Quaternion q = Quaternion::LookRotation({1, 0, 0}, {0, 1, 0});
    ExpectNear(q * Vector3{0, 0, 1}, {1, 0, 0});
    ExpectNear(q * Vector3{0, 1, 0}, {0, 1, 0});
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::identity());
    // Up along forward still gives a rotation that looks the right way.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}, {0, 1, 0}) * Vector3{0, 0, 1}, {0, 1, 0});
}

TEST(Matrix4x4Test, TrsAndInverse) {
    // Scales, then rotates, then translates: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3,
    // 2, 3).
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(m.MultiplyPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint({3, 2, 3}), {0, 0, 1});
    const Matrix4x4 product = m * m.inverse();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1 : 0, 1e-5);
    // A zero scale on x cannot be undone, and inverse() then returns a default-constructed matrix.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).inverse(), Matrix4x4{});
}

TEST(TransformTest, ChildPositionAndRotationFollowTheParent) {
    FrameDriver driver;
    Node* parent = Node::Create("Parent");
    Node* child = Node::Create("Child", parent);
    Transform* p = GetTransform(parent);
    EXPECT_EQ(GetTransform(parent), p);  // added once
    p->localPosition = {10, 0, 0};
    p->localRotation = Quaternion::Euler(0, 0, 90);
    p->localScale = {2, 2, 2};
    Transform* c = GetTransform(child);
    c->localPosition = {1, 0, 0};
    // The parent doubles (1, 0, 0) to (2, 0, 0), turns it to (0, 2, 0) and moves it by (10, 0, 0).
    ExpectNear(c->position(), {10, 2, 0});
    // The same path backwards: less the parent's position (0, 4, 0), turned back (4, 0, 0), halved
    // (2, 0, 0).
    c->SetPosition({10, 4, 0});
    ExpectNear(c->localPosition, {2, 0, 0});
    ExpectNear(c->eulerAngles(), {0, 0, 90}, 1e-3f);
    // To cancel the parent's 90 degrees the local turn must be -90, which reads back as 270.
    c->SetEulerAngles({0, 0, 0});
    ExpectNear(c->localRotation.eulerAngles(), {0, 0, 270}, 1e-3f);
    EXPECT_EQ(GetTransform(nullptr), nullptr);
}

TEST(TransformTest, AParentWithoutATransformCountsAsTheOrigin) {
    FrameDriver driver;
    Node* parent = Node::Create("Parent");
    Transform* c = GetTransform(Node::Create("Child", parent));
    c->localPosition = {1, 2, 3};
    ExpectNear(c->position(), {1, 2, 3});
}

TEST(RectTransformTest, WorldCornersComeBottomLeftTopLeftTopRightBottomRight) {
    FrameDriver driver;
    Node* node = Node::Create("Panel");
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetSizeDelta({100, 50});
    GetTransform(node)->localPosition = {5, 5, 0};
    // Half the size, 50 by 25, lies on each side of the centre (5, 5), so x runs from -45 to 55
    // and y from -20 to 30.
    const auto corners = rect->GetWorldCorners();
    ExpectNear(corners[0], {-45, -20, 0});
    ExpectNear(corners[1], {-45, 30, 0});
    ExpectNear(corners[2], {55, 30, 0});
    ExpectNear(corners[3], {55, -20, 0});
}

TEST(CameraTest, WorldPointsMapToPixelsFromTheBottomLeft) {
    FrameDriver driver;
    auto* camera = Node::Create("Camera")->AddComponent<Camera>();
    // This is half the visible height: 10 units fill 100 pixels, or 10 pixels a unit. The point
    // (6, 6) is 5 units right of and above the camera, so it lands 50 pixels from the screen
    // centre (100, 50) each way, at (150, 100). The z result is the distance from the camera, 0 -
    // (-10) = 10.
    camera->orthographicSize = 5;
    Device::facts().screenWidth = 200;
    Device::facts().screenHeight = 100;
    GetTransform(camera->node())->localPosition = {1, 1, -10};
    ExpectNear(camera->WorldToScreenPoint({1, 1, 0}), {100, 50, 10});
    ExpectNear(camera->WorldToScreenPoint({6, 6, 0}), {150, 100, 10});
}

}  // namespace transform_test
