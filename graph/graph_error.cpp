/*
 * Turns each connect or schedule error into its diagnostic text by visiting the variant with one
 * lambda per alternative. The tests compare these texts word for word.
 */
#include "graph/graph_error.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace morvalet::graph {

namespace {

// Merges the lambdas into one callable whose operator() is overloaded for each alternative. If an
// alternative has no lambda, std::visit fails to compile.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

std::string describe(const ConnectError& error) {
    return std::visit(
        Overload{
            [](const connect_error::NoSuchNode& e) {
                // Doubled braces are fmt's escape for a literal brace.
                return fmt::format("NoSuchNode {{ node: {}, port: {} }}", e.node, e.port);
            },
            [](const connect_error::NoSuchPort& e) {
                return fmt::format("NoSuchPort {{ node: {}, port: {}, count: {} }}", e.node, e.port,
                                   e.count);
            },
            [](const connect_error::AlreadyConnected& e) {
                return fmt::format(
                    "AlreadyConnected {{ from: {}, from_port: {}, to: {}, to_port: {} }}", e.from,
                    e.from_port, e.to, e.to_port);
            },
        },
        error);
}

std::string describe(const ScheduleError& error) {
    return std::visit(Overload{
                          [](const schedule_error::NegativeLatency& e) {
                              return fmt::format("NegativeLatency {{ node: {} }}", e.node);
                          },
                          [](const schedule_error::Cycle& e) {
                              // fmt::join puts ", " between the ids, so nodes 2, 3 and 4 print as
                              // [2, 3, 4].
                              return fmt::format("Cycle {{ nodes: [{}] }}",
                                                 fmt::join(e.nodes, ", "));
                          },
                      },
                      error);
}

}  // namespace morvalet::graph
