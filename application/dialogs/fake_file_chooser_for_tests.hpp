#pragma once
// For tests: a stand-in for the desktop's file chooser portal on a bus the
// test gives (a private one), answering OpenFile and SaveFile as the test
// chose.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

namespace morvalet::dialogs::testing {

// The desktop's file chooser: records what it was asked and answers every
// request at once with `code` and `uris` on the request's path, or refuses
// the call with an error.
class FakeFileChooser {
public:
    struct Asked {
        std::string method;
        std::string title;
        std::map<std::string, sdbus::Variant> options;
    };

    FakeFileChooser(const std::string& address, std::uint32_t code, std::vector<std::string> uris,
                    bool refuses = false)
        : connection_(sdbus::createSessionBusConnectionWithAddress(address)), code_(code), uris_(std::move(uris)),
          refuses_(refuses) {
        connection_->requestName("org.freedesktop.portal.Desktop");
        object_ = sdbus::createObject(*connection_, "/org/freedesktop/portal/desktop");
        for (const char* method : {"OpenFile", "SaveFile"}) {
            object_->registerMethod("org.freedesktop.portal.FileChooser", method, "ssa{sv}", "o",
                                    [this, method](sdbus::MethodCall call) { answer(method, std::move(call)); });
        }
        object_->finishRegistration();
        connection_->enterEventLoopAsync();
    }
    ~FakeFileChooser() { connection_->leaveEventLoop(); }

    std::vector<Asked> asked() {
        std::lock_guard hold(lock_);
        return asked_;
    }

private:
    void answer(const std::string& method, sdbus::MethodCall call) {
        std::string parent, title;
        std::map<std::string, sdbus::Variant> options;
        call >> parent >> title >> options;
        {
            std::lock_guard hold(lock_);
            asked_.push_back({method, title, options});
        }
        if (refuses_) throw sdbus::Error("org.freedesktop.portal.Error.Failed", "refused");
        std::string sender = call.getSender().substr(1);
        for (char& c : sender)
            if (c == '.') c = '_';
        const std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" +
                                 options.at("handle_token").get<std::string>();
        auto reply = call.createReply();
        reply << sdbus::ObjectPath(path);
        reply.send();
        auto request = sdbus::createObject(*connection_, path);
        auto response = request->createSignal("org.freedesktop.portal.Request", "Response");
        std::map<std::string, sdbus::Variant> results;
        results["uris"] = sdbus::Variant(uris_);
        response << code_ << results;
        request->emitSignal(response);
    }

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> object_;
    std::uint32_t code_;
    std::vector<std::string> uris_;
    bool refuses_;
    std::mutex lock_;
    std::vector<Asked> asked_;
};

}  // namespace morvalet::dialogs::testing
