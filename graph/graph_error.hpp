#pragma once
// Why an edge could not be made or a graph could not be scheduled.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace morvalet::graph {

using NodeId = std::uint64_t;

namespace connect_error {
// The named node is not in the graph.
struct NoSuchNode {
    NodeId node = 0;
    std::uint16_t port = 0;
    friend bool operator==(const NoSuchNode&, const NoSuchNode&) = default;
};
// The port is not below the node's output count (at the source end) or
// input count (at the target end); `count` is that number.
struct NoSuchPort {
    NodeId node = 0;
    std::uint16_t port = 0;
    std::uint16_t count = 0;
    friend bool operator==(const NoSuchPort&, const NoSuchPort&) = default;
};
struct AlreadyConnected {
    NodeId from = 0;
    std::uint16_t from_port = 0;
    NodeId to = 0;
    std::uint16_t to_port = 0;
    friend bool operator==(const AlreadyConnected&, const AlreadyConnected&) = default;
};
}  // namespace connect_error

using ConnectError = std::variant<connect_error::NoSuchNode, connect_error::NoSuchPort,
                                  connect_error::AlreadyConnected>;

namespace schedule_error {
struct NegativeLatency {
    NodeId node = 0;
    friend bool operator==(const NegativeLatency&, const NegativeLatency&) = default;
};
// Every node that could not be placed, ascending: the nodes on a cycle and
// everything downstream of one.
struct Cycle {
    std::vector<NodeId> nodes;
    friend bool operator==(const Cycle&, const Cycle&) = default;
};
}  // namespace schedule_error

using ScheduleError = std::variant<schedule_error::NegativeLatency, schedule_error::Cycle>;

// The diagnostic forms, e.g. "NoSuchPort { node: 4, port: 3, count: 3 }".
std::string describe(const ConnectError& error);
std::string describe(const ScheduleError& error);

}  // namespace morvalet::graph
