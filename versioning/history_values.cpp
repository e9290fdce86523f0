/*
 * Defines, out of line, the constructors, copies, moves and destructors of the history's value
 * types (Checkpoint, StoredPart, LineOfWork, IdeaLine and History) and the equality of Checkpoint.
 * Each constructor takes its values by value and moves them into the members. Every copy and move
 * operation is defaulted, so each works member by member.
 */
#include "versioning/history.hpp"

#include <utility>

namespace morvalet::versioning {

// The two counters are plain integers and are copied; the other arguments are moved from.
Checkpoint::Checkpoint(model::ProjectRecord state, std::vector<Contest> contests, Covers covers,
                       std::uint64_t transaction_count, std::uint64_t skipped) noexcept
    : state(std::move(state)), contests(std::move(contests)), covers(std::move(covers)),
      transaction_count(transaction_count), skipped(skipped) {}
Checkpoint::Checkpoint(const Checkpoint&) = default;
Checkpoint::Checkpoint(Checkpoint&&) noexcept = default;
Checkpoint& Checkpoint::operator=(const Checkpoint&) = default;
Checkpoint& Checkpoint::operator=(Checkpoint&&) noexcept = default;
Checkpoint::~Checkpoint() = default;
// Defaulted equality compares every member in turn, so two checkpoints are equal only when all of
// their members are.
bool operator==(const Checkpoint&, const Checkpoint&) = default;

// identity_taken always treats `creator` as a taken number; `checkpoint` may be absent.
StoredPart::StoredPart(model::ProjectRecord initial, std::uint64_t creator, std::optional<Checkpoint> checkpoint,
                       Journal journal) noexcept
    : initial(std::move(initial)), creator(creator), checkpoint(std::move(checkpoint)), journal(std::move(journal)) {}
StoredPart::StoredPart(const StoredPart&) = default;
StoredPart::StoredPart(StoredPart&&) noexcept = default;
StoredPart& StoredPart::operator=(const StoredPart&) = default;
StoredPart& StoredPart::operator=(StoredPart&&) noexcept = default;
StoredPart::~StoredPart() = default;

LineOfWork::LineOfWork(session::Session session, std::vector<Divergence> divergences, Covers covers) noexcept
    : session(std::move(session)), divergences(std::move(divergences)), covers(std::move(covers)) {}
LineOfWork::LineOfWork(const LineOfWork&) = default;
LineOfWork::LineOfWork(LineOfWork&&) noexcept = default;
LineOfWork& LineOfWork::operator=(const LineOfWork&) = default;
LineOfWork& LineOfWork::operator=(LineOfWork&&) noexcept = default;
LineOfWork::~LineOfWork() = default;

// `line` may be empty: refresh_ideas lists an idea without a line when this computer has not
// joined it.
IdeaLine::IdeaLine(std::optional<LineOfWork> line, std::string name, Covers started_from, Covers covers) noexcept
    : line(std::move(line)), name(std::move(name)), started_from(std::move(started_from)), covers(std::move(covers)) {}
IdeaLine::IdeaLine(const IdeaLine&) = default;
IdeaLine::IdeaLine(IdeaLine&&) noexcept = default;
IdeaLine& IdeaLine::operator=(const IdeaLine&) = default;
IdeaLine& IdeaLine::operator=(IdeaLine&&) noexcept = default;
IdeaLine::~IdeaLine() = default;

// History gets no constructor here, only its defaulted copies, moves and destructor.
History::History(const History&) = default;
History::History(History&&) noexcept = default;
History& History::operator=(const History&) = default;
History& History::operator=(History&&) noexcept = default;
History::~History() = default;

}  // namespace morvalet::versioning
