#pragma once
// The byte stream a VST3 plug-in writes its state into and reads it from.
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "plugins/host/vst3_host_object.hpp"
#include "plugins/host/vst3_reference.hpp"

namespace morvalet::plugin_host::vst3 {

class MemoryStream final : public IBStream, public HostObject<MemoryStream> {
public:
    // An empty stream, or one over a copy of `bytes`, positioned at 0.
    static Reference<MemoryStream> make(std::span<const std::uint8_t> bytes = {});

    // A copy of everything written so far.
    std::vector<std::uint8_t> bytes() const;

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    tresult read(void* buffer, std::int32_t num_bytes, std::int32_t* num_bytes_read) override;
    tresult write(void* buffer, std::int32_t num_bytes, std::int32_t* num_bytes_written) override;
    tresult seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) override;
    tresult tell(std::int64_t* pos) override;

private:
    friend class HostObject<MemoryStream>;
    MemoryStream() = default;
    ~MemoryStream() = default;

    mutable std::mutex lock_;
    std::vector<std::uint8_t> bytes_;
    // Never above the largest int64: seek refuses anything further.
    std::uint64_t position_ = 0;
};

}  // namespace morvalet::plugin_host::vst3
