#pragma once
// The catalogue's one table, indexed by kind number. Only the lookups read it
// directly; everyone else goes through them, which check the kind first.
#include <array>

#include "devices/catalogue/description.hpp"
#include "devices/catalogue/kind.hpp"

namespace morvalet::devices::catalogue {

extern const std::array<DeviceDescription, kind_count> device_table;

}  // namespace morvalet::devices::catalogue
