// A node's activity in the hierarchy as the tree changes under it, and
// component look-ups by type, asked again and again across nodes and classes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace node_lookup_test {

using namespace Engine;
using Engine::Testing::FrameDriver;

namespace {

// Reads the activity of another node when its own changes.
class Watcher : public Component {
public:
    // Not owned. While it is null nothing is noted, so the OnEnable that runs inside AddComponent
    // leaves no entry.
    Node* watched = nullptr;
    std::vector<std::string> seen;
    void OnEnable() override { Note("on"); }
    void OnDisable() override { Note("off"); }

private:
    void Note(const char* what) {
        if (watched != nullptr)
            seen.push_back(std::string(what) + (watched->activeInHierarchy() ? ":active" : ":inactive"));
    }
};

TEST(NodeActivity, FollowsEveryChangeAboveTheNode) {
    FrameDriver driver;
    Node* root = Node::Create("root");
    Node* middle = Node::Create("middle", root);
    Node* leaf = Node::Create("leaf", middle);
    Node* other = Node::Create("other");
    EXPECT_TRUE(leaf->activeInHierarchy());

    root->SetActive(false);
    EXPECT_FALSE(middle->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Switched off while already inactive through the root. The node's own flag must be
    // remembered, so that the root coming back does not wake the leaf.
    middle->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy()) << "the middle node is still off";
    middle->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    other->SetActive(false);
    // A new node takes its activity from its parent at creation, with no SetActive call of its
    // own.
    Node* born = Node::Create("born", other);
    EXPECT_FALSE(born->activeInHierarchy()) << "created under an inactive node";
    middle->SetParent(other);
    EXPECT_FALSE(middle->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy()) << "moved under an inactive node";
    middle->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "a root again";
    leaf->SetActive(false);
    leaf->SetParent(root);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "its own flag still holds after a move";
}

TEST(NodeActivity, CallbacksSeeTheWholeSubtreeUpToDate) {
    FrameDriver driver;
    Node* root = Node::Create("root");
    Node* leaf = Node::Create("leaf", Node::Create("middle", root));
    auto* watcher = root->AddComponent<Watcher>();
    watcher->watched = leaf;
    root->SetActive(false);
    root->SetActive(true);
    Node* off = Node::Create("off");
    off->SetActive(false);
    root->SetParent(off);
    // The watcher sits on the root and reads a node two levels below, so the whole subtree must be
    // updated before the first callback runs. The last entry comes from SetParent alone: moving
    // under an inactive node disables the component just as SetActive(false) does.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"off:inactive", "on:active", "off:inactive"}));
}

// Not a component itself. Look-ups by this type must still find components that also derive from
// it, and reading the 7 through the result shows that the pointer leads to the right part of the
// object.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};

class Plain : public Component {};
// The component part is not at the start of the object, so a wrong offset shows.
class Offset : public Tagged, public Plain {
public:
    int value = 0;
};
// The bases stand in the reverse order of Offset, so the way from the component to its Tagged part
// differs between the two classes.
class Other : public Component, public Tagged {};

TEST(ComponentLookup, AnswersStayRightForEveryNodeAndClass) {
    FrameDriver driver;
    std::vector<Offset*> made;
    std::vector<Node*> nodes;
    for (int i = 0; i < 3; ++i) {
        Node* node = Node::Create("n" + std::to_string(i));
        node->AddComponent<Other>();
        made.push_back(node->AddComponent<Offset>());
        made.back()->value = i;
        nodes.push_back(node);
    }
    Node* bare = Node::Create("bare");
    bare->AddComponent<Other>();
    // The second pass repeats the same questions, so an answer remembered from the first, hit or
    // miss, must still fit its node and class.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(nodes[size_t(i)]->GetComponent<Offset>(), made[size_t(i)]);
            // The cast moves the pointer from the start of the object to its Plain part, and the
            // look-up has to return that same address.
            EXPECT_EQ(nodes[size_t(i)]->GetComponent<Plain>(), static_cast<Plain*>(made[size_t(i)]));
            ASSERT_NE(nodes[size_t(i)]->GetComponent<Tagged>(), nullptr);
            EXPECT_EQ(nodes[size_t(i)]->GetComponent<Tagged>()->tag, 7);
            // Other and Offset are both Tagged, so each node has two matches.
            EXPECT_EQ(nodes[size_t(i)]->GetComponents<Tagged>().size(), 2u);
            // Asking for a const type must find the same component as asking for the plain one.
            EXPECT_EQ(nodes[size_t(i)]->GetComponent<const Offset>()->value, i);
        }
        EXPECT_EQ(bare->GetComponent<Offset>(), nullptr) << "a miss stays a miss";
        EXPECT_EQ(bare->GetComponent<Plain>(), nullptr);
        EXPECT_NE(bare->GetComponent<Tagged>(), nullptr);
    }
    // No Step follows, so the frame has not ended, yet look-ups already skip the component. Of the
    // two Tagged matches only Other is left.
    Node::Destroy(made[1]);
    EXPECT_EQ(nodes[1]->GetComponent<Offset>(), nullptr) << "one being destroyed is not found";
    EXPECT_EQ(nodes[1]->GetComponents<Tagged>().size(), 1u);
}

}  // namespace

}  // namespace node_lookup_test
