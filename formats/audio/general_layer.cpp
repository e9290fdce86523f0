#include "formats/audio/general_layer.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/macros.h>
#include <libavformat/version.h>
#include <libavcodec/version.h>
#include <libavutil/version.h>
}

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "base/library_functions.hpp"
#include "formats/audio/channel_growth.hpp"

namespace morvalet::decode {
namespace {

// Only containers that hold plain audio are read. Playlist and reference
// formats (which would open other files or addresses named inside the file)
// are never let through, whatever the probe guesses.
constexpr std::string_view allowed_containers[] = {
    "wav", "w64", "flac", "mp3", "ogg", "mov,mp4,m4a,3gp,3g2,mj2", "caf", "aac", "aiff",
};

// Only these decoders are made, whatever codec a WAV, CAF, AIFF or MP4 tag
// names: files come from anywhere, and every other decoder the library
// carries would otherwise be reachable through such a tag.
constexpr AVCodecID allowed_codecs[] = {
    AV_CODEC_ID_FLAC, AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3, AV_CODEC_ID_AAC, AV_CODEC_ID_ALAC,
    AV_CODEC_ID_VORBIS, AV_CODEC_ID_OPUS,
    // integer PCM
    AV_CODEC_ID_PCM_S8, AV_CODEC_ID_PCM_U8, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_U16LE,
    AV_CODEC_ID_PCM_U16BE, AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_S24BE, AV_CODEC_ID_PCM_U24LE,
    AV_CODEC_ID_PCM_U24BE, AV_CODEC_ID_PCM_S32LE, AV_CODEC_ID_PCM_S32BE, AV_CODEC_ID_PCM_U32LE,
    AV_CODEC_ID_PCM_U32BE, AV_CODEC_ID_PCM_S64LE, AV_CODEC_ID_PCM_S64BE, AV_CODEC_ID_PCM_S8_PLANAR,
    AV_CODEC_ID_PCM_S16LE_PLANAR, AV_CODEC_ID_PCM_S16BE_PLANAR, AV_CODEC_ID_PCM_S24LE_PLANAR,
    AV_CODEC_ID_PCM_S32LE_PLANAR,
    // float PCM
    AV_CODEC_ID_PCM_F16LE, AV_CODEC_ID_PCM_F24LE, AV_CODEC_ID_PCM_F32LE, AV_CODEC_ID_PCM_F32BE,
    AV_CODEC_ID_PCM_F64LE, AV_CODEC_ID_PCM_F64BE,
    // companded PCM
    AV_CODEC_ID_PCM_ALAW, AV_CODEC_ID_PCM_MULAW,
};

// The most the layer may allocate at once. Its own allocations for a valid
// file hold a packet, a decoded frame, a tag or a seek index (the largest,
// that of a longest-allowed PCM track in MP4, some tens of megabytes); the
// decoded samples live in our own channels. Without this bound a few kilobytes whose chunk headers
// claim a gigabyte make the demuxer zero-fill that much before the file is
// found damaged.
constexpr std::size_t layer_allocation_limit = 256u << 20;

constexpr int io_buffer_size = 32 * 1024;
constexpr int probe_packet_limit = 64;

// The layer's libraries are loaded when a file is first decoded, not when
// the program starts: they bring in over a hundred more libraries, whose
// loading would add a tenth of a second to every run of a program that
// never reads such a file.
#define MORVALET_LAYER_FUNCTIONS(X) \
    X(av_strerror) X(av_log_set_level) X(av_max_alloc) X(av_malloc) \
    X(av_free) X(av_freep) X(av_rescale_q) X(av_frame_alloc) \
    X(av_frame_free) X(av_frame_unref) X(av_sample_fmt_is_planar) X(av_get_packed_sample_fmt) \
    X(av_probe_input_format3) X(avio_alloc_context) X(avio_context_free) X(avformat_alloc_context) \
    X(avformat_open_input) X(avformat_close_input) X(av_read_frame) X(avcodec_free_context) \
    X(avcodec_find_decoder) X(avcodec_get_name) X(avcodec_alloc_context3) X(avcodec_parameters_to_context) \
    X(avcodec_open2) X(avcodec_send_packet) X(avcodec_receive_frame) X(av_packet_alloc) \
    X(av_packet_free) X(av_packet_unref)

struct Layer {
    MORVALET_LAYER_FUNCTIONS(MORVALET_LIBRARY_POINTER)
};
Layer layer;

constexpr const char* layer_libraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

std::optional<std::string> load_layer() {
#define MORVALET_LAYER_WANTED(name) base::LibraryFunction{#name, reinterpret_cast<void**>(&layer.name)},
    const base::LibraryFunction wanted[] = {MORVALET_LAYER_FUNCTIONS(MORVALET_LAYER_WANTED)};
#undef MORVALET_LAYER_WANTED
    return base::load_library_functions(layer_libraries, wanted);
}

base::Status<DecodeError> prepare_layer() {
    // The layer writes its own warnings to stderr otherwise; its failures
    // reach the caller as values instead. Nothing else in the program uses
    // the layer, so its process-wide allocation bound is ours to set.
    static const std::optional<std::string> unusable = [] {
        auto failure = load_layer();
        if (failure) return failure;
        layer.av_log_set_level(AV_LOG_QUIET);
        layer.av_max_alloc(layer_allocation_limit);
        return failure;
    }();
    if (unusable) return base::fail(DecodeError::unsupported(*unusable));
    return {};
}

std::string error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (layer.av_strerror(code, text, sizeof text) < 0) return fmt::format("error {}", code);
    return text;
}

// Where the layer reads the file from.
class Source {
public:
    virtual ~Source() = default;
    virtual int read(std::uint8_t* to, int size) = 0;
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    int read(std::uint8_t* to, int size) override {
        const std::size_t left = bytes_.size() - at_;
        if (left == 0) return AVERROR_EOF;
        const std::size_t n = std::min(left, static_cast<std::size_t>(size));
        std::memcpy(to, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<int>(n);
    }
    std::int64_t seek(std::int64_t offset, int whence) override {
        const auto size = static_cast<std::int64_t>(bytes_.size());
        std::int64_t target;
        switch (whence) {
            case AVSEEK_SIZE: return size;
            case SEEK_SET: target = offset; break;
            case SEEK_CUR: target = static_cast<std::int64_t>(at_) + offset; break;
            case SEEK_END: target = size + offset; break;
            default: return AVERROR(EINVAL);
        }
        if (target < 0 || target > size) return AVERROR(EINVAL);
        at_ = static_cast<std::size_t>(target);
        return target;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

class FileSource final : public Source {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    int read(std::uint8_t* to, int size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, to, static_cast<std::size_t>(size));
            if (n > 0) return static_cast<int>(n);
            if (n == 0) return AVERROR_EOF;
            if (errno != EINTR) return AVERROR(errno);
        }
    }
    std::int64_t seek(std::int64_t offset, int whence) override {
        if (whence == AVSEEK_SIZE) {
            struct stat st;
            if (::fstat(fd_, &st) != 0) return AVERROR(errno);
            return st.st_size;
        }
        const off_t at = ::lseek(fd_, offset, whence);
        if (at < 0) return AVERROR(errno);
        return at;
    }

private:
    int fd_;
};

int read_callback(void* opaque, std::uint8_t* to, int size) {
    return static_cast<Source*>(opaque)->read(to, size);
}
std::int64_t seek_callback(void* opaque, std::int64_t offset, int whence) {
    return static_cast<Source*>(opaque)->seek(offset, whence & ~AVSEEK_FORCE);
}
int refuse_io_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// The audio track marked as the default one, or else the first audio track;
// -1 when there is none. Chosen from the container's header alone, so that
// nothing beyond the file's beginning is read to choose it.
int default_audio_track(const AVFormatContext& format) {
    int first = -1;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream* stream = format.streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (stream->disposition & AV_DISPOSITION_DEFAULT) return static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return first;
}

// Which failures become which kind depends on the operation: probing calls
// every failure of opening Unsupported.
enum class Mode { decoding, probing };

// The container the file's beginning shows. The name's ending may settle a
// close call, but a file whose content no reader recognises is not taken for
// the format its name claims.
base::Result<const AVInputFormat*, DecodeError> guess_container(Source& source, const std::string& name, Mode mode) {
    constexpr std::size_t first_size = 2048;
    constexpr std::size_t most = 1 << 20;
    std::vector<std::uint8_t> beginning;
    std::size_t held = 0;
    const AVInputFormat* by_content = nullptr;
    const AVInputFormat* by_both = nullptr;
    bool ended = false;
    for (std::size_t size = first_size; size <= most && !ended; size *= 2) {
        try {
            beginning.resize(size + AVPROBE_PADDING_SIZE);
        } catch (const std::bad_alloc&) {
            return base::fail(DecodeError::too_long());
        }
        while (held < size) {
            const int n = source.read(beginning.data() + held, static_cast<int>(size - held));
            if (n == AVERROR_EOF) {
                ended = true;
                break;
            }
            if (n < 0) {
                std::string text = error_text(n);
                return base::fail(mode == Mode::probing ? DecodeError::unsupported(std::move(text))
                                                        : DecodeError::corrupt(std::move(text)));
            }
            held += static_cast<std::size_t>(n);
        }
        std::fill(beginning.begin() + static_cast<std::ptrdiff_t>(held), beginning.end(), 0);
        AVProbeData content{nullptr, beginning.data(), static_cast<int>(held), ""};
        int content_score = 0;
        by_content = layer.av_probe_input_format3(&content, 1, &content_score);
        AVProbeData named{name.c_str(), beginning.data(), static_cast<int>(held), ""};
        int named_score = 0;
        by_both = layer.av_probe_input_format3(&named, 1, &named_score);
        if (by_content != nullptr && content_score > AVPROBE_SCORE_RETRY) break;
    }
    if (source.seek(0, SEEK_SET) != 0) {
        return base::fail(mode == Mode::probing ? DecodeError::unsupported("the file cannot be read again from its start")
                                                : DecodeError::corrupt("the file cannot be read again from its start"));
    }
    if (by_content == nullptr) return base::fail(DecodeError::unsupported(error_text(AVERROR_INVALIDDATA)));
    return by_both != nullptr ? by_both : by_content;
}

// An opened container with its chosen audio track and a decoder for it.
class Container {
public:
    ~Container() {
        layer.avcodec_free_context(&codec_);
        layer.avformat_close_input(&format_);
        if (io_ != nullptr) {
            layer.av_freep(&io_->buffer);
            layer.avio_context_free(&io_);
        }
    }

    static base::Result<std::unique_ptr<Container>, DecodeError> open(Source& source,
                                                                     std::optional<std::string_view> extension,
                                                                     Mode mode) {
        MORVALET_CHECK(prepare_layer());
        auto other = [mode](std::string text) {
            return mode == Mode::probing ? DecodeError::unsupported(std::move(text))
                                         : DecodeError::corrupt(std::move(text));
        };
        std::unique_ptr<Container> c(new (std::nothrow) Container);
        if (!c) return base::fail(DecodeError::too_long());

        auto* buffer = static_cast<unsigned char*>(layer.av_malloc(io_buffer_size));
        if (buffer == nullptr) return base::fail(DecodeError::too_long());
        c->io_ = layer.avio_alloc_context(buffer, io_buffer_size, 0, &source, read_callback, nullptr, seek_callback);
        if (c->io_ == nullptr) {
            layer.av_free(buffer);
            return base::fail(DecodeError::too_long());
        }

        // The layer weighs a file name's ending when guessing; only a plain
        // alphanumeric ending is passed on.
        std::string name = "audio";
        if (extension && !extension->empty() && extension->size() <= 16 &&
            std::ranges::all_of(*extension, [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); })) {
            name += '.';
            name += *extension;
        }

        const AVInputFormat* guessed = MORVALET_TRY(guess_container(source, name, mode));
        if (std::ranges::find(allowed_containers, std::string_view(guessed->name)) == std::end(allowed_containers))
            return base::fail(DecodeError::unsupported(fmt::format("{} files are not read", guessed->name)));

        c->format_ = layer.avformat_alloc_context();
        if (c->format_ == nullptr) return base::fail(DecodeError::too_long());
        c->format_->pb = c->io_;
        c->format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        c->format_->io_open = refuse_io_open;
        const int opened = layer.avformat_open_input(&c->format_, name.c_str(), guessed, nullptr);
        if (opened < 0) return base::fail(other(error_text(opened)));  // the context is freed on failure

        const int track = default_audio_track(*c->format_);
        if (track < 0) return base::fail(DecodeError::unsupported("no audio track"));
        c->track_ = track;
        const AVStream* stream = c->format_->streams[track];
        const AVCodecParameters* parameters = stream->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_AUDIO || parameters->codec_id == AV_CODEC_ID_NONE)
            return base::fail(DecodeError::unsupported("the track has no audio codec"));

        const bool allowed = std::ranges::find(allowed_codecs, parameters->codec_id) != std::end(allowed_codecs);
        const AVCodec* codec = allowed ? layer.avcodec_find_decoder(parameters->codec_id) : nullptr;
        if (codec == nullptr)
            return base::fail(DecodeError::unsupported(
                fmt::format("no decoder for the codec {}", layer.avcodec_get_name(parameters->codec_id))));
        c->codec_ = layer.avcodec_alloc_context3(codec);
        if (c->codec_ == nullptr) return base::fail(DecodeError::too_long());
        // Decoding stays on the caller's thread whatever the library's
        // default becomes.
        c->codec_->thread_count = 1;
        int made = layer.avcodec_parameters_to_context(c->codec_, parameters);
        if (made >= 0) made = layer.avcodec_open2(c->codec_, codec, nullptr);
        if (made < 0)
            return base::fail(DecodeError::unsupported(
                fmt::format("the {} decoder could not be made: {}", codec->name, error_text(made))));

        if (stream->duration != AV_NOPTS_VALUE && stream->duration >= 0) {
            c->duration_ = stream->duration;
            c->time_base_ = stream->time_base;
        }
        return c;
    }

    AVFormatContext* format() const { return format_; }
    AVCodecContext* codec() const { return codec_; }
    int track() const { return track_; }
    // The length the container declares, in frames at `rate` (the decoded
    // rate: some containers tell theirs only once a packet is decoded).
    std::optional<std::uint64_t> declared_frames(std::uint32_t rate) const {
        if (!duration_ || time_base_.num <= 0 || time_base_.den <= 0) return std::nullopt;
        if (rate == 0) rate = static_cast<std::uint32_t>(std::max(format_->streams[track_]->codecpar->sample_rate, 0));
        if (rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return std::nullopt;
        const std::int64_t frames =
            layer.av_rescale_q(*duration_, time_base_, AVRational{1, static_cast<int>(rate)});
        if (frames < 0) return std::nullopt;
        return static_cast<std::uint64_t>(frames);
    }

private:
    Container() = default;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    int track_ = -1;
    std::optional<std::int64_t> duration_;
    AVRational time_base_{0, 1};
};

struct PacketDeleter {
    void operator()(AVPacket* p) const { layer.av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { layer.av_frame_free(&f); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

std::uint64_t channel_count(const AVFrame& frame) {
    return frame.ch_layout.nb_channels > 0 ? static_cast<std::uint64_t>(frame.ch_layout.nb_channels) : 0;
}
std::uint32_t sample_rate(const AVFrame& frame) {
    return frame.sample_rate > 0 ? static_cast<std::uint32_t>(frame.sample_rate) : 0;
}

// Full-scale conversion: integers map their whole range onto −1 to 1.
template <class T>
float to_float(T v) {
    if constexpr (std::is_same_v<T, std::uint8_t>) return (static_cast<float>(v) - 128.0f) * (1.0f / 128.0f);
    else if constexpr (std::is_same_v<T, std::int16_t>) return static_cast<float>(v) * (1.0f / 32768.0f);
    else if constexpr (std::is_same_v<T, std::int32_t>) return static_cast<float>(static_cast<double>(v) * (1.0 / 2147483648.0));
    else if constexpr (std::is_same_v<T, std::int64_t>) return static_cast<float>(static_cast<double>(v) * (1.0 / 9223372036854775808.0));
    else return static_cast<float>(v);
}

// Converts straight into the room the growth rule made: each channel is
// lengthened once per frame and written through a plain pointer.
template <class T>
void append_samples(const AVFrame& frame, bool planar, std::vector<std::vector<float>>& channels) {
    const std::size_t frames = static_cast<std::size_t>(frame.nb_samples);
    const std::size_t count = channels.size();
    for (std::size_t c = 0; c < count; ++c) {
        auto& channel = channels[c];
        const std::size_t start = channel.size();
        channel.resize(start + frames);
        float* out = channel.data() + start;
        if (planar) {
            const T* in = reinterpret_cast<const T*>(frame.extended_data[c]);
            for (std::size_t i = 0; i < frames; ++i) out[i] = to_float(in[i]);
        } else {
            const T* in = reinterpret_cast<const T*>(frame.extended_data[0]) + c;
            for (std::size_t i = 0; i < frames; ++i) out[i] = to_float(in[i * count]);
        }
    }
}

base::Status<DecodeError> append_frame(const AVFrame& frame, std::vector<std::vector<float>>& channels) {
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = layer.av_sample_fmt_is_planar(format) != 0;
    try {
        switch (layer.av_get_packed_sample_fmt(format)) {
            case AV_SAMPLE_FMT_U8: append_samples<std::uint8_t>(frame, planar, channels); break;
            case AV_SAMPLE_FMT_S16: append_samples<std::int16_t>(frame, planar, channels); break;
            case AV_SAMPLE_FMT_S32: append_samples<std::int32_t>(frame, planar, channels); break;
            case AV_SAMPLE_FMT_S64: append_samples<std::int64_t>(frame, planar, channels); break;
            case AV_SAMPLE_FMT_FLT: append_samples<float>(frame, planar, channels); break;
            case AV_SAMPLE_FMT_DBL: append_samples<double>(frame, planar, channels); break;
            default: return base::fail(DecodeError::corrupt("the decoder gave samples of an unknown format"));
        }
    } catch (const std::bad_alloc&) {
        return base::fail(DecodeError::too_long());
    } catch (const std::length_error&) {
        return base::fail(DecodeError::too_long());
    }
    return {};
}

// The decoded stream so far: its format, fixed by the first buffer, and its
// channels.
struct Collected {
    bool any = false;
    std::uint32_t rate = 0;
    std::uint64_t channel_count = 0;
    std::vector<std::vector<float>> channels;
    std::uint64_t limit = MAX_SAMPLES;  // see sample_limit
};

base::Status<DecodeError> take_frame(const AVFrame& frame, const Container& container, Collected& got) {
    const std::uint32_t r = sample_rate(frame);
    const std::uint64_t c = channel_count(frame);
    const std::uint64_t f = frame.nb_samples > 0 ? static_cast<std::uint64_t>(frame.nb_samples) : 0;
    if (!got.any) {
        const auto declared = container.declared_frames(r);
        if (declared && sample_count(*declared, c) > MAX_SAMPLES) return base::fail(DecodeError::too_long());
        try {
            got.channels.resize(static_cast<std::size_t>(c));
        } catch (const std::bad_alloc&) {
            return base::fail(DecodeError::too_long());
        }
        got.any = true;
        got.rate = r;
        got.channel_count = c;
    } else if (r != got.rate || c != got.channel_count) {
        return base::fail(DecodeError::corrupt("the format changes in the middle of the stream"));
    }
    if (exceeds_max_samples(held_samples(got.channels), sample_count(f, c), got.limit))
        return base::fail(DecodeError::too_long());
    MORVALET_CHECK(make_room(got.channels, f));
    return append_frame(frame, got.channels);
}

// Takes every frame the decoder has ready. Malformed data ends the packet
// quietly.
base::Status<DecodeError> drain(Container& c, AVFrame& frame, Collected& got) {
    for (;;) {
        const int r = layer.avcodec_receive_frame(c.codec(), &frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF || r == AVERROR_INVALIDDATA) return {};
        if (r < 0) return base::fail(DecodeError::corrupt(error_text(r)));
        auto taken = take_frame(frame, c, got);
        layer.av_frame_unref(&frame);
        MORVALET_CHECK(taken);
    }
}

}  // namespace

base::Result<DecodedAudio, DecodeError> decode_with_general_layer(std::span<const std::uint8_t> bytes,
                                                                  std::optional<std::string_view> extension) {
    MemorySource source(bytes);
    auto container = MORVALET_TRY(Container::open(source, extension, Mode::decoding));
    PacketPtr packet(layer.av_packet_alloc());
    FramePtr frame(layer.av_frame_alloc());
    if (!packet || !frame) return base::fail(DecodeError::too_long());

    Collected got;
    got.limit = sample_limit(bytes.size());
    for (;;) {
        const int read = layer.av_read_frame(container->format(), packet.get());
        if (read == AVERROR_EOF) break;
        if (read < 0) return base::fail(DecodeError::corrupt(error_text(read)));
        if (packet->stream_index != container->track()) {
            layer.av_packet_unref(packet.get());
            continue;
        }
        const int sent = layer.avcodec_send_packet(container->codec(), packet.get());
        layer.av_packet_unref(packet.get());
        if (sent == AVERROR_INVALIDDATA) continue;
        if (sent < 0 && sent != AVERROR(EAGAIN)) return base::fail(DecodeError::corrupt(error_text(sent)));
        MORVALET_CHECK(drain(*container, *frame, got));
    }
    // Codecs that hold frames back give them out when told the stream ended.
    if (layer.avcodec_send_packet(container->codec(), nullptr) >= 0) MORVALET_CHECK(drain(*container, *frame, got));

    if (!got.any || got.channels.empty() || got.channels.front().empty()) return base::fail(DecodeError::empty());
    if (got.rate == 0) return base::fail(DecodeError::corrupt("the sample rate is zero"));
    auto audio = formats::equal_length_channels(got.rate, std::move(got.channels));
    if (!audio) return base::fail(DecodeError::corrupt("channels decoded to different lengths"));
    return std::move(*audio);
}

base::Result<ProbedAudio, DecodeError> probe_with_general_layer(int file, std::optional<std::string_view> extension) {
    FileSource source(file);
    auto container = MORVALET_TRY(Container::open(source, extension, Mode::probing));
    PacketPtr packet(layer.av_packet_alloc());
    FramePtr frame(layer.av_frame_alloc());
    if (!packet || !frame) return base::fail(DecodeError::too_long());

    bool decoded = false;
    for (int n = 0; n < probe_packet_limit && !decoded; ++n) {
        if (layer.av_read_frame(container->format(), packet.get()) < 0) break;
        const bool ours = packet->stream_index == container->track();
        if (ours && layer.avcodec_send_packet(container->codec(), packet.get()) >= 0)
            decoded = layer.avcodec_receive_frame(container->codec(), frame.get()) >= 0;
        layer.av_packet_unref(packet.get());
    }
    if (!decoded) return base::fail(DecodeError::empty());
    const std::uint32_t rate = sample_rate(*frame);
    if (rate == 0) return base::fail(DecodeError::corrupt("the sample rate is zero"));
    const auto declared = container->declared_frames(rate);
    if (declared && sample_count(*declared, channel_count(*frame)) > MAX_SAMPLES)
        return base::fail(DecodeError::too_long());
    return ProbedAudio{declared, rate};
}

}  // namespace morvalet::decode
