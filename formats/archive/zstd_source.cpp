/*
 * Decompresses a zstd stream drawn from another ByteSource. Compressed bytes come either as a span
 * the source already holds in memory or through reads into an input buffer. State keeps the
 * context, the current input window and three flags. A failure is sticky, so every later read
 * reports damage again. Reading stops at the end of the first frame.
 */
#include "formats/archive/zstd_source.hpp"

#include <zstd.h>
#include <zstd_errors.h>

#include <vector>

namespace morvalet::archive {

struct ZstdSource::State {
    ByteSource& compressed;
    ZSTD_DCtx* context = nullptr;
    std::vector<std::byte> input;  // made on the first read of a source that holds no bytes
    ZSTD_inBuffer in{nullptr, 0, 0};
    bool input_ended = false;
    bool frame_ended = false;
    bool failed = false;

    explicit State(ByteSource& source) : compressed(source) {}
    ~State() { ZSTD_freeDCtx(context); }
};

// window_log_max bounds the window a frame may ask for, and a larger one fails with its own
// message. A context that could not be made is reported on the first read, not here.
ZstdSource::ZstdSource(ByteSource& compressed, int window_log_max)
    : state_(std::make_unique<State>(compressed)) {
    state_->context = ZSTD_createDCtx();
    if (state_->context)
        ZSTD_DCtx_setParameter(state_->context, ZSTD_d_windowLogMax, window_log_max);
}

ZstdSource::~ZstdSource() = default;

base::Result<std::size_t, ArchiveError> ZstdSource::read(std::span<std::byte> buffer) {
    auto& s = *state_;
    if (!s.context) return base::fail(unreadable("the decompressor could not be made"));
    if (s.failed) return base::fail(damaged("its compressed data is damaged"));
    if (s.frame_ended || buffer.empty()) return 0;

    ZSTD_outBuffer out{buffer.data(), buffer.size(), 0};
    // The loop runs until at least one byte is produced, because a return of 0 tells the caller
    // the data has ended.
    while (out.pos == 0) {
        if (s.in.pos == s.in.size && !s.input_ended) {
            // Bytes already in memory are decompressed where they are.
            if (auto held = s.compressed.take_held()) {
                s.in = {held->data(), held->size(), 0};
                if (held->empty()) s.input_ended = true;
            } else {
                if (s.input.empty()) s.input.resize(ZSTD_DStreamInSize());
                auto got = s.compressed.read(s.input);
                if (!got) return base::fail(std::move(got).error());
                s.in = {s.input.data(), *got, 0};
                if (*got == 0) s.input_ended = true;
            }
        }
        std::size_t before = s.in.pos;
        std::size_t hint = ZSTD_decompressStream(s.context, &out, &s.in);
        if (ZSTD_isError(hint)) {
            s.failed = true;
            if (ZSTD_getErrorCode(hint) == ZSTD_error_frameParameter_windowTooLarge)
                return base::fail(
                    damaged("its compressed data asks for more memory than is allowed"));
            return base::fail(
                damaged(std::string("its compressed data is damaged: ") + ZSTD_getErrorName(hint)));
        }
        if (hint == 0) {
            // The frame is complete and its checksum, if any, held.
            s.frame_ended = true;
            break;
        }
        // If the input is used up and a call neither consumed nor produced any bytes, the frame
        // was cut short.
        if (s.input_ended && s.in.pos == before && out.pos == 0) {
            s.failed = true;
            return base::fail(damaged("it ends inside its compressed data"));
        }
    }
    return out.pos;
}

}  // namespace morvalet::archive
