#pragma once
// A small processing graph: nodes with numbered input and output ports and a
// latency in frames, edges from an output port to an input port, and one
// scheduling step that orders the nodes, lines up the latencies of every
// input and shares a few reusable buffers among the outputs. It holds no
// audio and never runs on the audio thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "graph/graph_error.hpp"

namespace morvalet::graph {

// 1 for the first node of a graph, never 0, never reused within a graph.
using NodeId = std::uint64_t;

struct Node {
    std::string label;          // for people; the scheduler does not read it
    std::int64_t latency = 0;   // frames; must not be negative when scheduled
    std::uint16_t inputs = 0;   // input ports, numbered from 0
    std::uint16_t outputs = 0;  // output ports, numbered from 0
};

// Several edges may end at one input port (its consumer sums them); one
// output port may feed any number of edges.
struct Edge {
    NodeId from = 0;
    std::uint16_t from_port = 0;
    NodeId to = 0;
    std::uint16_t to_port = 0;
    friend bool operator==(const Edge&, const Edge&) = default;
    friend auto operator<=>(const Edge&, const Edge&) = default;
};

struct ScheduledInput {
    std::int64_t delay = 0;  // frames this input must be held back to line up
    std::uint32_t buffer = 0;
    friend bool operator==(const ScheduledInput&, const ScheduledInput&) = default;
};

struct ScheduleStep {
    NodeId node = 0;
    std::int64_t arrival = 0;            // the latency with which the node's inputs arrive
    std::vector<std::uint32_t> outputs;  // one buffer per output port
    std::vector<std::vector<ScheduledInput>> inputs;  // one list per input port
};

struct Schedule {
    std::vector<ScheduleStep> steps;  // processing order
    std::uint64_t buffer_count = 0;
    std::int64_t total_latency = 0;
};

class Graph {
public:
    // Stops the program when identifiers run out, which no real song reaches.
    NodeId add_node(Node node);

    // On failure the graph is as it was.
    base::Status<ConnectError> connect(NodeId from, std::uint16_t from_port, NodeId to,
                                       std::uint16_t to_port);

    // Does not change the graph; may be repeated.
    base::Result<Schedule, ScheduleError> schedule() const;

    // Ascending by (from, from_port, to, to_port).
    const std::vector<Edge>& edges() const { return edges_; }
    const std::map<NodeId, Node>& nodes() const { return nodes_; }

private:
    std::vector<Edge> edges_;
    NodeId next_id_ = 1;
    std::map<NodeId, Node> nodes_;
};

}  // namespace morvalet::graph
