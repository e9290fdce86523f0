/*
 * Turns the graph into a schedule: an order of steps, each node's arrival time in frames, per
 * input port the buffers it reads and how long each read is held back, and a buffer number per
 * output port, reusing numbers once their readers are done. Nodes are ranked by longest path from
 * a node without inputs (depth), and nodes of one depth share no edge and no buffer. The work runs
 * in one pass per stage: places, edge tables, ordering, arrivals, then buffer assignment in that
 * order. A negative latency or a cycle fails the whole schedule.
 */
#include <algorithm>
#include <limits>
#include <optional>

#include "base/panic.hpp"
#include "graph/graph.hpp"

namespace morvalet::graph {

namespace {

// Latencies come from devices, plug-ins among them, so sums of absurd values
// are held at the largest frame count instead of overflowing.
std::int64_t clamp_frames(__int128 value) {
    constexpr auto low = std::numeric_limits<std::int64_t>::min();
    constexpr auto high = std::numeric_limits<std::int64_t>::max();
    if (value > high) return high;
    if (value < low) return low;
    return static_cast<std::int64_t>(value);
}

}  // namespace

base::Result<Schedule, ScheduleError> Graph::schedule() const {
    // Nodes are handled by their place in ascending id order; the places keep
    // that order, so sorting places sorts ids.
    std::vector<NodeId> ids;
    std::vector<const Node*> node_at;
    ids.reserve(nodes_.size());
    node_at.reserve(nodes_.size());
    for (const auto& [id, node] : nodes_) {
        if (node.latency < 0) return base::fail(ScheduleError{schedule_error::NegativeLatency{id}});
        ids.push_back(id);
        node_at.push_back(&node);
    }
    const std::size_t count = ids.size();
    const auto place_of = [&](NodeId id) {
        return static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin());
    };

    // Per edge, its ends as places; per node, the edges ending at it in edge
    // order and the edges leaving it (contiguous, since edges sort by source).
    std::vector<std::size_t> from_place(edges_.size());
    std::vector<std::size_t> to_place(edges_.size());
    std::vector<std::vector<std::size_t>> incoming(count);
    std::vector<std::size_t> first_outgoing(count + 1, edges_.size());
    std::vector<std::size_t> in_degree(count, 0);
    // Walking edges backwards leaves each source with its smallest edge index.
    for (std::size_t e = edges_.size(); e-- > 0;) {
        from_place[e] = place_of(edges_[e].from);
        to_place[e] = place_of(edges_[e].to);
        first_outgoing[from_place[e]] = e;
    }
    // A node without outgoing edges takes the next node's start, so the walk from it at once meets
    // an edge of another source and stops.
    for (std::size_t p = count; p-- > 0;) {
        first_outgoing[p] = std::min(first_outgoing[p], first_outgoing[p + 1]);
    }
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        incoming[to_place[e]].push_back(e);
        ++in_degree[to_place[e]];
    }

    // Ordering: take the largest ready node each time; the order is sorted by
    // depth afterwards, so which ready node goes first does not matter.
    std::vector<std::size_t> depth(count, 0);
    std::vector<std::size_t> ready;
    for (std::size_t p = 0; p < count; ++p) {
        if (in_degree[p] == 0) ready.push_back(p);
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    while (!ready.empty()) {
        const std::size_t current = ready.back();
        ready.pop_back();
        order.push_back(current);
        for (std::size_t e = first_outgoing[current]; e < edges_.size() && from_place[e] == current;
             ++e) {
            const std::size_t target = to_place[e];
            depth[target] = std::max(depth[target], depth[current] + 1);
            if (--in_degree[target] == 0) {
                // Inserting by upper_bound keeps `ready` ascending, so its back is the largest
                // place.
                ready.insert(std::upper_bound(ready.begin(), ready.end(), target), target);
            }
        }
    }
    // Unplaced nodes lie on a cycle or are reached only through one; all of them are reported, not
    // only the cycle's members.
    if (order.size() < count) {
        std::vector<bool> placed(count, false);
        for (std::size_t p : order) placed[p] = true;
        schedule_error::Cycle cycle;
        for (std::size_t p = 0; p < count; ++p) {
            if (!placed[p]) cycle.nodes.push_back(ids[p]);
        }
        return base::fail(ScheduleError{std::move(cycle)});
    }
    // Each edge raises depth by at least one, so this order still puts every source before its
    // targets; ties go by place, which is id order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return depth[a] != depth[b] ? depth[a] < depth[b] : a < b;
    });

    std::vector<std::int64_t> arrival(count, 0);
    for (std::size_t p : order) {
        // A node without incoming edges arrives at frame 0.
        std::int64_t latest = 0;
        bool any = false;
        for (std::size_t e : incoming[p]) {
            const std::size_t source = from_place[e];
            const std::int64_t at =
                clamp_frames(static_cast<__int128>(arrival[source]) + node_at[source]->latency);
            latest = any ? std::max(latest, at) : at;
            any = true;
        }
        arrival[p] = latest;
    }

    // Buffers. A buffer freed by a node becomes reusable only from the next
    // depth on, so nodes of one depth never share one.
    std::vector<std::vector<std::size_t>> fan_out(count);
    std::vector<std::vector<std::optional<std::uint32_t>>> recorded(count);
    for (std::size_t p = 0; p < count; ++p) {
        // fan_out counts the edges still to read each output port; when it reaches zero the port's
        // buffer can be released.
        fan_out[p].assign(node_at[p]->outputs, 0);
        recorded[p].assign(node_at[p]->outputs, std::nullopt);
    }
    for (std::size_t e = 0; e < edges_.size(); ++e) ++fan_out[from_place[e]][edges_[e].from_port];

    Schedule schedule;
    schedule.steps.reserve(count);
    std::vector<std::uint32_t> free_list;
    std::vector<std::uint32_t> pending;
    std::uint64_t made = 0;
    std::optional<std::size_t> previous_depth;
    std::optional<std::uint32_t> largest_output;
    std::int64_t total_latency = 0;
    for (std::size_t p : order) {
        const Node& node = *node_at[p];
        // Buffers released at the previous depth become takeable only now, when the first node of
        // a new depth comes up.
        if (previous_depth && *previous_depth != depth[p]) {
            free_list.insert(free_list.end(), pending.begin(), pending.end());
            pending.clear();
        }
        previous_depth = depth[p];

        ScheduleStep step;
        step.node = ids[p];
        step.arrival = arrival[p];
        step.outputs.reserve(node.outputs);
        for (std::uint16_t port = 0; port < node.outputs; ++port) {
            std::uint32_t buffer;
            if (!free_list.empty()) {
                buffer = free_list.back();
                free_list.pop_back();
            } else {
                if (made > std::numeric_limits<std::uint32_t>::max())
                    base::panic("ran out of buffer numbers");
                buffer = static_cast<std::uint32_t>(made++);
            }
            recorded[p][port] = buffer;
            step.outputs.push_back(buffer);
            // Tracked so buffer_count covers the highest number handed out, including reused ones.
            largest_output = largest_output ? std::max(*largest_output, buffer) : buffer;
        }

        step.inputs.resize(node.inputs);
        for (std::size_t e : incoming[p]) {
            const Edge& edge = edges_[e];
            const std::size_t source = from_place[e];
            const auto& buffer = recorded[source][edge.from_port];
            // Edges to a port the node lacks, or from a port whose buffer was never recorded, are
            // dropped; they still count down fan_out below.
            if (edge.to_port >= node.inputs || !buffer) continue;
            // The read waits for the latest input: with sources of latency 64 and 128 both
            // arriving at 0, this node arrives at 128, so the first read is delayed 128 - 0 - 64 =
            // 64 frames and the second 0.
            const std::int64_t delay = clamp_frames(static_cast<__int128>(arrival[p]) -
                                                    arrival[source] - node_at[source]->latency);
            step.inputs[edge.to_port].push_back(ScheduledInput{delay, *buffer});
        }

        // Outputs were taken before these releases, so a node never writes
        // into a buffer it reads.
        for (std::size_t e : incoming[p]) {
            const Edge& edge = edges_[e];
            const std::size_t source = from_place[e];
            if (--fan_out[source][edge.from_port] == 0 && recorded[source][edge.from_port]) {
                pending.push_back(*recorded[source][edge.from_port]);
                recorded[source][edge.from_port].reset();
            }
        }
        // An output no edge reads is released as soon as its node is scheduled; it still waits for
        // the next depth like any other.
        for (std::uint16_t port = 0; port < node.outputs; ++port) {
            if (fan_out[p][port] == 0 && recorded[p][port]) {
                pending.push_back(*recorded[p][port]);
                recorded[p][port].reset();
            }
        }

        // The latest frame at which any node's result is ready, its arrival plus its own latency.
        total_latency =
            std::max(total_latency, clamp_frames(static_cast<__int128>(node.latency) + arrival[p]));
        schedule.steps.push_back(std::move(step));
    }
    // No output ports at all gives zero buffers.
    schedule.buffer_count = largest_output ? static_cast<std::uint64_t>(*largest_output) + 1 : 0;
    schedule.total_latency = total_latency;
    return schedule;
}

}  // namespace morvalet::graph
