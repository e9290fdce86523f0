/*
 * Starts the Python test server script on the loopback and hands out CloudClients pointed at it,
 * all sharing one network client and one RecordingPause. The server's control paths drive it: a
 * POST to /_script queues answers, a DELETE clears them, and a GET to /_seen returns the requests
 * it received as JSON, which seen() reads into SeenRequest values. Tests script answers before a
 * client sends its requests and read seen() afterwards. RecordingPause stores each asked duration
 * instead of waiting.
 */
#pragma once
// For tests: the stand-in service of testdata/fake_service.py on the
// loopback, a client of it, and a pause that records its waits instead of
// sleeping.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/cloud_request.hpp"
#include "network/test_server_for_tests.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "processes/process_list.hpp"

namespace morvalet::cloud::testing {

class RecordingPause final : public Pause {
public:
    // Stores the duration and returns at once. on_wait runs while `mutex_` is held, so it must not
    // call waits(), or the non-recursive mutex deadlocks.
    void wait(std::chrono::milliseconds duration, const processes::Process&) override {
        std::lock_guard lock(mutex_);
        waits_.push_back(duration);
        if (on_wait) on_wait();
    }
    // Returns a copy, so the caller can inspect it while clients keep pausing.
    std::vector<std::chrono::milliseconds> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    // Assigning it takes no lock, so set it before any client can pause.
    std::function<void()> on_wait;

private:
    mutable std::mutex mutex_;
    std::vector<std::chrono::milliseconds> waits_;
};

struct SeenRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Names are compared exactly, with case counting. With duplicate headers the first one wins,
    // and a missing header gives nullopt.
    std::optional<std::string> header(std::string_view name) const {
        for (const auto& [key, value] : headers)
            if (key == name) return value;
        return std::nullopt;
    }
};

class FakeService {
public:
    FakeService() : server_("cloud/testdata/fake_service.py", {}), network_(network::new_client()) {}

    // The base address with an empty path, used for every client.
    std::string address() const { return server_.address(""); }
    CloudClient client(std::optional<std::string> token = std::nullopt) const {
        // Every client shares `network_` and `pause`, so waits() gathers the pauses of all clients
        // made by this service.
        return CloudClient{address(), std::move(token), network_, pause, false};
    }
    // Answers given, in order, to the next requests.
    void script(const std::string& answers_json) const {
        network::Exchange exchange{server_.address("/_script"), {}, answers_json, network::no_limit,
                                   network::Method::Post};
        // ASSERT_TRUE in a void helper returns from the helper only; the calling test goes on but
        // is marked failed.
        ASSERT_TRUE(network_->send(exchange).has_value());
    }
    void clear_script() const {
        network::Exchange exchange{server_.address("/_script"), {}, {}, network::no_limit, network::Method::Delete};
        ASSERT_TRUE(network_->send(exchange).has_value());
    }
    std::vector<SeenRequest> seen() const {
        network::Exchange exchange{server_.address("/_seen"), {}, {}, network::no_limit, network::Method::Get};
        auto answer = network_->send(exchange);
        // A failed request and an unreadable body (see below) both give an empty list, which looks
        // the same as no requests at all.
        if (!answer) return {};
        namespace json = platform::json;
        json::Reader reader(answer->body);
        // Built once; each header is read as a two-string pair.
        static const json::RecordFields<SeenRequest> fields{
            "struct SeenRequest",
            {
                json::required("method", &SeenRequest::method, &json::Reader::read_string),
                json::required("path", &SeenRequest::path, &json::Reader::read_string),
                json::required("headers", &SeenRequest::headers,
                               [](json::Reader& r) {
                                   return json::read_list(r, [](json::Reader& e) {
                                       return json::read_pair(e, &json::Reader::read_string,
                                                              &json::Reader::read_string);
                                   });
                               }),
                json::required("body", &SeenRequest::body, &json::Reader::read_string),
            }};
        auto list = json::read_list(reader, [](json::Reader& r) { return fields.read(r); });
        // Any parse error drops every request, not only the bad one.
        return list ? std::move(*list) : std::vector<SeenRequest>{};
    }

    std::shared_ptr<network::NetworkClient> network() const { return network_; }
    // Public so tests can read waits or set on_wait before calling client().
    std::shared_ptr<RecordingPause> pause = std::make_shared<RecordingPause>();

private:
    network::testing::TestServer server_;
    std::shared_ptr<network::NetworkClient> network_;
};

// A process value built from two empty arguments, for calls that take one.
inline processes::Process idle_process() { return processes::Process({}, {}); }

}  // namespace morvalet::cloud::testing
