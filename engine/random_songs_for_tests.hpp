#pragma once
// For tests: random songs of engine tracks with every kind of dependency the
// routing knows, built the same way from the same seed, to render in two
// ways and compare sample by sample.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "devices/kernels_for_tests.hpp"
#include "engine/engine_for_tests.hpp"

namespace morvalet::engine::testing {

// Draws a note id each block and fills the block with the track's noise.
class NoiseInstrument final : public devices::Kernel {
public:
    void process(devices::ProcessContext& context) override {
        ids += context.context.take_note_id();
        for (std::size_t i = 0; i < context.frames(); ++i) {
            const std::uint32_t x = context.context.next_noise();
            context.left[i] = static_cast<float>(x >> 8) * 0x1p-24f - 0.5f;
            context.right[i] = static_cast<float>(x & 0xFFFF) * 0x1p-17f - 0.25f;
        }
    }
    void reset() override {}
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(NoiseInstrument); }
    std::uint64_t ids = 0;
};

// Holds its input back by its latency and adds what its sidechain hears.
class LateEffect final : public devices::Kernel {
public:
    explicit LateEffect(std::size_t delay) : line_(delay) {}
    std::int64_t latency() const override { return static_cast<std::int64_t>(line_.size()); }
    void process(devices::ProcessContext& context) override {
        for (std::size_t i = 0; i < context.frames(); ++i) {
            float& left = context.left[i];
            if (!line_.empty()) {
                std::swap(left, line_[at_]);
                at_ = (at_ + 1) % line_.size();
            }
            if (context.sidechain && i < context.sidechain->left.size())
                context.right[i] = context.right[i] * 0.5f + context.sidechain->left[i];
        }
    }
    void reset() override {}
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(LateEffect); }

private:
    std::vector<float> line_;
    std::size_t at_ = 0;
};

inline constexpr std::uint64_t largest = 512;

// A random song of `count` tracks: groups, sends, sidechains, latencies and
// (with `automation`) a volume lane that cuts the blocks into 32-frame
// pieces. The same seed gives the same song.
inline void build_song(Engine& engine, std::uint32_t seed, std::size_t count, bool automation = true) {
    std::mt19937 random(seed);
    std::vector<EngineTrack> tracks;
    std::vector<routing::RoutingTrack> wiring(count);
    for (std::size_t j = 0; j < count; ++j) {
        const std::uint64_t id = j + 1;
        std::vector<KernelPointer> chain;
        chain.push_back(devices::make_effect_blueprint<devices::testing::GainKernel>()->build(
            48000, largest));
        chain.push_back(std::make_unique<LateEffect>(random() % 3 == 0 ? random() % 300 : 0));
        const bool instrument = random() % 4 != 0;
        tracks.push_back(make_track(
            id, instrument ? std::make_unique<NoiseInstrument>() : nullptr, std::move(chain),
            0.2f + static_cast<float>(random() % 100) / 100.0f,
            static_cast<float>(random() % 200) / 100.0f - 1.0f));
        if (j > 0 && random() % 3 == 0) wiring[j].parent = random() % j + 1;
        if (count > 1 && random() % 3 == 0) {
            const std::uint64_t target = random() % count + 1;
            if (target != id) wiring[j].sends.push_back({target, 0.7f});
        }
        if (count > 1 && random() % 4 == 0) {
            const std::uint64_t source = random() % count + 1;
            if (source != id) {
                wiring[j].sidechain_sources = {source};
                tracks.back().sidechain = SidechainPart{
                    {std::nullopt, 0}, std::vector<float>(largest), std::vector<float>(largest)};
            }
        }
    }
    install_tracks(engine, std::move(tracks), wiring);
    if (automation)
        engine.automation.push_back(
            {std::nullopt, AutomationKind::track_volume, 0, 0, {{0.0, -20.0}, {4.0, 0.0}}, 0});
    start_playing(engine, 0.0);
}

}  // namespace morvalet::engine::testing
