// Decoding and probing bytes from anywhere: random strings, files cut short
// and files with flipped bits each end in decoded audio or a DecodeError,
// never in a crash, a sanitizer report or a runaway allocation.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "formats/audio/decode.hpp"

namespace morvalet::decode {
namespace hostile_bytes_test {

using Bytes = std::vector<std::uint8_t>;

// Short files of every container and codec the layer reads, so that the
// mutations reach the demuxers' and decoders' header and packet code alike.
struct Fixture {
    std::string name;
    std::string options;
};
const Fixture fixtures[] = {
    {"s16.wav", "-c:a pcm_s16le"},
    {"s24.aiff", "-c:a pcm_s24be"},
    {"f32.w64", "-c:a pcm_f32le"},
    {"s16.flac", "-c:a flac"},
    {"id3.mp3", "-c:a libmp3lame -b:a 64k"},
    {"vorbis.ogg", "-c:a libvorbis"},
    {"opus.opus", "-c:a libopus -b:a 48k"},
    {"aac.m4a", "-c:a aac -b:a 64k"},
    {"alac.caf", "-c:a alac"},
};

// How each random string begins: half start with a container's magic.
const std::string magics[] = {"RIFF", "fLaC", "OggS", "ID3", "caff", "FORM", std::string("\0\0\0\x20" "ftyp", 8)};

constexpr int random_strings = 3000;
constexpr int cuts_per_fixture = 150;
constexpr int flips_per_fixture = 200;
constexpr int probe_every = 8;

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An open, seekable file holding `bytes`, without touching the disk.
base::UniqueFd memory_file(const Bytes& bytes) {
    base::UniqueFd fd(::memfd_create("probed", MFD_CLOEXEC));
    if (!fd) return fd;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n <= 0) return base::UniqueFd();
        written += static_cast<std::size_t>(n);
    }
    ::lseek(fd.get(), 0, SEEK_SET);
    return fd;
}

struct Input {
    std::string origin;
    Bytes bytes;
};

std::vector<Input> hostile_inputs(const std::vector<std::pair<std::string, Bytes>>& files) {
    // The engine's raw output is fixed by the standard, so the set is the
    // same on every system; the library's distributions are not used.
    std::mt19937_64 random(20261216);
    auto below = [&](std::uint64_t n) { return n == 0 ? 0 : random() % n; };
    std::vector<Input> inputs;

    for (int i = 0; i < random_strings; ++i) {
        Bytes b;
        if (i % 2 == 0) {
            const std::string& magic = magics[below(std::size(magics))];
            b.assign(magic.begin(), magic.end());
        }
        const std::size_t length = below(i % 10 == 0 ? 16384 : 600);
        while (b.size() < length) b.push_back(static_cast<std::uint8_t>(random()));
        inputs.push_back({"random string " + std::to_string(i), std::move(b)});
    }

    for (const auto& [name, file] : files) {
        // Cuts are spread over the whole file, and crowd its first kilobyte,
        // where the headers are.
        for (int i = 0; i < cuts_per_fixture; ++i) {
            const std::size_t at = i % 2 == 0 ? below(std::min<std::size_t>(file.size(), 1024))
                                              : file.size() * static_cast<std::size_t>(i) / cuts_per_fixture;
            inputs.push_back({name + " cut at " + std::to_string(at), Bytes(file.begin(), file.begin() + at)});
        }
        for (int i = 0; i < flips_per_fixture; ++i) {
            Bytes b = file;
            const int flips = 1 + static_cast<int>(below(8));
            for (int f = 0; f < flips; ++f) {
                // Most flips land in the headers; some anywhere.
                const std::size_t span = f % 3 == 0 ? b.size() : std::min<std::size_t>(b.size(), 512);
                b[below(span)] ^= static_cast<std::uint8_t>(1u << below(8));
            }
            if (i % 4 == 0) {
                // A run of high bytes makes sizes and counts huge.
                const std::size_t at = below(std::min<std::size_t>(b.size(), 256));
                for (std::size_t k = at; k < std::min(b.size(), at + 4); ++k) b[k] = 0xFF;
            }
            inputs.push_back({name + " mutation " + std::to_string(i), std::move(b)});
        }
    }
    return inputs;
}

// What a decoded result promises its callers.
void expect_decoded_audio_is_whole(const DecodedAudio& audio) {
    ASSERT_FALSE(audio.channels.empty());
    ASSERT_FALSE(audio.channels.front().empty());
    EXPECT_NE(audio.sample_rate, 0u);
    for (const auto& channel : audio.channels) EXPECT_EQ(channel.size(), audio.channels.front().size());
}

void expect_error_is_told(const DecodeError& error) {
    if (error.kind == DecodeError::Kind::Unsupported || error.kind == DecodeError::Kind::Corrupt)
        EXPECT_FALSE(error.text.empty());
    else
        EXPECT_TRUE(error.text.empty());
}

TEST(HostileBytes, EveryInputEndsInAudioOrADecodeError) {
    base::testing::TemporaryFolder folder;
    std::vector<std::pair<std::string, Bytes>> files;
    for (const Fixture& f : fixtures) {
        const auto path = folder / f.name;
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'aevalsrc=0.5*sin(2*PI*441*t)|0.25*sin(2*PI*330*t)"
            ":s=48000:d=0.15' " + f.options + " '" + path.native() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        files.emplace_back(f.name, read_file(path));
        ASSERT_TRUE(decode_audio(files.back().second, std::nullopt).has_value()) << f.name;
    }

    const auto inputs = hostile_inputs(files);
    std::size_t decoded = 0;
    auto slowest = std::chrono::steady_clock::duration::zero();
    std::string slowest_origin;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Input& input = inputs[i];
        SCOPED_TRACE(input.origin);
        const auto start = std::chrono::steady_clock::now();
        auto audio = decode_audio(input.bytes, std::nullopt);
        if (audio) {
            ++decoded;
            expect_decoded_audio_is_whole(*audio);
        } else {
            expect_error_is_told(audio.error());
        }
        if (i % probe_every == 0) {
            base::UniqueFd file = memory_file(input.bytes);
            ASSERT_TRUE(file);
            auto probed = probe_audio(std::move(file), std::nullopt);
            if (probed) EXPECT_NE(probed->sample_rate, 0u);
            else expect_error_is_told(probed.error());
        }
        const auto took = std::chrono::steady_clock::now() - start;
        if (took > slowest) {
            slowest = took;
            slowest_origin = input.origin;
        }
    }
    // The slowest input is told, not judged: speed belongs to benchmarks.
    std::cout << inputs.size() << " hostile inputs, " << decoded << " decoded; slowest "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms: " << slowest_origin
              << "\n";
    // The cut and mutated files still decode now and then, which shows the
    // mutations left the containers recognisable.
    EXPECT_GT(decoded, inputs.size() / 20);
}

}  // namespace
}  // namespace morvalet::decode
