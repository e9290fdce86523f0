#pragma once
// For tests: Live Sets written as small XML texts and gzipped here, and
// elements parsed from a text.
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace morvalet::live_set::testing {

inline std::string gzip(std::string_view text) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct SetParts {
    std::string tracks;      // the children of "Tracks"
    std::string main_mixer;  // the children of the main mixer
    std::string set_extra;   // more children of "LiveSet"
    std::string creator = "Ableton Live 12.1.5";
};

inline std::string live_set_xml(const SetParts& parts) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ableton Creator=\"" + parts.creator +
           "\"><LiveSet><Tracks>" + parts.tracks + "</Tracks><MainTrack><Name><EffectiveName Value=\"Main\"/></Name>"
           "<DeviceChain><Mixer>" + parts.main_mixer + "</Mixer></DeviceChain></MainTrack>" + parts.set_extra +
           "</LiveSet></Ableton>";
}

inline std::string live_set_bytes(const SetParts& parts) { return gzip(live_set_xml(parts)); }

// A MIDI track named `name` holding `inside` (mixer, devices, clips) in its
// outer "DeviceChain".
inline std::string midi_track(std::string_view name, std::string_view inside = "", std::string_view tag = "MidiTrack") {
    return std::string("<") + std::string(tag) + " Id=\"" + std::string(name) + "\"><Name><UserName Value=\"" +
           std::string(name) + "\"/></Name><DeviceChain>" + std::string(inside) + "</DeviceChain></" + std::string(tag) + ">";
}

// One parsed element; the document lives as long as the holder.
struct Parsed {
    std::unique_ptr<pugi::xml_document> document = std::make_unique<pugi::xml_document>();
    pugi::xml_node root() const { return document->document_element(); }
};

inline Parsed parse(std::string_view text) {
    Parsed parsed;
    if (!parsed.document->load_buffer(text.data(), text.size())) std::abort();
    return parsed;
}

}  // namespace morvalet::live_set::testing
