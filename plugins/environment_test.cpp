// Set-up shared by every case of the test program: a journal and crash
// folder for the whole run, and SIGPIPE ignored as the programs ignore it,
// so a write to a dead host fails with EPIPE instead of ending the tests.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "base/temporary_folder_for_tests.hpp"
#include "diagnostics/crash_hook.hpp"
#include "diagnostics/journal.hpp"
#include "plugins/testing_for_tests.hpp"

namespace morvalet::plugins_testing {
namespace {

base::testing::TemporaryFolder* folder = nullptr;

class PluginsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::signal(SIGPIPE, SIG_IGN);
        folder = new base::testing::TemporaryFolder;
        if (!journal::open(folder->path(), 1 << 24, 2)) std::abort();
        marker_ = crash::install(folder->path(), {"0.5.1", "test", "x86_64-unknown-linux-gnu", "deb", "check"});
    }
    void TearDown() override {
        if (marker_) crash::remove_running_marker(*marker_);
        marker_.reset();
        delete folder;
        folder = nullptr;
    }

private:
    std::optional<diagnostics::RunMarker> marker_;
};

[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new PluginsEnvironment);

}  // namespace

const std::filesystem::path& journal_folder() { return folder->path(); }

}  // namespace morvalet::plugins_testing
