/*
 * Checks a fixed-capacity priority heap that holds pointers to items owned by the test. Items
 * decide their own priority through CompareTo, and a changed item keeps its old place until
 * UpdateItem is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/Misc/Heap.h"
#include "support/TestWorld.h"

namespace {

// Lower cost first, as a path search wants it.
struct Node : game::IHeapItem<Node> {
    int cost;
    explicit Node(int c) : cost(c) {}
    // A positive result means this node goes first: cost 1 against cost 5 gives 4.
    int CompareTo(const Node& other) const override { return other.cost - cost; }
};

class HeapTest : public testing_support::TestWorld {};

TEST_F(HeapTest, RemovesInOrderAndTracksPlaces) {
    std::vector<Node> nodes;
    for (int c : {5, 3, 8, 1, 9, 2, 7}) nodes.emplace_back(c);
    game::Heap<Node> heap(static_cast<int>(nodes.size()));
    // The heap keeps these addresses, so the vector must not grow from here on.
    for (auto& n : nodes) heap.Add(&n);
    EXPECT_EQ(heap.Count(), 7);
    for (auto& n : nodes) EXPECT_TRUE(heap.Contains(&n));

    // An entry that became cheaper rises after UpdateItem.
    nodes[2].cost = 0;  // was 8
    heap.UpdateItem(&nodes[2]);
    std::vector<int> order;
    while (heap.Count() > 0) order.push_back(heap.RemoveFirst()->cost);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5, 7, 9}));
    EXPECT_FALSE(heap.Contains(&nodes[0]));
}

TEST_F(HeapTest, ClearForgetsEntriesAndLimitsAreRefused) {
    Node a(1), b(2), c(3);
    game::Heap<Node> heap(2);
    heap.Add(&a);
    heap.Add(&b);
    heap.Add(&c);  // full
    EXPECT_EQ(heap.Count(), 2);
    EXPECT_FALSE(heap.Contains(&c));
    heap.Clear();
    EXPECT_FALSE(heap.Contains(&a));
    EXPECT_EQ(heap.RemoveFirst(), nullptr);  // empty
    // One error comes from the refused third entry, the other from removing out of the empty heap.
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 2u) << log().Dump();
}

}  // namespace
