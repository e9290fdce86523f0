/*
 * Adds nodes and edges to a Graph. Identifiers are handed out in rising order from next_id_.
 * edges_ is kept sorted by inserting each edge at its lower bound, so edges() stays ascending and
 * a duplicate is found by a single binary search.
 */
#include "graph/graph.hpp"

#include <algorithm>
#include <limits>

#include "base/panic.hpp"

namespace morvalet::graph {

NodeId Graph::add_node(Node node) {
    // The largest NodeId is never handed out, because reaching it stops the program.
    if (next_id_ == std::numeric_limits<NodeId>::max()) base::panic("ran out of node identifiers");
    const NodeId id = next_id_++;
    nodes_.emplace(id, std::move(node));
    return id;
}

base::Status<ConnectError> Graph::connect(NodeId from, std::uint16_t from_port, NodeId to,
                                          std::uint16_t to_port) {
    // The checks run source node, source port, target node, target port, and the first to fail is
    // reported. Nothing is written before the insert, so a refusal leaves the edges as they were.
    const auto source = nodes_.find(from);
    if (source == nodes_.end())
        return base::fail(ConnectError{connect_error::NoSuchNode{from, from_port}});
    if (from_port >= source->second.outputs) {
        return base::fail(
            ConnectError{connect_error::NoSuchPort{from, from_port, source->second.outputs}});
    }
    const auto target = nodes_.find(to);
    if (target == nodes_.end())
        return base::fail(ConnectError{connect_error::NoSuchNode{to, to_port}});
    if (to_port >= target->second.inputs) {
        return base::fail(
            ConnectError{connect_error::NoSuchPort{to, to_port, target->second.inputs}});
    }
    const Edge edge{from, from_port, to, to_port};
    // The list stays sorted, so the place of the new edge is where an equal
    // one would already be.
    const auto place = std::lower_bound(edges_.begin(), edges_.end(), edge);
    if (place != edges_.end() && *place == edge) {
        return base::fail(
            ConnectError{connect_error::AlreadyConnected{from, from_port, to, to_port}});
    }
    edges_.insert(place, edge);
    return {};
}

}  // namespace morvalet::graph
