/*
 * Defaults ProjectRecord's copies, moves, destructor and equality here; equality compares every
 * field, maps included, in declaration order.
 */
#include "model/records.hpp"

namespace morvalet::model {

ProjectRecord::ProjectRecord(const ProjectRecord&) = default;
ProjectRecord::ProjectRecord(ProjectRecord&&) noexcept = default;
ProjectRecord& ProjectRecord::operator=(const ProjectRecord&) = default;
ProjectRecord& ProjectRecord::operator=(ProjectRecord&&) noexcept = default;
ProjectRecord::~ProjectRecord() = default;
bool operator==(const ProjectRecord&, const ProjectRecord&) = default;

}  // namespace morvalet::model
