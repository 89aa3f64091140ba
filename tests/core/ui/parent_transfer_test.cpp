// Lending a node to another parent and getting it back when that parent goes.

#include "core/ui/ParentTransferHelper.h"

#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "tests/engine/ui/UiTestScene.h"

namespace parent_transfer_test {

using namespace Engine;

namespace {

// Target is the middle child of Home, so sibling index 1 tells a true return apart from being put
// first or appended last. Members are initialised in declaration order: the scene comes before the
// nodes, and the three children get their order from these lines.
struct Family {
    UiTest::Scene scene;
    Node* home = Node::Create("Home");
    Node* before = Node::Create("Before", home);
    Node* target = Node::Create("Target", home);
    Node* after = Node::Create("After", home);
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
};

}  // namespace

TEST(ParentTransferHelperTest, ComesBackToItsPlaceWhenTheBorrowerIsDestroyed) {
    Family f;
    // A position other than zero, to show that the transfer keeps the local position as it is.
    GetTransform(f.target)->localPosition = {5, 6, 0};
    ParentTransferHelper::Transfer(f.target, f.a);
    EXPECT_EQ(f.target->parent(), f.a);
    EXPECT_EQ(GetTransform(f.target)->localPosition, (Vector3{5, 6, 0}));
    Node::Destroy(f.a);
    // The step carries out the destruction of A. Target is A's child at this moment and has to be
    // moved out, or it would be destroyed along with A.
    f.scene.driver.Step();
    ASSERT_EQ(f.target->parent(), f.home);
    EXPECT_EQ(f.target->GetSiblingIndex(), 1);
    EXPECT_FALSE(f.target->IsDestroyRequested());
    EXPECT_EQ(ParentTransferHelper::OwnerOf(f.target), nullptr);
    // One more frame shows that no delayed destruction catches up with the target.
    f.scene.driver.Step();
    EXPECT_TRUE(f.target->activeInHierarchy());
}

TEST(ParentTransferHelperTest, AChainReturnsAlongItself) {
    {
        Family f;
        ParentTransferHelper::Transfer(f.target, f.a);
        ParentTransferHelper::Transfer(f.target, f.b);
        Node::Destroy(f.b);
        f.scene.driver.Step();
        EXPECT_EQ(f.target->parent(), f.a);
    }
    {
        Family f;
        ParentTransferHelper::Transfer(f.target, f.a);
        ParentTransferHelper* second = ParentTransferHelper::Transfer(f.target, f.b);
        // A is the middle of the chain Home, A, B. When it goes, the loan to B must be rewritten
        // to name Home as its old parent, with the original index, or B's end would send the
        // target to a dead node.
        Node::Destroy(f.a);
        f.scene.driver.Step();
        EXPECT_EQ(f.target->parent(), f.b);
        EXPECT_EQ(second->oldParent(), f.home);
        Node::Destroy(f.b);
        f.scene.driver.Step();
        EXPECT_EQ(f.target->parent(), f.home);
        EXPECT_EQ(f.target->GetSiblingIndex(), 1);
    }
}

TEST(ParentTransferHelperTest, AGoneHomeLeavesTheTargetWithTheBorrower) {
    Family f;
    ParentTransferHelper::Transfer(f.target, f.a);
    Node::Destroy(f.home);
    f.scene.driver.Step();
    // A Ref turns false once its node is destroyed, which a raw pointer could not show. With Home
    // gone there is nowhere to return to, so the target dies with A.
    Ref<Node> target(f.target);
    Node::Destroy(f.a);
    f.scene.driver.Step();
    EXPECT_FALSE(target);
}

}  // namespace parent_transfer_test
