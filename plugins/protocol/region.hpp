#pragma once
// The handle on one shared-memory region of a bridged plug-in. The studio
// side creates the file, owns it and removes it when its handle goes; the
// host side opens it and only unmaps. See region_words.hpp for the layout.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace morvalet::bridge {

// A one-line text, lower case, naming the failing thing first.
struct RegionError {
    std::string text;
};
inline const std::string& describe(const RegionError& error) { return error.text; }

template <class T>
using RegionResult = base::Result<T, RegionError>;

// One event for the host's audio thread.
struct RegionEvent {
    std::uint8_t kind = 0;
    std::uint32_t operand = 0;     // the key for notes
    std::uint64_t value_bits = 0;  // a double's bits, or 0
    std::uint32_t number = 0;      // note or parameter identifier, pedal state
};

// What became of one block handed to the host.
enum class ExchangeOutcome {
    not_running,  // the host does not serve the region: channels untouched
    skipped,      // silence that needs no sending: an effect's channels zeroed
    late,         // the host's output was not there in time: channels untouched
    processed,    // the host's output is in the channels
};

// The channels of one block differ in length.
struct UnequalChannels {};
inline std::string_view describe(UnequalChannels) { return "two channels of one block are as long as each other"; }

// The optional second stereo input.
struct SidechainInput {
    std::span<const float> left;
    std::span<const float> right;
};

// "/dev/shm" when `shared_memory` is a folder, else TMPDIR, else "/tmp".
std::string region_folder(std::string_view shared_memory = "/dev/shm");

// Removes the region files in `folder` that this user's programs made and
// that outlived their maker (its process number is in the name). Making a
// region calls it.
void remove_regions_of_ended_programs(const std::string& folder);

class Region {
public:
    // Studio side: a new region in region_folder() for blocks of `block`
    // frames passed on with `delay` frames of delay.
    static RegionResult<Region> create(std::uint64_t block, std::uint64_t delay);
    // The same in a chosen folder.
    static RegionResult<Region> create_in(const std::string& folder, std::uint64_t block, std::uint64_t delay);
    // Host side: maps an existing region and checks its header.
    static RegionResult<Region> open(const std::string& path);

    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    ~Region();

    // Studio side, audio thread: writes one event at `offset` frames after
    // the studio's write position (the frames sent so far, those held back
    // within the current block included); false (and word 10 raised) when
    // the slots are full.
    bool push_event(std::uint64_t offset, const RegionEvent& event);

    // Studio side, audio thread: sends one stretch of frames and takes the
    // host's output of one delay before, waiting for it at most `patience`
    // (never when patience is zero): looking for it a few microseconds
    // first, then in short sleeps. An instrument sends silence and adds the
    // output to its channels; an effect sends its channels and has them
    // replaced. `idle` says the processor holds no sounding note, so a
    // silent stretch may be skipped once the plug-in has been quiet for one
    // delay.
    //
    // The host is handed the frames of one engine block at once: a stretch
    // that does not end the block (`ends_block` false, the engine cut it
    // there for automation) is written into the ring but counted in word 4
    // only with the block's last stretch, so the plug-in is run over the
    // blocks the engine renders, whatever the host's timing. With a
    // patience (offline) a block is handed over only once the host finished
    // the one before, so the host never takes two at once.
    //
    // Allocates nothing; its only system calls are the futex wake (when the
    // host waits) and short sleeps within the patience.
    base::Result<ExchangeOutcome, UnequalChannels> exchange_block(std::span<float> left, std::span<float> right,
                                                                  const std::optional<SidechainInput>& sidechain,
                                                                  std::chrono::nanoseconds patience, bool instrument,
                                                                  bool idle, bool ends_block = true);

    // Studio side: removes the file now, once the host is gone; the mapping
    // stays valid for whoever still holds the region.
    void remove_file() const;

    const std::string& path() const { return path_; }
    std::uint64_t* words() const { return words_; }
    std::uint64_t length() const { return length_; }
    std::uint64_t capacity() const { return capacity_; }
    std::uint64_t slot_count() const { return slot_count_; }
    std::uint64_t delay() const { return delay_; }
    std::uint64_t input_ring() const { return input_ring_; }
    std::uint64_t output_ring() const { return output_ring_; }
    std::uint64_t sidechain_ring() const { return sidechain_ring_; }
    std::uint64_t first_slot() const { return first_slot_; }
    bool owns_file() const { return owns_file_; }

    // The host side's own reading state.
    std::uint64_t host_frame_position = 0;
    std::uint64_t host_events_read = 0;
    bool host_quiet = false;

private:
    Region() = default;
    void fill_indices();
    void release();

    std::string path_;
    std::uint64_t* words_ = nullptr;
    std::uint64_t length_ = 0;
    bool owns_file_ = false;
    std::uint64_t capacity_ = 0;
    std::uint64_t slot_count_ = 0;
    std::uint64_t delay_ = 0;
    std::uint64_t input_ring_ = 0;
    std::uint64_t output_ring_ = 0;
    std::uint64_t sidechain_ring_ = 0;
    std::uint64_t first_slot_ = 0;
    std::uint64_t block_ = 0;  // studio side: the largest stretch handed over at once
    // Studio side: frames written into the rings past word 4, the block's
    // stretches so far.
    std::uint64_t held_back_ = 0;
    // Studio side: side-chain frames still to be zeroed before the whole
    // ring is known to be silent again (it starts zero from creation), so a
    // plug-in without a side-chain costs no side-chain writes.
    std::uint64_t sidechain_unsilenced_ = 0;
};

}  // namespace morvalet::bridge
