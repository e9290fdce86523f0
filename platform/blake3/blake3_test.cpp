/*
 * Checks the hasher against fixed digests, against the b3sum tool's digests for inputs whose
 * lengths sit on block, chunk and wide-form boundaries, across every form this processor runs, and
 * against piecewise feeding, reset and the form list. Inputs are generated in the test, from the
 * repeating pattern or a seeded generator, so every run hashes the same bytes.
 */
#include "platform/blake3/blake3.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace morvalet::blake3 {
namespace {

// Two lowercase hex digits per byte, high nibble first, to compare with b3sum's text output.
std::string hex(const Digest& d) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (auto b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The input pattern of the published test vectors: byte i is i mod 251.
std::vector<std::uint8_t> pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i % 251);
    return v;
}

// A fixed seed gives the same bytes on every run, so failures can be repeated.
std::vector<std::uint8_t> seeded(std::size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(rng());
    return v;
}

// Digests of the inputs as the outside tool computes them, one run for all.
std::vector<std::string> b3sum_of(const std::vector<std::vector<std::uint8_t>>& inputs) {
    // A directory named after the process id keeps concurrent test runs from sharing files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("blake3-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string command = "b3sum --no-names";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto path = dir / std::to_string(i);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(inputs[i].data()),
                   static_cast<std::streamsize>(inputs[i].size()));
        command += " " + path.string();
    }
    std::vector<std::string> digests;
    // A single b3sum run for all files; its digests come back in argument order, one per line, and
    // each line's first 64 characters are the hex digest.
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, p)) digests.emplace_back(line, 64);
        ::pclose(p);
    }
    // If b3sum could not run, the result is empty and the caller's size assertion fails.
    std::filesystem::remove_all(dir);
    return digests;
}

TEST(Blake3, KnownDigestsOfShortTexts) {
    // Fixed digests for the default form, needing no outside tool.
    EXPECT_EQ(hex(hash("")), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    EXPECT_EQ(hex(hash("abc")), "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

TEST(Blake3, EveryFormAgreesWithB3sumAtTreeBoundaries) {
    // Chunk (1024), block (64) and wide-form (4, 8, 16 chunks) boundaries,
    // the published vectors' lengths among them.
    const std::size_t lengths[] = {
        0,    1,    63,   64,   65,   1023,  1024,  1025,  2048,  2049,  3072,   3073,       4096,
        4097, 5120, 7169, 8192, 8193, 16384, 16385, 31744, 32769, 65536, 102400, 1048576 + 1,
        2 * 1048576 - 1, 3 * 1048576 + 12345};
    std::vector<std::vector<std::uint8_t>> inputs;
    for (std::size_t n : lengths) inputs.push_back(pattern(n));
    // Random inputs alongside the pattern, so that a repeating input cannot hide an ordering
    // mistake.
    inputs.push_back(seeded(1048576 + 1, 7));
    inputs.push_back(seeded(3 * 16384 + 17, 8));
    const auto expected = b3sum_of(inputs);
    ASSERT_EQ(expected.size(), inputs.size()) << "b3sum did not run";

    for (Form form : available_forms()) {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(hex(hash(form, inputs[i].data(), inputs[i].size())), expected[i])
                << form_name(form) << ", " << inputs[i].size() << " bytes, input " << i;
    }
}

TEST(Blake3, PiecewiseUpdatesGiveTheOneShotDigest) {
    const auto input = seeded(300000, 3);
    const std::size_t piece_sizes[] = {1, 63, 64, 65, 1000, 1024, 1025, 4096, 16384 + 3, 70000};
    const Digest whole = hash(Form::portable, input.data(), input.size());
    for (Form form : available_forms()) {
        for (std::size_t piece : piece_sizes) {
            Hasher h(form);
            // Vary the piece sizes so that updates land at every offset.
            std::size_t at = 0, step = piece;
            while (at < input.size()) {
                const std::size_t n = std::min(step, input.size() - at);
                h.update(input.data() + at, n);
                at += n;
                // Updates the step so that the next pieces vary in size, ranging from 1 to 9973
                // bytes.
                step = step * 7 % 9973 + 1;
            }
            EXPECT_EQ(h.finalize(), whole) << form_name(form) << ", first piece " << piece;
            // A second finalize must give the same digest, since finalize is const.
            EXPECT_EQ(h.finalize(), whole) << "finalize leaves the hasher as it was";
        }
    }
}

TEST(Blake3, ResetForgetsWhatWasFed) {
    Hasher h;
    h.update("some bytes that must be forgotten");
    h.reset();
    h.update("abc");
    EXPECT_EQ(h.finalize(), hash("abc"));
}

TEST(Blake3, PortableIsAlwaysAvailableAndFirst) {
    const auto forms = available_forms();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), Form::portable);
    EXPECT_EQ(forms.back(), best_form());
}

}  // namespace
}  // namespace morvalet::blake3
