// Fuzz target for probing audio files: any file gives a rate and declared
// length or a DecodeError, never a crash. The file is a memory file, seekable
// like the files the program probes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/audio/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("probed", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = write(fd, data + done, size - done);
        if (wrote <= 0) std::abort();
        done += static_cast<std::size_t>(wrote);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) std::abort();
    auto probed = morvalet::decode::probe_audio(morvalet::base::UniqueFd(fd), std::nullopt);
    if (probed && probed->sample_rate == 0) std::abort();
    return 0;
}
