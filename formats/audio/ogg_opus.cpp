#include "formats/audio/ogg_opus.hpp"

#include <ogg/ogg.h>
#include <opus/opus_multistream.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "formats/audio/channel_growth.hpp"
#include "formats/audio/decode.hpp"

namespace morvalet::decode {
namespace {

constexpr std::size_t max_packet_frames = 5760;  // 120 ms at 48 kHz, the longest Opus packet
constexpr std::size_t feed_size = 64 * 1024;
// Opus at 1.5 kbit/s, far below any music or speech, still spends a byte
// on fewer frames than this.
constexpr std::uint64_t plausible_frames_per_byte = 256;

DecodeError invalid_stream(std::string_view why) {
    return DecodeError::corrupt("invalid ogg stream: " + std::string(why));
}

struct Packet {
    std::span<const std::uint8_t> data;
    std::int64_t granule;  // negative when none
};

// The packets of the first logical stream, in order. Pages of other streams
// are passed over.
class OggPackets {
public:
    explicit OggPackets(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        ogg_sync_init(&sync_);
    }
    ~OggPackets() {
        if (stream_open_) ogg_stream_clear(&stream_);
        ogg_sync_clear(&sync_);
    }
    OggPackets(const OggPackets&) = delete;
    OggPackets& operator=(const OggPackets&) = delete;

    // A packet, nothing at the end of the stream, or an error.
    base::Result<std::optional<Packet>, DecodeError> next() {
        for (;;) {
            if (stream_open_) {
                ogg_packet packet;
                const int got = ogg_stream_packetout(&stream_, &packet);
                if (got < 0) return base::fail(invalid_stream("a page is missing from the stream"));
                if (got > 0)
                    return Packet{{packet.packet, static_cast<std::size_t>(packet.bytes)}, packet.granulepos};
                if (ended_) return std::nullopt;
            }
            ogg_page page;
            const int paged = ogg_sync_pageout(&sync_, &page);
            if (paged < 0) continue;  // skipped bytes that were not a page; resynchronised
            if (paged == 0) {
                if (fed_ == bytes_.size()) return std::nullopt;
                const std::size_t n = std::min(feed_size, bytes_.size() - fed_);
                char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(n));
                if (buffer == nullptr) return base::fail(DecodeError::too_long());
                std::memcpy(buffer, bytes_.data() + fed_, n);
                ogg_sync_wrote(&sync_, static_cast<long>(n));
                fed_ += n;
                continue;
            }
            if (!stream_open_) {
                ogg_stream_init(&stream_, ogg_page_serialno(&page));
                stream_open_ = true;
            }
            if (ogg_page_serialno(&page) != stream_.serialno) continue;
            if (ogg_stream_pagein(&stream_, &page) != 0) return base::fail(invalid_stream("a page is damaged"));
            if (ogg_page_eos(&page)) ended_ = true;
        }
    }

    // The serial number of the stream whose packets are given out; only
    // once the first packet has been.
    long serial() const { return stream_.serialno; }

    // Whether the packet last given out was the last one to finish on its
    // page with nothing of another packet after it.
    bool page_finished() {
        return ogg_stream_packetpeek(&stream_, nullptr) == 0 && stream_.lacing_returned == stream_.lacing_fill;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t fed_ = 0;
    ogg_sync_state sync_;
    ogg_stream_state stream_;
    bool stream_open_ = false;
    bool ended_ = false;
};

// The granule position of the last page of stream `serial`, found from the
// end of the bytes: an Ogg Opus file does not declare its length up front,
// but its last page tells at which frame it ends. Only a guess at the room
// the samples will take (the page's checksum is not tested): none when no
// such page ends the bytes.
std::optional<std::uint64_t> last_granule(std::span<const std::uint8_t> bytes, long serial) {
    constexpr std::size_t header = 27;
    constexpr std::size_t longest_page = header + 255 + 255 * 255;
    if (bytes.size() < header) return std::nullopt;
    const std::size_t lowest = bytes.size() > longest_page ? bytes.size() - longest_page : 0;
    const auto le = [&bytes](std::size_t at, int count) {
        std::uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
        return value;
    };
    for (std::size_t at = bytes.size() - header + 1; at-- > lowest;) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0 || bytes[at + 4] != 0) continue;
        const std::size_t segments = bytes[at + 26];
        if (at + header + segments > bytes.size()) continue;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += bytes[at + header + i];
        // The last page ends the bytes; anything else found here lies in a
        // page's body, or the bytes were cut.
        if (at + header + segments + body != bytes.size()) continue;
        if (static_cast<long>(static_cast<std::int32_t>(le(at + 14, 4))) != serial) return std::nullopt;
        const std::uint64_t granule = le(at + 6, 8);
        if (granule == ~std::uint64_t{0}) return std::nullopt;
        return granule;
    }
    return std::nullopt;
}

struct OpusHead {
    int channels;
    std::uint32_t pre_skip;
    int streams;
    int coupled;
    std::array<unsigned char, 255> mapping;
};

base::Result<OpusHead, DecodeError> read_head(std::span<const std::uint8_t> p) {
    if (p.size() < 19 || std::memcmp(p.data(), "OpusHead", 8) != 0)
        return base::fail(invalid_stream("the first packet is not an OpusHead"));
    if ((p[8] & 0xF0) != 0) return base::fail(invalid_stream("unknown OpusHead version"));
    OpusHead head{};
    head.channels = p[9];
    head.pre_skip = static_cast<std::uint32_t>(p[10]) | static_cast<std::uint32_t>(p[11]) << 8;
    if (head.channels == 0) return base::fail(DecodeError::corrupt("the stream has no channels"));
    const int family = p[18];
    if (family == 0) {
        if (head.channels > 2) return base::fail(invalid_stream("too many channels for mapping family 0"));
        head.streams = 1;
        head.coupled = head.channels - 1;
        head.mapping[0] = 0;
        head.mapping[1] = 1;
    } else {
        if (p.size() < 21 + static_cast<std::size_t>(head.channels))
            return base::fail(invalid_stream("the OpusHead channel mapping is cut short"));
        head.streams = p[19];
        head.coupled = p[20];
        if (head.streams == 0 || head.coupled > head.streams || head.streams + head.coupled > 255)
            return base::fail(invalid_stream("the OpusHead stream counts are invalid"));
        for (int c = 0; c < head.channels; ++c) {
            head.mapping[c] = p[21 + c];
            if (head.mapping[c] != 255 && head.mapping[c] >= head.streams + head.coupled)
                return base::fail(invalid_stream("the OpusHead channel mapping is invalid"));
        }
    }
    return head;
}

struct DecoderDeleter {
    void operator()(OpusMSDecoder* d) const { opus_multistream_decoder_destroy(d); }
};

}  // namespace

base::Result<DecodedAudio, DecodeError> decode_ogg_opus(std::span<const std::uint8_t> bytes) {
    OggPackets packets(bytes);

    auto first = MORVALET_TRY(packets.next());
    if (!first) return base::fail(invalid_stream("stream ends before OpusHead"));
    const OpusHead head = MORVALET_TRY(read_head(first->data));
    auto tags = MORVALET_TRY(packets.next());
    if (!tags) return base::fail(invalid_stream("stream ends before OpusTags"));
    if (tags->data.size() < 8 || std::memcmp(tags->data.data(), "OpusTags", 8) != 0)
        return base::fail(invalid_stream("the second packet is not OpusTags"));
    if (!packets.page_finished()) return base::fail(invalid_stream("comment header does not finish its page"));

    int error = OPUS_OK;
    std::unique_ptr<OpusMSDecoder, DecoderDeleter> decoder(opus_multistream_decoder_create(
        48000, head.channels, head.streams, head.coupled, head.mapping.data(), &error));
    if (!decoder || error != OPUS_OK) return base::fail(DecodeError::corrupt(opus_strerror(error)));

    const std::size_t channel_count = static_cast<std::size_t>(head.channels);
    std::vector<float> buffer;
    std::vector<std::vector<float>> channels;
    try {
        buffer.resize(channel_count * max_packet_frames);
        channels.resize(channel_count);
    } catch (const std::bad_alloc&) {
        return base::fail(DecodeError::too_long());
    }
    // Room for the whole stream at once, when its last page tells how long
    // it is: growing as it decodes copies the samples over and over. The
    // page may lie, so the room is bounded by what the bytes plausibly
    // hold, and room refused is no error: decoding makes its own.
    if (const std::optional<std::uint64_t> end = last_granule(bytes, packets.serial()); end && *end > head.pre_skip) {
        const std::uint64_t frames = std::min({*end - head.pre_skip, plausible_frames_per_byte * bytes.size(),
                                               sample_limit(bytes.size()) / channel_count});
        if (!make_room(channels, frames)) channels.assign(channel_count, {});
    }
    std::uint64_t skip_left = head.pre_skip;
    std::uint64_t given = 0;

    for (;;) {
        auto packet = MORVALET_TRY(packets.next());
        if (!packet) break;
        if (packet->data.size() > static_cast<std::size_t>(std::numeric_limits<opus_int32>::max()))
            return base::fail(DecodeError::corrupt("an Opus packet is too large"));
        const int answered = opus_multistream_decode_float(
            decoder.get(), packet->data.data(), static_cast<opus_int32>(packet->data.size()), buffer.data(),
            static_cast<int>(max_packet_frames), 0);
        if (answered < 0) return base::fail(DecodeError::corrupt(opus_strerror(answered)));
        const std::uint64_t n = static_cast<std::uint64_t>(answered);
        if (n * channel_count > buffer.size())
            return base::fail(DecodeError::corrupt("the decoder reported more samples than it wrote"));

        const std::uint64_t skip = std::min(n, skip_left);
        skip_left -= skip;
        std::uint64_t end = n;
        if (packet->granule >= 0) {
            const std::uint64_t g = static_cast<std::uint64_t>(packet->granule);
            const std::uint64_t target = g > head.pre_skip ? g - head.pre_skip : 0;
            const std::uint64_t allowed = target > given ? target - given : 0;
            end = std::min(n, skip + allowed);
        }
        const std::uint64_t kept_frames = end - skip;
        given += kept_frames;
        const std::uint64_t kept_samples = kept_frames * channel_count;
        if (kept_samples % channel_count != 0)
            return base::fail(DecodeError::corrupt("the stream ended inside a frame"));
        if (exceeds_max_samples(held_samples(channels), kept_samples, sample_limit(bytes.size())))
            return base::fail(DecodeError::too_long());
        MORVALET_CHECK(make_room(channels, kept_frames));
        try {
            // Deinterleaved straight into the room just made.
            const float* from = buffer.data() + skip * channel_count;
            const std::size_t frames = static_cast<std::size_t>(kept_frames);
            for (std::size_t c = 0; c < channel_count; ++c) {
                auto& channel = channels[c];
                const std::size_t start = channel.size();
                channel.resize(start + frames);
                float* out = channel.data() + start;
                for (std::size_t f = 0; f < frames; ++f) out[f] = from[f * channel_count + c];
            }
        } catch (const std::bad_alloc&) {
            return base::fail(DecodeError::too_long());
        } catch (const std::length_error&) {
            return base::fail(DecodeError::too_long());
        }
    }

    if (channels.empty() || channels.front().empty()) return base::fail(DecodeError::empty());
    auto audio = formats::equal_length_channels(48000, std::move(channels));
    if (!audio) return base::fail(DecodeError::corrupt("channels decoded to different lengths"));
    return std::move(*audio);
}

bool is_ogg_opus(std::span<const std::uint8_t> beginning) {
    if (beginning.size() < 8 || std::memcmp(beginning.data(), "OggS", 4) != 0) return false;
    const auto window = beginning.first(std::min<std::size_t>(beginning.size(), 512));
    constexpr std::string_view magic = "OpusHead";
    return std::search(window.begin(), window.end(), magic.begin(), magic.end()) != window.end();
}

}  // namespace morvalet::decode
