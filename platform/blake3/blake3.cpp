/*
 * Hashes bytes as a BLAKE3 tree of chunks, each chunk a run of blocks. Hasher::update tops up a
 * ChunkState for partial chunks and hands aligned, power-of-2 runs of whole chunks to Tree, which
 * compresses many chunks and then parent pairs at once through the chosen form's hash_many. The
 * resulting chaining values go onto a stack that is merged lazily, keyed on how many chunks are
 * done. finalize folds that stack onto the last chunk's Output and compresses the result with the
 * root flag. A form is checked against the processor's features before any hasher may use it.
 */
#include "platform/blake3/blake3.hpp"

#include <bit>
#include <cstring>

#include "base/panic.hpp"
#include "platform/blake3/compress.hpp"

namespace morvalet::blake3 {

using namespace detail;

namespace {

// Parent-reduction arrays need room for at least two chaining values, even if the widest form
// hashed only one input at a time.
constexpr std::size_t max_simd_degree_or_2 = max_simd_degree < 2 ? 2 : max_simd_degree;

}  // namespace

// What a chunk or parent node would give: enough to compress it either as an
// inner node or as the root.
struct detail::Output {
    std::uint32_t input_cv[8];
    std::uint8_t block[block_len];
    // Bytes of block actually used; the rest is zero, since ChunkState clears its buffer before
    // filling it.
    std::uint8_t block_size;
    // The chunk index for chunk outputs and 0 for parents; root_digest ignores it and compresses
    // with counter 0.
    std::uint64_t counter;
    std::uint8_t flags;

    // Compresses a copy of input_cv, so the same Output can still be turned into the root later;
    // the eight words become a 32-byte value.
    void chaining_value(std::uint8_t out[out_len]) const {
        std::uint32_t cv[8];
        std::memcpy(cv, input_cv, sizeof cv);
        compress_in_place(cv, block, block_size, counter, flags);
        for (int i = 0; i < 8; ++i) store32(out + 4 * i, cv[i]);
    }
    Digest root_digest() const {
        std::uint32_t cv[8];
        std::memcpy(cv, input_cv, sizeof cv);
        compress_in_place(cv, block, block_size, 0, flags | root);
        Digest d;
        for (int i = 0; i < 8; ++i) store32(d.data() + 4 * i, cv[i]);
        return d;
    }
};

namespace {

// A parent's block is its left and right children's chaining values side by side, compressed from
// the key with the parent flag and counter 0.
Output parent_output(const std::uint8_t block[block_len], const std::uint32_t key[8]) {
    Output o;
    std::memcpy(o.input_cv, key, sizeof o.input_cv);
    std::memcpy(o.block, block, block_len);
    o.block_size = block_len;
    o.counter = 0;
    o.flags = parent;
    return o;
}

}  // namespace

namespace detail {

// Clears the buffer so that a short last block is zero-padded when compressed.
void ChunkState::start(const std::uint32_t key[8], std::uint64_t counter) {
    std::memcpy(cv, key, sizeof cv);
    chunk_counter = counter;
    std::memset(buf, 0, sizeof buf);
    buf_len = 0;
    blocks_compressed = 0;
}

// For example, 3 compressed blocks and 10 buffered bytes give 3 * 64 + 10 = 202.
std::size_t ChunkState::len() const { return block_len * std::size_t{blocks_compressed} + buf_len; }

std::uint8_t ChunkState::start_flag() const { return blocks_compressed == 0 ? chunk_start : 0; }

// Takes only what fits: with 60 bytes buffered and 10 offered, it copies 4 and returns 4.
std::size_t ChunkState::fill_buf(const std::uint8_t* input, std::size_t input_len) {
    std::size_t take = block_len - buf_len;
    if (take > input_len) take = input_len;
    std::memcpy(buf + buf_len, input, take);
    buf_len = static_cast<std::uint8_t>(buf_len + take);
    return take;
}

void ChunkState::update(const std::uint8_t* input, std::size_t input_len) {
    if (buf_len > 0) {
        const std::size_t take = fill_buf(input, input_len);
        input += take;
        input_len -= take;
        // The full buffer is compressed only when more input follows; otherwise it may be the
        // chunk's last block, which must carry chunk_end.
        if (input_len > 0) {
            compress_in_place(cv, buf, block_len, chunk_counter, start_flag());
            ++blocks_compressed;
            buf_len = 0;
            std::memset(buf, 0, sizeof buf);
        }
    }
    // The last block stays buffered: it may be the chunk's end.
    while (input_len > block_len) {
        compress_in_place(cv, input, block_len, chunk_counter, start_flag());
        ++blocks_compressed;
        input += block_len;
        input_len -= block_len;
    }
    fill_buf(input, input_len);
}

// The buffered block becomes the Output's block, flagged as the chunk's end and also as its start
// when no block was compressed before.
Output ChunkState::output() const {
    Output o;
    std::memcpy(o.input_cv, cv, sizeof cv);
    std::memcpy(o.block, buf, block_len);
    o.block_size = buf_len;
    o.counter = chunk_counter;
    o.flags = static_cast<std::uint8_t>(start_flag() | chunk_end);
    return o;
}

}  // namespace detail

namespace {

using Chunk = detail::ChunkState;

// The x | 1 keeps countl_zero below 64 for x = 0, which then gives 1; 5000 gives 4096.
std::uint64_t round_down_to_power_of_2(std::uint64_t x) {
    return std::uint64_t{1} << (63 - std::countl_zero(x | 1));
}

// The length of the left subtree of `content_len` bytes (more than one
// chunk): the largest power-of-2 number of whole chunks that leaves at least
// one byte on the right.
std::size_t left_len(std::size_t content_len) {
    // For 5000 bytes: 4999 / 1024 = 4 whole chunks, so the left side is 4096; for 4096 bytes: 3
    // rounds down to 2, giving 2048.
    const std::size_t full_chunks = (content_len - 1) / chunk_len;
    return round_down_to_power_of_2(full_chunks) * chunk_len;
}

// hash_many is the form's multi-input compressor, degree is how many inputs it takes at once, and
// key is the starting chaining value of every chunk and parent.
struct Tree {
    HashMany hash_many;
    std::size_t degree;
    const std::uint32_t* key;

    // Whole chunks go through hash_many with consecutive counters; a trailing partial chunk is
    // hashed alone at counter + n, and its value lands after theirs.
    std::size_t compress_chunks_parallel(const std::uint8_t* input, std::size_t input_len,
                                         std::uint64_t counter, std::uint8_t* out) const {
        const std::uint8_t* chunks[max_simd_degree];
        std::size_t n = 0;
        std::size_t pos = 0;
        while (input_len - pos >= chunk_len) {
            chunks[n++] = input + pos;
            pos += chunk_len;
        }
        hash_many(chunks, n, chunk_len / block_len, key, counter, true, 0, chunk_start, chunk_end,
                  out);
        if (input_len > pos) {
            Chunk c;
            c.start(key, counter + n);
            c.update(input + pos, input_len - pos);
            c.output().chaining_value(out + n * out_len);
            return n + 1;
        }
        return n;
    }

    std::size_t compress_parents_parallel(const std::uint8_t* cvs, std::size_t num_cvs,
                                          std::uint8_t* out) const {
        const std::uint8_t* parents[max_simd_degree_or_2];
        std::size_t n = 0;
        // Pairs adjacent chaining values into parent blocks; an odd last value is not hashed but
        // copied up, so 5 values give 2 parents plus 1, returning 3.
        while (num_cvs - 2 * n >= 2) {
            parents[n] = cvs + 2 * n * out_len;
            ++n;
        }
        // One block per parent, counter 0 never incremented, and the parent flag on every block.
        hash_many(parents, n, 1, key, 0, false, parent, 0, 0, out);
        if (num_cvs > 2 * n) {
            std::memcpy(out + n * out_len, cvs + 2 * n * out_len, out_len);
            return n + 1;
        }
        return n;
    }

    // Hashes a subtree whose length is a power-of-2 number of chunks (or
    // less, at the end) as wide as the form allows, giving at most `degree`
    // (and at least 2 when the input is more than a chunk) chaining values.
    std::size_t compress_subtree_wide(const std::uint8_t* input, std::size_t input_len,
                                      std::uint64_t counter, std::uint8_t* out) const {
        // A subtree that fits in one wide call is compressed straight away, without any parents.
        if (input_len <= degree * chunk_len)
            return compress_chunks_parallel(input, input_len, counter, out);
        const std::size_t left = left_len(input_len);
        std::uint8_t cv_array[2 * max_simd_degree_or_2 * out_len];
        std::size_t d = degree;
        // With one-at-a-time hashing, a left side of more than one chunk still yields two values,
        // so the right side's values must start two slots in.
        if (left > chunk_len && d == 1) d = 2;
        std::uint8_t* right_cvs = cv_array + d * out_len;
        // The right subtree's chunk counters continue after the left's chunks.
        const std::size_t left_n = compress_subtree_wide(input, left, counter, cv_array);
        const std::size_t right_n = compress_subtree_wide(input + left, input_len - left,
                                                          counter + left / chunk_len, right_cvs);
        // A left side that gave one value was a single chunk, so the right is one too: the two
        // values are already a parent's children and are returned unmerged, keeping the promise of
        // at least two.
        if (left_n == 1) {
            std::memcpy(out, cv_array, 2 * out_len);
            return 2;
        }
        return compress_parents_parallel(cv_array, left_n + right_n, out);
    }

    // Reduces a subtree of more than one chunk to the two children of its root parent, which is
    // left for the hasher's stack to compress.
    void compress_subtree_to_parent_node(const std::uint8_t* input, std::size_t input_len,
                                         std::uint64_t counter,
                                         std::uint8_t out[2 * out_len]) const {
        std::uint8_t cv_array[max_simd_degree_or_2 * out_len];
        std::size_t n = compress_subtree_wide(input, input_len, counter, cv_array);
        std::uint8_t out_array[max_simd_degree_or_2 * out_len / 2];
        // Each pass roughly halves the count; stopping at 2 keeps the root parent uncompressed.
        while (n > 2) {
            n = compress_parents_parallel(cv_array, n, out_array);
            std::memcpy(cv_array, out_array, n * out_len);
        }
        std::memcpy(out, cv_array, 2 * out_len);
    }
};

bool form_supported(Form form) {
    // Needed when the first hasher is made before main, by a static object.
    __builtin_cpu_init();
    switch (form) {
        case Form::portable:
            return true;
        case Form::sse41:
            return __builtin_cpu_supports("sse4.1");
        case Form::avx2:
            return __builtin_cpu_supports("avx2");
        case Form::avx512:
            // The 16-wide form hands its remainders to the 8-wide one.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                   __builtin_cpu_supports("avx2");
    }
    // Reached only for a value outside the enumerators.
    return false;
}

}  // namespace

std::vector<Form> available_forms() {
    std::vector<Form> forms;
    for (Form f : {Form::portable, Form::sse41, Form::avx2, Form::avx512})
        if (form_supported(f)) forms.push_back(f);
    return forms;
}

Form best_form() {
    // Computed once, on first use; back() is the widest, since available_forms appends narrowest
    // first and portable is always supported.
    static const Form best = available_forms().back();
    return best;
}

std::string_view form_name(Form form) {
    switch (form) {
        case Form::portable:
            return "portable";
        case Form::sse41:
            return "sse4.1";
        case Form::avx2:
            return "avx2";
        case Form::avx512:
            return "avx512";
    }
    return "unknown";
}

Hasher::Hasher() : Hasher(best_form()) {}

// Panics for a form this processor cannot run, since its hash_many would use instructions it
// lacks.
Hasher::Hasher(Form form) : form_(form) {
    if (!form_supported(form))
        base::panic("blake3: a hasher was asked for a form this processor cannot run");
    reset();
}

// Starts chunk 0 from the IV as key, as unkeyed hashing does, and empties the stack.
void Hasher::reset() {
    chunk_.start(iv, 0);
    cv_stack_len_ = 0;
}

void Hasher::merge_cv_stack(std::uint64_t total_len) {
    // The stack holds one chaining value per set bit of the number of chunks
    // completed; merging is lazy so the last chunk can still become the root.
    const std::size_t post_merge_len = static_cast<std::size_t>(std::popcount(total_len));
    // Example: after chunks 0, 1 and 2 the stack holds 2 values; pushing chunk 3 merges with total
    // 3 (popcount 2), so nothing merges, while pushing chunk 4 (popcount 1) merges 3 values down
    // to 1 first.
    while (cv_stack_len_ > post_merge_len) {
        std::uint8_t* parent_node = cv_stack_ + (cv_stack_len_ - 2) * out_len;
        parent_output(parent_node, iv).chaining_value(parent_node);
        --cv_stack_len_;
    }
}

// Merging before the push, with the count of chunks done before this one, leaves the newest value
// unmerged, so it may still be joined by later input or folded in by finalize.
void Hasher::push_cv(const std::uint8_t cv[32], std::uint64_t chunk_counter) {
    merge_cv_stack(chunk_counter);
    std::memcpy(cv_stack_ + cv_stack_len_ * out_len, cv, out_len);
    ++cv_stack_len_;
}

void Hasher::update(const void* bytes, std::size_t size) {
    if (size == 0) return;
    const auto* input = static_cast<const std::uint8_t*>(bytes);
    Chunk& chunk = chunk_;
    // Built per call from the form, so each hasher keeps only its form.
    const Tree tree{detail::hash_many_for(form_), detail::simd_degree(form_), iv};

    // A partly filled chunk is topped up first; if the input ends there, even a completed chunk
    // stays in chunk_, since it may be the root.
    if (chunk.len() > 0) {
        std::size_t take = chunk_len - chunk.len();
        if (take > size) take = size;
        chunk.update(input, take);
        input += take;
        size -= take;
        if (size == 0) return;
        std::uint8_t cv[out_len];
        chunk.output().chaining_value(cv);
        push_cv(cv, chunk.chunk_counter);
        chunk.start(iv, chunk.chunk_counter + 1);
    }

    // Whole subtrees go through the wide forms; at least one byte is kept
    // back for the chunk state, since the last chunk may be the root.
    while (size > chunk_len) {
        // The subtree must start at a multiple of its own size: with 3 chunks done (3072 bytes)
        // and 10000 bytes left, 8192 halves to 4096, 2048 and 1024, since 1023 is the first mask
        // sharing no bit with 3072.
        std::uint64_t subtree_len = round_down_to_power_of_2(size);
        const std::uint64_t count_so_far = chunk.chunk_counter * chunk_len;
        while (((subtree_len - 1) & count_so_far) != 0) subtree_len /= 2;
        const std::uint64_t subtree_chunks = subtree_len / chunk_len;
        // Size 1024 is a single chunk and is hashed by a ChunkState rather than the parallel tree.
        if (subtree_len <= chunk_len) {
            Chunk single;
            single.start(iv, chunk.chunk_counter);
            single.update(input, subtree_len);
            std::uint8_t cv[out_len];
            single.output().chaining_value(cv);
            push_cv(cv, single.chunk_counter);
        } else {
            std::uint8_t cv_pair[2 * out_len];
            tree.compress_subtree_to_parent_node(input, subtree_len, chunk.chunk_counter, cv_pair);
            push_cv(cv_pair, chunk.chunk_counter);
            // The right child's subtree starts half the subtree's chunks later; both values go on
            // the stack so that the root parent can still be formed lazily.
            push_cv(cv_pair + out_len, chunk.chunk_counter + subtree_chunks / 2);
        }
        chunk.chunk_counter += subtree_chunks;
        input += subtree_len;
        size -= subtree_len;
    }

    if (size > 0) {
        chunk.update(input, size);
        // Bytes are now buffered beyond the stack's values, so none of them can be the root, and
        // they may be merged down to the popcount.
        merge_cv_stack(chunk.chunk_counter);
    }
}

void Hasher::update(std::span<const std::uint8_t> bytes) { update(bytes.data(), bytes.size()); }

// Folds from the top of the stack: each stored value becomes the left half of a parent block whose
// right half is the chaining value of what was folded so far.
Digest Hasher::finalize() const {
    const Chunk& chunk = chunk_;
    // With an empty stack, the single chunk in progress is itself the root; an empty input gives
    // the chunk with no bytes.
    if (cv_stack_len_ == 0) return chunk.output().root_digest();
    Output output;
    std::size_t remaining;
    if (chunk.len() > 0) {
        remaining = cv_stack_len_;
        output = chunk.output();
    } else {
        // Only after an update that ended exactly on a subtree boundary.
        remaining = cv_stack_len_ - 2u;
        output = parent_output(cv_stack_ + remaining * out_len, iv);
    }
    while (remaining > 0) {
        --remaining;
        std::uint8_t parent_block[block_len];
        std::memcpy(parent_block, cv_stack_ + remaining * out_len, out_len);
        output.chaining_value(parent_block + out_len);
        output = parent_output(parent_block, iv);
    }
    // Only the final Output is compressed with the root flag.
    return output.root_digest();
}

// One-shot hashing with a fresh hasher; the overloads below all use the widest form.
Digest hash(Form form, const void* bytes, std::size_t size) {
    Hasher h(form);
    h.update(bytes, size);
    return h.finalize();
}

Digest hash(const void* bytes, std::size_t size) { return hash(best_form(), bytes, size); }
Digest hash(std::span<const std::uint8_t> bytes) { return hash(bytes.data(), bytes.size()); }
Digest hash(std::string_view text) { return hash(text.data(), text.size()); }

}  // namespace morvalet::blake3
