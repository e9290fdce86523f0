#include <fmt/format.h>

#include "application/graphics/graphics_state.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::graphics {

void DeviceWatch::report(const GpuError& error) {
    if (error.kind == GpuError::Kind::DeviceLost) {
        journal::write_line(journal::Level::Error, "graphics",
                            fmt::format("the graphics device was lost (Unknown): {}", error.detail));
        lost_->store(true);
        return;
    }
    // A broken frame repeats its error every frame: the journal keeps the
    // first 20 and then stays quiet.
    if (errors_.fetch_add(1) >= 20) return;
    journal::write_line(journal::Level::Error, "graphics",
                        error.kind == GpuError::Kind::OutOfMemory ? std::string("Out of Memory") : describe(error));
}

std::shared_ptr<DeviceWatch> watch_device(const Device&) { return std::make_shared<DeviceWatch>(); }

}  // namespace morvalet::graphics
