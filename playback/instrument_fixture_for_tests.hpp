#pragma once
// For tests: small sampled instruments made on the spot: WAV recordings, a
// manifest, bundles packed by the system's tar and catalogues naming them;
// and a source on this computer that never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "base/unique_fd.hpp"

namespace morvalet::instruments::testing {

namespace fs = std::filesystem;

inline void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void put_le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A mono 16-bit WAV file: a tenth of a second of a 1 kHz square wave at
// about -8.7 dB, loud and long enough to be measured in a render.
inline std::string wav() {
    constexpr std::uint32_t frames = 4800;
    std::string out = "RIFF";
    put_le(out, 36 + frames * 2, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, 1, 2);
    put_le(out, 48000, 4);
    put_le(out, 96000, 4);
    put_le(out, 2, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) put_le(out, (i / 24) % 2 == 0 ? 12000 : 0x10000 - 12000, 2);
    return out;
}

inline std::string manifest_of(const std::string& folder, int notes) {
    std::string list;
    for (int i = 0; i < notes; ++i)
        list += (i ? ", " : "") + std::string("{\"file\": \"n") + std::to_string(i) + ".wav\", \"pitch\": " +
                std::to_string(40 + i) + ", \"layer\": 0}";
    return R"({"id": ")" + folder + R"(", "name": "N", "category": "keys", "description": "d", "source": "s",
  "license": "l", "licenseUrl": "https://example.org/l", "sourceUrl": "https://example.org/s",
  "sampleRate": 48000, "pitchMapping": "nearest", "articulation": {"kind": "one-shot"},
  "lowestPitch": 21, "highestPitch": 108, "gain": 1,
  "layers": [{"lowestVelocity": 0, "highestVelocity": 1, "gain": 1}], "notes": [)" +
           list + "]}";
}

struct Entry {
    std::uint32_t number = 0;
    std::string folder;
    std::optional<std::string> bundle;  // the bundle member, when published
};

inline std::string catalogue_text(const std::vector<Entry>& entries) {
    std::string out = R"({"format": 1, "oldestReaderFormat": 1, "instruments": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        out += (i ? ", " : "") + std::string("{\"number\": ") + std::to_string(e.number) + ", \"folder\": \"" +
               e.folder + R"(", "name": "N", "category": "keys", "description": "d", "sizeBytes": 1,
  "source": "s", "license": "l", "licenseUrl": "https://example.org/l", "sourceUrl": "https://example.org/s",
  "recommended": false)" + (e.bundle ? ", \"bundle\": " + *e.bundle : "") + "}";
    }
    return out + "]}";
}

// Packs an instrument of `notes` recordings (pitches 40 and up) into `file`
// and gives its catalogue bundle member.
inline std::string make_bundle(const std::string& folder, const fs::path& file, int notes = 2) {
    base::testing::TemporaryFolder work;
    write_file(work / folder / "manifest.json", manifest_of(folder, notes));
    for (int i = 0; i < notes; ++i) write_file(work / folder / ("n" + std::to_string(i) + ".wav"), wav());
    fs::create_directories(file.parent_path());
    const std::string command =
        "tar --zstd -cf '" + file.string() + "' -C '" + work.path().string() + "' '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string digest = base::testing::command_output("sha256sum '" + file.string() + "'").substr(0, 64);
    return R"({"path": ")" + file.filename().string() + R"(", "bytes": )" + std::to_string(fs::file_size(file)) +
           R"(, "sha256": ")" + digest + "\"}";
}

// A listening socket on 127.0.0.1 that never answers: connections wait in
// its backlog.
struct SilentServer {
    SilentServer() {
        socket = base::UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket.get(), 8) != 0 ||
            ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port = ntohs(address.sin_port);
    }
    std::string address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    base::UniqueFd socket;
    int port = 0;
};

}  // namespace morvalet::instruments::testing
