#pragma once
// The decompressed content of one zstd frame read from another stream. The
// frame's content checksum, when it has one, is checked by the decoder
// before its end is reported; whatever follows the frame is not read.
#include <memory>

#include "formats/archive/byte_source.hpp"

namespace morvalet::archive {

// The largest window a frame may ask for unless the caller allows another:
// 128 MiB, the most a decoder is asked to hold for one stream.
inline constexpr int default_window_log_max = 27;

class ZstdSource final : public ByteSource {
public:
    // Reads compressed bytes from `compressed`, which must outlive this.
    explicit ZstdSource(ByteSource& compressed, int window_log_max = default_window_log_max);
    ~ZstdSource() override;
    ZstdSource(const ZstdSource&) = delete;
    ZstdSource& operator=(const ZstdSource&) = delete;

    // Gives 0 only once the frame has ended whole; input that ends inside the
    // frame is damage.
    base::Result<std::size_t, ArchiveError> read(std::span<std::byte> buffer) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace morvalet::archive
