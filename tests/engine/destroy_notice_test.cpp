// The notice before a tree is destroyed, and moving a node among its siblings.

#include "engine/DestroyNotice.h"

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace destroy_notice_test {

using namespace Engine;

namespace {

// Takes a borrowed child out of the tree when told the tree goes.
class Lender : public Component, public IDestroyRequestHandler {
public:
    Node* borrowed = nullptr;
    Node* home = nullptr;
    int notices = 0;
    // With either pointer null it only counts. Otherwise the move happens while the tree is still
    // whole.
    void OnDestroyRequested() override {
        ++notices;
        if (borrowed && home)
            borrowed->SetParent(home);
    }
};

}  // namespace

TEST(DestroyNoticeTest, AHandlerMayTakeANodeOutOfTheTreeFirst) {
    Engine::Testing::FrameDriver driver;
    Node* home = Node::Create("Home");
    Node* tree = Node::Create("Tree");
    Node* inner = Node::Create("Inner", tree);
    Node* borrowed = Node::Create("Borrowed", inner);
    Node* doomed = Node::Create("Doomed", inner);
    auto* lender = inner->AddComponent<Lender>();
    lender->borrowed = borrowed;
    lender->home = home;
    // These tell later whether the nodes still exist; a raw pointer could not be tested once its
    // node is gone.
    Ref<Node> doomedRef(doomed), borrowedRef(borrowed);
    // The notice arrives inside this call, and the nodes themselves live until the next Step, so
    // reading lender below is still valid.
    Node::Destroy(tree);
    EXPECT_EQ(lender->notices, 1);
    EXPECT_FALSE(borrowed->IsDestroyRequested());
    EXPECT_TRUE(doomed->IsDestroyRequested());
    driver.Step();
    EXPECT_FALSE(doomedRef);
    ASSERT_TRUE(borrowedRef);
    EXPECT_EQ(borrowed->parent(), home);
    // Borrowed now belongs to Home and goes with it.
    Node::Destroy(home);
    driver.Step();
    EXPECT_FALSE(borrowedRef);
}

TEST(DestroyNoticeTest, SiblingIndexMovesAndClamps) {
    Engine::Testing::FrameDriver driver;
    Node* parent = Node::Create("Parent");
    Node* a = Node::Create("A", parent);
    Node* b = Node::Create("B", parent);
    Node* c = Node::Create("C", parent);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    // The others shift along: A, B, C becomes C, A, B.
    c->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(parent->GetChild(1), a);
    // Past the end means last: C, B, A.
    a->SetSiblingIndex(99);
    EXPECT_EQ(parent->GetChild(2), a);
    // Below zero means first: B, C, A.
    b->SetSiblingIndex(-4);
    EXPECT_EQ(parent->GetChild(0), b);
}

}  // namespace destroy_notice_test
