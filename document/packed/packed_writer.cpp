#include "document/packed/packed_writer.hpp"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <thread>
#include <vector>

#include "base/system_error_text.hpp"
#include "base/thread_name.hpp"
#include "document/packed/packed_header.hpp"
#include "document/packed/packed_pipe.hpp"
#include "document/project/project_file.hpp"
#include "document/whole_file.hpp"
#include "formats/archive/member_path.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "formats/archive/tar_writer.hpp"
#include "storage/store_error.hpp"

namespace morvalet::document {
namespace {

using base::system_error_text;

constexpr std::string_view packing_failed = "the project could not be packed: ";

// The pipe's size asked for; the default size works too.
constexpr std::size_t pipe_size = 1 << 20;

// What the compressor thread ends with.
struct CompressorOutcome {
    bool ended_normally = false;
    std::optional<std::string> failure;
};

// Reads the pipe to its end and writes one zstd frame of it into `out`. After
// a failure it goes on reading the pipe to its end, so that the writer never
// waits on a full pipe; the reading end is closed whatever happens, so that a
// writer still writing gets EPIPE rather than a hang.
void compress_pipe(int read_end, BufferedFileWriter& out, CompressorOutcome& outcome) {
    struct CloseOnExit {
        int fd;
        ~CloseOnExit() { ::close(fd); }
    } close_on_exit{read_end};
    base::name_this_thread("pack compressor");

    try {
        std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(),
                                                                     ZSTD_freeCCtx);
        if (!context) {
            outcome.failure = "the compressor could not be made";
            drain(read_end);
            outcome.ended_normally = true;
            return;
        }
        ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, 1);
        ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
        // This thread compresses itself: the reading of the stored files
        // already runs beside it, and a worker of zstd's own would only add
        // a copy of every byte into its jobs and a hand-over per job.

        // Whole pipe-fulls in, so that the pipe is emptied in few reads, and
        // as much out, so that the file gets large writes.
        std::vector<std::byte> input(pipe_size);
        std::vector<std::byte> output(std::max(ZSTD_CStreamOutSize(), pipe_size));
        bool at_end = false;
        while (!at_end) {
            ssize_t got = ::read(read_end, input.data(), input.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                outcome.failure = system_error_text(errno);
                outcome.ended_normally = true;
                return;
            }
            at_end = got == 0;
            ZSTD_inBuffer in{input.data(), static_cast<std::size_t>(got), 0};
            auto mode = at_end ? ZSTD_e_end : ZSTD_e_continue;
            for (;;) {
                ZSTD_outBuffer out_buffer{output.data(), output.size(), 0};
                std::size_t left = ZSTD_compressStream2(context.get(), &out_buffer, &in, mode);
                if (ZSTD_isError(left)) {
                    outcome.failure =
                        std::string("the compressor failed: ") + ZSTD_getErrorName(left);
                    break;
                }
                if (auto written = out.write(std::span(output.data(), out_buffer.pos)); !written) {
                    outcome.failure = describe_io_error(written.error());
                    break;
                }
                bool done = at_end ? left == 0 : in.pos == in.size;
                if (done) break;
            }
            if (outcome.failure) {
                if (!at_end) drain(read_end);
                break;
            }
        }
    } catch (...) {
        // Only allocation can throw here; the pipe is closed on the way out
        // and the writer sees EPIPE.
        return;
    }
    outcome.ended_normally = true;
}

// Writes the archive into the pipe: one entry per stored file, then the end
// marker. Gives the first failure's text.
std::optional<std::string> write_archive(int write_end, std::span<const units::ContentHash> files,
                                         const OpenStoredFile& open_file) {
    std::optional<std::string> failure;
    std::vector<std::byte> buffer(1 << 18);
    for (const auto& hash : files) {
        auto hex = units::content_hash_to_hex(hash);
        auto source = open_file(hash);
        if (!source) {
            failure = hex + ": " + source.error();
            break;
        }
        auto name = "objects/" + hex;
        if (!archive::is_safe_member_path(name)) {
            failure = name + " is not a safe path";
            break;
        }
        auto header = archive::ustar_file_header(name, source->length);
        if (!header) {
            failure = header.error();
            break;
        }
        if (auto written = write_all(write_end, std::as_bytes(std::span(*header))); !written) {
            failure = describe_io_error(written.error());
            break;
        }

        // Count what the reader hands out; the chunk list's length is only a
        // claim until the bytes have been read.
        std::uint64_t count = 0;
        for (;;) {
            // Bytes the reader holds anyway go into the pipe from where
            // they lie.
            std::span<const std::byte> piece;
            if (auto in_place = source->reader->read_in_place()) {
                if (!*in_place) {
                    failure = in_place->error().text;
                    break;
                }
                piece = **in_place;
            } else {
                auto got = source->reader->read(buffer);
                if (!got) {
                    failure = got.error().text;
                    break;
                }
                piece = std::span(buffer.data(), *got);
            }
            if (piece.empty()) break;
            count += piece.size();
            if (count > source->length) break;
            if (auto written = write_all(write_end, piece); !written) {
                failure = describe_io_error(written.error());
                break;
            }
        }
        if (failure) break;
        bool longer = count > source->length;
        if (!longer) {
            // One more read must give nothing; a failure there counts as the end.
            auto more = source->reader->read(std::span(buffer.data(), 1));
            longer = more && *more != 0;
        }
        if (longer || count != source->length) {
            failure = fmt::format("{} is not the {} bytes it was said to be", name, source->length);
            break;
        }
        static const std::byte zeros[archive::tar_block_size] = {};
        if (auto written = write_all(write_end, std::span(zeros, archive::tar_padding(count)));
            !written) {
            failure = describe_io_error(written.error());
            break;
        }
    }
    // The end marker goes in also after a failure, so that the compressor
    // reaches the end of its input in a well-formed way.
    static const std::byte end_marker[archive::tar_end_marker_size] = {};
    auto ended = write_all(write_end, end_marker);
    if (!failure && !ended) failure = describe_io_error(ended.error());
    return failure;
}

}  // namespace

BufferedFileWriter::BufferedFileWriter(int fd, std::function<void()> each_step)
    : fd_(fd), each_step_(std::move(each_step)) {
    buffer_.reserve(capacity);
}

base::Status<IoError> BufferedFileWriter::write(std::span<const std::byte> bytes) {
    if (buffer_.size() + bytes.size() > capacity) {
        MORVALET_CHECK(flush());
        if (bytes.size() >= capacity) return write_through(bytes);
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return {};
}

base::Status<IoError> BufferedFileWriter::flush() {
    auto written = write_through(buffer_);
    buffer_.clear();
    return written;
}

base::Status<IoError> BufferedFileWriter::write_through(std::span<const std::byte> bytes) {
    if (auto written = write_all(fd_, bytes); !written) {
        if (!failure_) failure_ = written.error();
        return written;
    }
    since_step_ += bytes.size();
    if (each_step_ && since_step_ >= step) {
        since_step_ = 0;
        each_step_();
    }
    return {};
}

base::Status<std::string> write_packed_contents(BufferedFileWriter& out, const units::ContentHash& head,
                                                const ListStoredFiles& list_files,
                                                const OpenStoredFile& open_file) {
    auto files = list_files();
    if (!files) return base::fail("the history could not be read: " + files.error());

    auto header = write_packed_header(head);
    if (!header) return base::fail(header.error());
    if (auto written = out.write(std::as_bytes(std::span(*header))); !written)
        return base::fail(describe_io_error(written.error()));

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return base::fail(std::string(packing_failed) + system_error_text(errno));
    // A larger pipe lets compression and reading overlap in bigger steps; the
    // default size works too.
    ::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(pipe_size));

    CompressorOutcome outcome;
    std::optional<std::thread> compressor;
    try {
        compressor.emplace(compress_pipe, ends[0], std::ref(out), std::ref(outcome));
    } catch (const std::exception&) {
        ::close(ends[0]);
        ::close(ends[1]);
        return base::fail(std::string(packing_failed) + "the compressor could not be started");
    }

    std::optional<std::string> archive_failure;
    {
        SigpipeShield shield;
        // Nothing may leave this block before the pipe is closed and the
        // compressor joined, not even a failed allocation.
        try {
            archive_failure = write_archive(ends[1], *files, open_file);
        } catch (const std::exception& error) {
            archive_failure = error.what();
        }
        ::close(ends[1]);
    }
    compressor->join();

    if (!outcome.ended_normally) return base::fail(std::string(packing_failed) + "the compressor stopped");
    if (archive_failure) return base::fail(std::string(packing_failed) + *archive_failure);
    if (outcome.failure) return base::fail(std::string(packing_failed) + *outcome.failure);
    return {};
}

base::Status<std::string> write_packed_file(const std::filesystem::path& target,
                                            const units::ContentHash& head,
                                            const ListStoredFiles& list_files,
                                            const OpenStoredFile& open_file) {
    if (classify_location(target)) return base::fail(std::string(project_in_the_way_text));
    auto created = files::PartialFile::create_owned(target, {.create_folders = true});
    // The failures of the file itself name it; packing's own name what they
    // are about.
    const auto file_failure = [&](const IoError& error) {
        return base::fail(store::path_text(target) + ": " + describe_io_error(error));
    };
    if (!created) return file_failure(io_error_from_file_error(created.error()));
    files::PartialFile file = std::move(*created);

    // The commit syncs the file; its writing to the disk starts on the way.
    BufferedFileWriter out(file.fd(), [&file] { file.start_writeback(); });
    if (auto packed = write_packed_contents(out, head, list_files, open_file); !packed) {
        file.abandon();
        if (out.failure()) return file_failure(*out.failure());
        return packed;
    }
    if (auto flushed = out.flush(); !flushed) {
        file.abandon();
        return file_failure(flushed.error());
    }
    if (auto committed = file.commit(); !committed) return file_failure(io_error_from_file_error(committed.error()));
    return {};
}

}  // namespace morvalet::document
