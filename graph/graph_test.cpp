/*
 * Tests scheduling and connecting on small hand-built graphs whose ids run 1, 2, 3 in the order of
 * add_node. The schedule tests check the processing order (by depth, then by ascending id) and the
 * buffer each output gets, reused once its readers are done. They also check the delay that lines
 * up each input and which error wins when a graph cannot be scheduled. The connect test checks
 * each refusal, its text, and that edges() is unchanged.
 */
#include "graph/graph.hpp"

#include <gtest/gtest.h>

namespace morvalet::graph {
namespace {

using connect_error::AlreadyConnected;
using connect_error::NoSuchNode;
using connect_error::NoSuchPort;

// The arguments come as inputs, outputs, latency, while Node lists latency before the ports.
Node node(std::uint16_t inputs, std::uint16_t outputs, std::int64_t latency = 0) {
    return Node{"node", latency, inputs, outputs};
}

std::vector<NodeId> order_of(const Schedule& schedule) {
    std::vector<NodeId> order;
    for (const auto& step : schedule.steps) order.push_back(step.node);
    return order;
}

TEST(GraphSchedule, EmptyGraphHasNoStepsNoBuffersNoLatency) {
    // A default-constructed Graph schedules to nothing rather than to an error.
    const auto schedule = Graph{}.schedule();
    ASSERT_TRUE(schedule.has_value());
    EXPECT_TRUE(schedule->steps.empty());
    EXPECT_EQ(schedule->buffer_count, 0u);
    EXPECT_EQ(schedule->total_latency, 0);
}

// Nodes 1→2 and 3→4 form two chains ending at port 0 of node 5. Depth is 0 for nodes 1 and 3, 1
// for nodes 2 and 4, and 2 for node 5, and within a depth the steps go by ascending id.
TEST(GraphSchedule, TwoChainsIntoOneNodeShareBuffersByDepth) {
    Graph graph;
    for (int i = 0; i < 2; ++i) {
        const NodeId source = graph.add_node(node(0, 1));
        const NodeId strip = graph.add_node(node(1, 1));
        ASSERT_EQ(strip, source + 1);
    }
    // The two rounds made ids 1 to 4, so the summing node is 5.
    EXPECT_EQ(graph.add_node(node(1, 1)), 5u);
    // Made out of order on purpose: the edge list keeps itself sorted.
    ASSERT_TRUE(graph.connect(4, 0, 5, 0));
    ASSERT_TRUE(graph.connect(3, 0, 4, 0));
    ASSERT_TRUE(graph.connect(2, 0, 5, 0));
    ASSERT_TRUE(graph.connect(1, 0, 2, 0));
    EXPECT_TRUE(std::is_sorted(graph.edges().begin(), graph.edges().end()));
    EXPECT_EQ(graph.edges().front(), (Edge{1, 0, 2, 0}));

    const auto schedule = graph.schedule();
    ASSERT_TRUE(schedule.has_value());
    EXPECT_EQ(order_of(*schedule), (std::vector<NodeId>{1, 3, 2, 4, 5}));
    std::vector<std::uint32_t> outputs;
    for (const auto& step : schedule->steps) outputs.push_back(step.outputs.at(0));
    // Node 4 may not take buffer 0, freed by node 2 at the same depth; node 5
    // takes the newest free one.
    EXPECT_EQ(outputs, (std::vector<std::uint32_t>{0, 1, 2, 3, 1}));
    // One input port fed by two edges gives one list of two entries, in ascending source order:
    // buffers 2 and 3, neither delayed because every latency is 0.
    EXPECT_EQ(schedule->steps[4].inputs,
              (std::vector<std::vector<ScheduledInput>>{{{0, 2}, {0, 3}}}));
    EXPECT_EQ(schedule->steps[2].inputs, (std::vector<std::vector<ScheduledInput>>{{{0, 0}}}));
    EXPECT_EQ(schedule->buffer_count, 4u);
    EXPECT_EQ(schedule->total_latency, 0);

    // Scheduling leaves the graph alone and gives the same answer again.
    const auto again = graph.schedule();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(order_of(*again), order_of(*schedule));
}

TEST(GraphSchedule, InputsOfFasterPathsAreDelayedToTheSlowest) {
    Graph graph;
    const NodeId source = graph.add_node(node(0, 1, 10));
    const NodeId slow = graph.add_node(node(1, 1, 64));
    const NodeId fast = graph.add_node(node(1, 1, 0));
    const NodeId sum = graph.add_node(node(2, 1, 5));
    ASSERT_TRUE(graph.connect(source, 0, slow, 0));
    ASSERT_TRUE(graph.connect(source, 0, fast, 0));
    ASSERT_TRUE(graph.connect(slow, 0, sum, 0));
    ASSERT_TRUE(graph.connect(fast, 0, sum, 0));
    ASSERT_TRUE(graph.connect(source, 0, sum, 1));

    const auto schedule = graph.schedule();
    ASSERT_TRUE(schedule.has_value());
    const ScheduleStep& last = schedule->steps.back();
    ASSERT_EQ(last.node, sum);
    // The slowest path into sum is source 10 plus slow 64, so arrival is 74. The fast path arrives
    // at 10 + 0 and is held back 64, as is the direct edge from the source. total_latency adds
    // sum's own 5 to give 79.
    EXPECT_EQ(last.arrival, 74);
    ASSERT_EQ(last.inputs.size(), 2u);
    ASSERT_EQ(last.inputs[0].size(), 2u);
    EXPECT_EQ(last.inputs[0][0].delay, 0);   // the slow path, ascending source id first
    EXPECT_EQ(last.inputs[0][1].delay, 64);  // the fast path
    ASSERT_EQ(last.inputs[1].size(), 1u);
    EXPECT_EQ(last.inputs[1][0].delay, 64);  // straight from the source
    // Node 2 reads straight from the source, so its input arrives at 10.
    EXPECT_EQ(schedule->steps[1].arrival, 10);
    EXPECT_EQ(schedule->total_latency, 79);
}

TEST(GraphSchedule, NegativeLatencyOfTheLowestSuchNodeComesBeforeAnything) {
    Graph graph;
    const NodeId a = graph.add_node(node(1, 1));
    const NodeId b = graph.add_node(node(1, 1, -1));
    // Node 3 has the more negative latency, yet node 2, the lowest id among the negative ones, is
    // the one reported.
    graph.add_node(node(1, 1, -5));
    ASSERT_TRUE(graph.connect(a, 0, b, 0));
    ASSERT_TRUE(graph.connect(b, 0, a, 0));  // a cycle, not reported
    const auto schedule = graph.schedule();
    ASSERT_FALSE(schedule.has_value());
    EXPECT_EQ(schedule.error(), ScheduleError{schedule_error::NegativeLatency{b}});
    EXPECT_EQ(describe(schedule.error()), "NegativeLatency { node: 2 }");
}

TEST(GraphSchedule, CycleListsItsNodesAndEverythingDownstream) {
    Graph graph;
    const NodeId feeder = graph.add_node(node(0, 1));
    const NodeId a = graph.add_node(node(2, 1));
    const NodeId b = graph.add_node(node(1, 2));
    const NodeId downstream = graph.add_node(node(1, 0));
    graph.add_node(node(0, 0));  // unrelated, placed
    ASSERT_TRUE(graph.connect(feeder, 0, a, 1));
    ASSERT_TRUE(graph.connect(a, 0, b, 0));
    ASSERT_TRUE(graph.connect(b, 0, a, 0));
    ASSERT_TRUE(graph.connect(b, 1, downstream, 0));
    const auto schedule = graph.schedule();
    ASSERT_FALSE(schedule.has_value());
    // The feeder, node 1, is placed and so left out. Node 4 cannot be placed because it reads from
    // b, which is on the cycle.
    const ScheduleError expected = schedule_error::Cycle{{a, b, downstream}};
    EXPECT_EQ(schedule.error(), expected);
    EXPECT_EQ(describe(schedule.error()), "Cycle { nodes: [2, 3, 4] }");
}

TEST(GraphSchedule, OutputNobodyReadsIsFreeFromTheNextDepth) {
    Graph graph;
    const NodeId split = graph.add_node(node(0, 2));
    const NodeId other = graph.add_node(node(0, 1));
    const NodeId reader = graph.add_node(node(1, 1));
    const NodeId next = graph.add_node(node(1, 1));
    ASSERT_TRUE(graph.connect(split, 0, reader, 0));
    ASSERT_TRUE(graph.connect(reader, 0, next, 0));
    const auto schedule = graph.schedule();
    ASSERT_TRUE(schedule.has_value());
    ASSERT_EQ(order_of(*schedule), (std::vector<NodeId>{split, other, reader, next}));
    // Split's second output is never read, yet it still gets its own buffer.
    EXPECT_EQ(schedule->steps[0].outputs, (std::vector<std::uint32_t>{0, 1}));
    // Buffer 1 was released at depth 0, so the node of depth 0 after it gets a new one...
    EXPECT_EQ(schedule->steps[1].outputs, (std::vector<std::uint32_t>{2}));
    // ...and depth 1 takes the newest freed buffer (node 2's unread output).
    EXPECT_EQ(schedule->steps[2].outputs, (std::vector<std::uint32_t>{2}));
    // Buffer 0, freed at depth 1 when node 3 read split's first output, is newer than buffer 1, so
    // node 4 takes it.
    EXPECT_EQ(schedule->steps[3].outputs, (std::vector<std::uint32_t>{0}));
    // Only three buffers are made: split's two, and the one first given to node 2.
    EXPECT_EQ(schedule->buffer_count, 3u);
}

TEST(GraphConnect, RefusalsLeaveTheGraphAsItWas) {
    Graph graph;
    const NodeId a = graph.add_node(node(0, 1));
    const NodeId b = graph.add_node(node(3, 1));
    ASSERT_TRUE(graph.connect(a, 0, b, 2));
    // A copy of the edges after the one good connect, compared after every refusal.
    const std::vector<Edge> before = graph.edges();

    struct Case {
        NodeId from;
        std::uint16_t from_port;
        NodeId to;
        std::uint16_t to_port;
        ConnectError error;
        const char* text;
    };
    // Node 0 is never handed out, so it is refused as unknown. The counts are a's single output
    // and b's three inputs.
    const Case cases[] = {
        {9, 0, b, 0, NoSuchNode{9, 0}, "NoSuchNode { node: 9, port: 0 }"},
        {a, 1, b, 0, NoSuchPort{a, 1, 1}, "NoSuchPort { node: 1, port: 1, count: 1 }"},
        {a, 0, 0, 7, NoSuchNode{0, 7}, "NoSuchNode { node: 0, port: 7 }"},
        {a, 0, b, 3, NoSuchPort{b, 3, 3}, "NoSuchPort { node: 2, port: 3, count: 3 }"},
        {a, 0, b, 2, AlreadyConnected{a, 0, b, 2},
         "AlreadyConnected { from: 1, from_port: 0, to: 2, to_port: 2 }"},
        // The source is checked before the target.
        {9, 0, 8, 0, NoSuchNode{9, 0}, "NoSuchNode { node: 9, port: 0 }"},
    };
    // Every case runs against the same graph, so a refusal that added an edge would also upset the
    // cases after it.
    for (const Case& c : cases) {
        const auto result = graph.connect(c.from, c.from_port, c.to, c.to_port);
        ASSERT_FALSE(result.has_value()) << c.text;
        EXPECT_EQ(result.error(), c.error) << c.text;
        EXPECT_EQ(describe(result.error()), c.text);
        EXPECT_EQ(graph.edges(), before) << c.text;
    }
}

}  // namespace
}  // namespace morvalet::graph
