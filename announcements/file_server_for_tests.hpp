#pragma once
// For tests: testdata/file_server.py serving one folder on 127.0.0.1 as a
// child process, stopped when the object goes.
#include <filesystem>
#include <string>

#include "network/client.hpp"
#include "network/test_server_for_tests.hpp"

namespace morvalet::announcements::testing {

class FileServer {
public:
    explicit FileServer(const std::filesystem::path& folder)
        : server_("announcements/testdata/file_server.py", {folder.string()}) {}

    std::string base() const { return server_.address(""); }
    // How many files were asked for so far.
    int requests() const {
        auto answer = network::get_with_limit(*network::new_client(), base() + "/count", 100);
        return answer ? std::stoi(*answer) : -1;
    }

private:
    network::testing::TestServer server_;
};

}  // namespace morvalet::announcements::testing
