#pragma once
// This computer's replica number, kept in machine.json with a fingerprint of
// the operating system's machine id (the place), so that a home folder
// copied to another computer is noticed and gets a number of its own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "document/io_error.hpp"

namespace morvalet::document {

struct MachineRecord {
    std::uint64_t replica = 0;         // never 0
    std::optional<std::string> place;  // 64 lowercase hexadecimal digits
};

struct MachineIdentity {
    std::uint64_t replica = 0;
    std::optional<std::string> notice;
};

// The BLAKE3 hash, in hexadecimal, of the trimmed machine id of the first
// file that can be read as UTF-8; none when neither can, or when the one read
// holds only white space.
std::optional<std::string> read_machine_id_from(const std::filesystem::path& first,
                                                const std::filesystem::path& second);

// The place of this computer, from /etc/machine-id or /var/lib/dbus/machine-id.
std::optional<std::string> read_machine_id();

base::Result<MachineIdentity, IoError> load_machine_identity(const std::filesystem::path& path,
                                                             const std::optional<std::string>& place);

base::Status<IoError> write_machine_record(const std::filesystem::path& path, const MachineRecord& record);

}  // namespace morvalet::document
