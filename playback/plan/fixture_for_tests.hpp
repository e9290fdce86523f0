/*
 * A fake plan source and a song builder for the plan's tests. FakeSource answers every PlanSource
 * question from public maps that a test fills in, and gives the "not loaded" answer (nullptr, rate
 * 0, unprepared, no plug-in) for anything missing, except stretch_mode, which defaults to Tonal.
 * Song starts from model::new_project, and its helpers write tracks, sends, devices, clips, notes
 * and tempo changes straight into the record. Each helper draws ids from the one shared allocator.
 * A refused model operation panics, so a test stops there instead of running on a half-built song.
 * hash_of makes distinct content hashes from a single byte.
 */
#pragma once
// A small song builder and a plan source with settable answers, shared by
// the plan's tests.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/panic.hpp"
#include "devices/sampled_instrument.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "model/tempo_map.hpp"
#include "playback/plan/source.hpp"
#include "units/rational.hpp"

namespace morvalet::plan::testing {

using model::ObjectId;
using units::Rational;

// Shorthand for an exact rational; the denominator defaults to 1, so r(4) is four beats and r(1,
// 2) half a beat.
inline Rational r(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

class FakeSource final : public PlanSource {
public:
    std::map<std::uint32_t, devices::SampledInstrument> instruments;
    std::map<ContentHash, std::uint32_t> rates;
    std::map<ContentHash, StretchMode> modes;
    // Searched linearly by is_prepared, so order does not matter and a duplicate entry does no
    // harm.
    std::vector<PreparedKey> prepared;
    std::map<ObjectId, devices::SharedBlueprint> plugins;

    const devices::SampledInstrument* sampled_instrument(std::uint32_t n) const override {
        auto f = instruments.find(n);
        return f == instruments.end() ? nullptr : &f->second;
    }
    std::uint32_t recording_rate(const ContentHash& h) const override {
        auto f = rates.find(h);
        return f == rates.end() ? 0 : f->second;
    }
    StretchMode stretch_mode(const ContentHash& h) const override {
        auto f = modes.find(h);
        // A recording with no entry answers Tonal, the same mode a default PreparedKey holds.
        return f == modes.end() ? StretchMode::Tonal : f->second;
    }
    bool is_prepared(const PreparedKey& key) const override {
        for (const auto& k : prepared)
            if (k == key) return true;
        return false;
    }
    devices::SharedBlueprint plugin_kernel(ObjectId d) const override {
        auto f = plugins.find(d);
        return f == plugins.end() ? nullptr : f->second;
    }
    // Ready whenever the map has an entry, even one whose blueprint is nullptr, so readiness and
    // the kernel can be set apart.
    bool plugin_ready(ObjectId d) const override { return plugins.contains(d); }
};

struct Song {
    // Every id in the song comes from this allocator, which keeps track, content, clip and note
    // ids from colliding.
    model::IdAllocator ids{1, 1};
    model::ProjectRecord record;

    Song() {
        auto made = model::new_project(ids);
        if (!made) base::panic("no song");
        record = std::move(*made);
    }
    ObjectId next() { return *ids.allocate(); }
    ObjectId master() const { return record.master; }

    ObjectId track(std::optional<ObjectId> parent = std::nullopt, float volume = 0) {
        const ObjectId id = next();
        model::TrackRecord t;
        t.id = id;
        // With no parent given, the track hangs directly from the master.
        t.parent = parent ? *parent : record.master;
        t.name = "Track";
        t.mixer.volume = volume;
        record.tracks.emplace(id, t);
        return id;
    }
    model::TrackRecord& at(ObjectId id) { return record.tracks.at(id); }

    ObjectId send(ObjectId from, ObjectId to, float level = 0) {
        const ObjectId id = next();
        record.sends.emplace(id, model::SendRecord{id, from, to, level});
        return id;
    }
    // Devices are placed in creation order along the track's chain.
    model::DeviceRecord& device(ObjectId track, model::DeviceKind kind) {
        const ObjectId id = next();
        auto order = model::OrderKey::middle();
        // Starting from the middle key, each device already on the track whose key is at or above
        // the candidate pushes it past that key. A track's first device gets the middle key, and
        // the second sees middle <= middle and goes after it.
        for (const auto& [i, d] : record.devices)
            if (d.track == track && order <= d.order)
                order = order_key::between(d.order, std::nullopt);
        return record.devices.emplace(id, device::new_builtin(id, track, order, kind))
            .first->second;
    }
    void set(model::DeviceRecord& device, std::string_view name, model::ParameterValue value) {
        if (!device::set_parameter(device, model::ParameterName::builtin(name), value))
            base::panic("refused");
    }
    ObjectId clip(ObjectId track, model::ContentRecord content, Rational start, Rational length,
                  Rational offset = {}) {
        // The content is stored under its own id before the clip that refers to it is made.
        const ObjectId content_id = next();
        record.contents.emplace(content_id, std::move(content));
        const ObjectId id = next();
        auto clip = model::clip_new("Clip", id, track, content_id, start, length);
        if (!clip) base::panic("bad clip");
        // Set after clip_new, which takes no offset: the offset is the number of content beats
        // skipped at the clip's start. With offset 1 and length 2, content beats 1 to 3 are shown.
        clip->content_offset = offset;
        record.clips.emplace(id, *clip);
        return id;
    }
    ObjectId notes(ObjectId track, std::vector<model::NoteRecord> notes, Rational start,
                   Rational length, Rational offset = {}) {
        model::NoteMap map;
        for (auto& n : notes) {
            // Each note gets a fresh id whatever the caller put there, so tests can build notes
            // without ids.
            n.id = next();
            map.emplace(n.id, n);
        }
        return clip(track, model::ContentRecord{std::move(map)}, start, length, offset);
    }
    void tempo_change(Rational at, double tempo) {
        if (!tempo_map::add_change(record.tempo_map, {next(), at, tempo})) base::panic("tempo");
        // Rebuilt after every change so the map's segments include the one just added.
        tempo_map::rebuild(record.tempo_map);
    }
};

// Bytes run first, first+1, first+2 and so on, wrapping at 256, so different first bytes give
// different hashes.
inline ContentHash hash_of(std::uint8_t first) {
    ContentHash h;
    for (std::size_t i = 0; i < h.bytes.size(); ++i)
        h.bytes[i] = static_cast<std::uint8_t>(first + i);
    return h;
}

}  // namespace morvalet::plan::testing
