/*
 * Implements an in-memory IBStream as a byte vector plus a read/write position, with every stream
 * operation taking one mutex so position and contents change together. Reads copy from the
 * position toward the end and advance it by what was copied. Writes copy at the position, growing
 * the vector and zero-filling any gap left by an earlier seek past the end. Seeks may move
 * anywhere from 0 up, including beyond the data.
 */
#include "plugins/host/vst3_memory_stream.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace morvalet::plugin_host::vst3 {

namespace {

// A plug-in that seeks far past its data and then writes would have the
// host fill the gap with zeros; a state this large is no state, so such a
// write is refused instead of exhausting memory.
constexpr std::uint64_t largest_stream = std::uint64_t{1} << 32;

}  // namespace

Reference<MemoryStream> MemoryStream::make(std::span<const std::uint8_t> bytes) {
    auto stream = Reference<MemoryStream>::adopt(new MemoryStream());
    // The caller's bytes are copied, so the span need not outlive the stream.
    stream->bytes_.assign(bytes.begin(), bytes.end());
    return stream;
}

std::vector<std::uint8_t> MemoryStream::bytes() const {
    std::lock_guard guard(lock_);
    // Returns a copy taken under the lock, so it never sees a half-finished write.
    return bytes_;
}

tresult MemoryStream::queryInterface(const TUID iid, void** obj) {
    const bool offered = iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IBStream_iid));
    return answer_query(offered ? static_cast<IBStream*>(this) : nullptr, obj);
}

tresult MemoryStream::read(void* buffer, std::int32_t num_bytes, std::int32_t* num_bytes_read) {
    std::lock_guard guard(lock_);
    std::uint64_t count = 0;
    if (num_bytes > 0) {
        if (!buffer) return kInvalidArgument;
        // Seeking past the end leaves the position beyond the data. For example, with size 10 and
        // position 12, after is 0 and the read reports 0 bytes with kResultOk.
        const std::uint64_t after = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        // count never exceeds num_bytes, so the cast back to int32 when reporting cannot overflow.
        count = std::min<std::uint64_t>(static_cast<std::uint64_t>(num_bytes), after);
        if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
    }
    if (num_bytes_read) *num_bytes_read = static_cast<std::int32_t>(count);
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, std::int32_t num_bytes, std::int32_t* num_bytes_written) {
    std::lock_guard guard(lock_);
    if (!buffer && num_bytes > 0) return kInvalidArgument;
    const std::uint64_t count = num_bytes > 0 ? static_cast<std::uint64_t>(num_bytes) : 0;
    if (count > 0) {
        const std::uint64_t end = position_ + count;  // no overflow: both are below 2^63
        if (end > largest_stream) return kOutOfMemory;
        try {
            // Example: size 4, position 10, writing 2 bytes gives end 12, and bytes 4 to 9 become
            // zeros before the copy.
            if (end > bytes_.size()) bytes_.resize(end, 0);
        } catch (const std::bad_alloc&) {
            return kOutOfMemory;
        }
        std::memcpy(bytes_.data() + position_, buffer, count);
        position_ = end;
    }
    if (num_bytes_written) *num_bytes_written = static_cast<std::int32_t>(count);
    return kResultOk;
}

tresult MemoryStream::seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) {
    std::lock_guard guard(lock_);
    std::int64_t base = 0;
    switch (mode) {
        case kIBSeekSet: base = 0; break;
        case kIBSeekCur: base = static_cast<std::int64_t>(position_); break;
        case kIBSeekEnd: base = static_cast<std::int64_t>(bytes_.size()); break;
        default: return kInvalidArgument;
    }
    std::int64_t target = 0;
    // Example: kIBSeekEnd with pos -20 on 10 bytes gives -10, which is refused with the position
    // left unchanged.
    if (__builtin_add_overflow(base, pos, &target) || target < 0) return kInvalidArgument;
    position_ = static_cast<std::uint64_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult MemoryStream::tell(std::int64_t* pos) {
    if (!pos) return kInvalidArgument;
    std::lock_guard guard(lock_);
    *pos = static_cast<std::int64_t>(position_);
    return kResultOk;
}

}  // namespace morvalet::plugin_host::vst3
