/*
 * Captures the calling thread's return addresses with the unwinder into a fixed table, then
 * resolves them. `dl_iterate_phdr` walks every loaded object, and each unresolved address that
 * falls inside one of an object's loadable segments gets that object's file name, GNU build id and
 * offset from the object's load address. An address that no object holds comes back as "unknown"
 * with its absolute value. Collecting and resolving run as two steps, so only the second one
 * allocates.
 */
#include "diagnostics/stack.hpp"

#include <elf.h>
#include <link.h>
#include <unwind.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "base/utf8.hpp"

namespace morvalet::crash {
using diagnostics::Frame;

namespace {

// The fixed array lets the unwinder callback record frames without allocating.
struct Walk {
    std::array<std::uintptr_t, max_stack_frames> addresses{};
    std::size_t count = 0;
};

// The unwinder calls this once per frame, innermost first. A zero instruction pointer or a full
// table of 64 ends the walk, so `count` never passes the array size.
_Unwind_Reason_Code collect(struct _Unwind_Context* context, void* argument) {
    auto& walk = *static_cast<Walk*>(argument);
    const std::uintptr_t ip = _Unwind_GetIP(context);
    if (ip == 0) return _URC_END_OF_STACK;
    walk.addresses[walk.count++] = ip;
    return walk.count == walk.addresses.size() ? _URC_END_OF_STACK : _URC_NO_REASON;
}

struct Resolution {
    std::span<const std::uintptr_t> addresses;
    std::vector<std::optional<Frame>> frames;
};

bool in_segment(std::uintptr_t address, const dl_phdr_info& info, const ElfW(Phdr) & segment) {
    // The unsigned subtraction wraps for an address below the segment, so one comparison checks
    // both bounds. With load address 0x1000, vaddr 0x200 and memsz 0x100, address 0x1250 gives
    // 0x50 and is held, while 0x1100 wraps to a huge value and is not held.
    return segment.p_type == PT_LOAD && address - info.dlpi_addr - segment.p_vaddr < segment.p_memsz;
}

std::optional<std::string> build_identity(const dl_phdr_info& info) {
    static constexpr char hex[] = "0123456789abcdef";
    // Note names and descriptors are padded to 4 bytes, for example 5 becomes 8 and 20 stays 20.
    const auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info.dlpi_addr + segment.p_vaddr);
        std::size_t left = segment.p_memsz;
        while (left >= sizeof(ElfW(Nhdr))) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            // A GNU note with a 4-byte name and a 20-byte id spans 12 + 4 + 20 = 36 bytes.
            const std::size_t whole = sizeof(ElfW(Nhdr)) + padded(note->n_namesz) + padded(note->n_descsz);
            // A note that claims more than the segment holds ends the scan of that segment.
            if (whole > left) break;
            const auto* name = at + sizeof(ElfW(Nhdr));
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::string_view(reinterpret_cast<const char*>(name), 4) == std::string_view("GNU\0", 4)) {
                const auto* descriptor = name + padded(note->n_namesz);
                std::string text;
                // Each byte becomes two lowercase hex digits, so a 20-byte id gives 40 characters.
                for (std::size_t b = 0; b < note->n_descsz; ++b) {
                    text += hex[descriptor[b] >> 4];
                    text += hex[descriptor[b] & 0xF];
                }
                return text;
            }
            at += whole;
            left -= whole;
        }
    }
    return std::nullopt;
}

std::string module_name(const dl_phdr_info& info) {
    std::filesystem::path path;
    // The main program is reported with an empty name, so its path is read from /proc/self/exe
    // instead. A failed read leaves the path empty, which gives "unknown".
    if (info.dlpi_name != nullptr && info.dlpi_name[0] != '\0') {
        path = info.dlpi_name;
    } else {
        std::error_code ec;
        path = std::filesystem::read_symlink("/proc/self/exe", ec);
    }
    const std::string last = path.filename().string();
    return last.empty() ? std::string("unknown") : base::lossy_utf8(last);
}

// Frames already resolved are skipped, so the first object that holds an address keeps it.
// Returning 0 lets the walk go on through every object.
int visit_object(dl_phdr_info* info, std::size_t, void* argument) {
    auto& resolution = *static_cast<Resolution*>(argument);
    // The outer optional records whether the id was read yet, and the inner one holds whether the
    // object has an id at all. Reading happens only for an object that holds some address.
    std::optional<std::optional<std::string>> identity;  // read once, when the object matters
    std::string module;
    for (std::size_t f = 0; f < resolution.addresses.size(); ++f) {
        if (resolution.frames[f]) continue;
        const std::uintptr_t address = resolution.addresses[f];
        bool held = false;
        for (int i = 0; i < info->dlpi_phnum && !held; ++i) held = in_segment(address, *info, info->dlpi_phdr[i]);
        if (!held) continue;
        if (!identity) {
            identity = build_identity(*info);
            module = module_name(*info);
        }
        resolution.frames[f] = Frame{module, *identity, address - info->dlpi_addr};
    }
    return 0;
}

}  // namespace

std::vector<Frame> resolve_frames(std::span<const std::uintptr_t> addresses) {
    Resolution resolution{addresses, std::vector<std::optional<Frame>>(addresses.size())};
    dl_iterate_phdr(visit_object, &resolution);
    std::vector<Frame> frames;
    frames.reserve(addresses.size());
    for (std::size_t f = 0; f < addresses.size(); ++f)
        frames.push_back(resolution.frames[f] ? std::move(*resolution.frames[f])
                                              : Frame{"unknown", std::nullopt, addresses[f]});
    return frames;
}

std::vector<Frame> capture_stack() {
    // The walk only fills a fixed table; resolving allocates and comes after.
    Walk walk;
    _Unwind_Backtrace(collect, &walk);
    return resolve_frames(std::span<const std::uintptr_t>(walk.addresses.data(), walk.count));
}

}  // namespace morvalet::crash
