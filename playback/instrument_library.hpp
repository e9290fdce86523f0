#pragma once
// The studio's one owner of sampled instruments: the published catalogue and
// its copy in the instruments folder, installations from the instrument
// source when the song asks for an instrument, loading installed ones for
// the playback, and what the interface shows for each. Used on the studio's
// main thread only; everything that takes time runs on background jobs that
// it collects without waiting.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "formats/instruments/catalogue.hpp"
#include "platform/ring/channel.hpp"
#include "playback/instrument_install.hpp"
#include "playback/instrument_loading.hpp"
#include "playback/instrument_records.hpp"
#include "processes/process_list.hpp"

namespace morvalet::instruments {

// The largest catalogue a fetch accepts.
inline constexpr std::uint64_t most_catalogue_bytes = std::uint64_t{4} << 20;

class Library {
public:
    static Library open(std::optional<std::filesystem::path> folder, std::optional<InstrumentSource> source,
                        std::shared_ptr<processes::ProcessList> processes);

    Library(Library&&) noexcept = default;
    Library& operator=(Library&&) noexcept = default;

    // Once per pass of the main loop: collects what the jobs did. True when
    // anything the interface shows may have changed.
    bool refresh();

    bool wants_retry() const;
    void retry();

    // The song uses `number`: keeps `observer` as the playback's sending
    // end, wants the number and loads it.
    void load_reporting(std::uint32_t number, PlaybackSender observer);
    void load(std::uint32_t number);
    void load_wanted();

    // The song no longer uses `number`. True when nothing of it is left with
    // the playback (its ended load dropped, or none there); a load still
    // running is left alone and answers false, to be asked again later.
    bool release(std::uint32_t number, const PlaybackSender& playback);

    InstrumentStatus status(std::uint32_t number) const;
    bool is_installed(std::uint32_t number) const;

    // A bundle file dropped on the studio: the instrument number it installs,
    // or the text that says why it installs nothing.
    base::Result<std::uint32_t, std::string> install(const std::filesystem::path& bundle_file);

    void start_install(std::uint32_t number, const std::string& folder, const formats::CatalogBundle& bundle,
                       const InstrumentSource& source, const std::filesystem::path& instruments_folder);

    // Whether any job of the library is still running: the catalogue fetch,
    // an installation (one being stopped too) or a load.
    bool has_pending() const;

    // The catalogue's entry of `number`, or null.
    const formats::CatalogEntry* entry(std::uint32_t number) const;
    // Why no catalogue is known: the standing message while there are no
    // entries.
    std::optional<std::string> catalogue_failure() const;
    // Whether a loading job of `number` is still to be collected.
    bool loading(std::uint32_t number) const { return loads_.contains(number); }

    const std::vector<formats::CatalogEntry>& entries() const { return entries_; }
    const std::optional<std::string>& message() const { return message_; }
    bool newer_catalogue() const { return newer_catalogue_; }
    const std::map<std::uint32_t, LoadingState>& loading_states() const { return loading_states_; }
    const std::map<std::uint32_t, std::string>& notes() const { return notes_; }
    const std::set<std::uint32_t>& wanted() const { return wanted_; }
    // The numbers whose installation failed, ascending; `status` tells how.
    std::vector<std::uint32_t> failed_installations() const {
        std::vector<std::uint32_t> numbers;
        numbers.reserve(failures_.size());
        for (const auto& [number, failure] : failures_) numbers.push_back(number);
        return numbers;
    }
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    const std::optional<InstrumentSource>& source() const { return source_; }

private:
    struct FetchJob {
        ring::Receiver<InstallOutcome> result;
        std::shared_ptr<processes::Process> process;
        std::uint64_t id = 0;
    };
    struct InstallJob {
        std::future<InstallOutcome> result;
        std::shared_ptr<processes::Process> process;
        std::uint64_t id = 0;
    };
    // An installation the person stopped: its thread may still be writing
    // the instrument's folders, so no other installation of the number
    // starts before its process has ended. A dropped file that came in the
    // meantime waits here.
    struct StoppingInstall {
        InstallJob job;
        std::optional<InstallRequest> then;
    };
    struct FailureRecord {
        InstallOutcome::Kind kind = InstallOutcome::Kind::Failed;
        std::string text;
    };

    Library() = default;

    void fetch_catalogue();
    bool collect_loads();
    bool collect_installs();
    bool collect_stopping_installs();
    bool collect_fetch();
    bool drain_progress();
    void take_catalogue(const std::string& bytes);
    void forget(std::uint32_t number);
    void look_for_installed();

    std::optional<InstrumentSource> source_;
    ring::Sender<InstrumentLoadProgress> progress_sender_;
    ring::Receiver<InstrumentLoadProgress> progress_;
    std::optional<PlaybackSender> observer_;
    std::optional<FetchJob> fetch_;
    std::vector<formats::CatalogEntry> entries_;
    std::optional<std::filesystem::path> folder_;
    std::optional<std::string> message_;
    std::shared_ptr<processes::ProcessList> processes_;
    std::map<std::uint32_t, LoadingState> loading_states_;
    std::set<std::uint32_t> wanted_;
    std::map<std::uint32_t, InstallJob> installs_;
    std::map<std::uint32_t, StoppingInstall> stopping_installs_;
    std::map<std::uint32_t, LoadJob> loads_;
    std::map<std::uint32_t, std::string> notes_;
    std::map<std::uint32_t, FailureRecord> failures_;
    // The catalogue's instruments found installed: looked for when the
    // catalogue arrives and kept up by the library's own installs and loads,
    // so that `status`, asked for every drawn frame, touches no file.
    std::set<std::uint32_t> installed_;
    bool newer_catalogue_ = false;
};

}  // namespace morvalet::instruments
