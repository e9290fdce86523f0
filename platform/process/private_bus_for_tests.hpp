#pragma once
// For tests: a session bus of their own, a dbus-daemon child listening on a
// socket in a temporary folder, killed when the test ends.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "platform/process/process.hpp"
#include "platform/process/test_servers_for_tests.hpp"

namespace morvalet::system_appearance::testing {

class PrivateBus {
public:
    PrivateBus() {
        socket_ = (folder_ / "bus").native();
        auto child = process::Child::start({"/usr/bin/dbus-daemon",
                                            {"--session", "--nofork", "--nopidfile", "--print-address",
                                             "--address=unix:path=" + socket_},
                                            process::Input::null_device,
                                            true,
                                            false});
        if (!child) std::abort();
        child_ = std::move(*child);
        // The address line says the bus listens.
        output_ = child_.take_output();
        if (auto line = process::testing::readiness_line(output_.get())) address_ = std::move(*line);
    }
    ~PrivateBus() { stop(); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // "unix:path=…,guid=…" as the daemon printed it.
    const std::string& address() const { return address_; }
    const std::string& socket() const { return socket_; }

    // Ends the daemon, which closes every connection to it.
    void stop() {
        if (child_.ended()) return;
        (void)child_.kill();
        (void)child_.wait();
    }

private:
    base::testing::TemporaryFolder folder_;
    std::string socket_;
    process::Child child_;
    base::UniqueFd output_;
    std::string address_;
};

}  // namespace morvalet::system_appearance::testing
