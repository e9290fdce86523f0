#include "application/dialogs/file_dialogs.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <sdbus-c++/sdbus-c++.h>

#include "application/system_appearance/private_bus_for_tests.hpp"

namespace morvalet::dialogs {

namespace file_dialogs_test {

using studio::FileDialogKind;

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

using system_appearance::testing::PrivateBus;

}  // namespace file_dialogs_test

TEST(FileDialogs, EnsuresTheExtensionOfTheLastNameOnly) {
    struct Case {
        const char* path;
        const char* extension;
        const char* ensured;
    };
    const Case cases[] = {
        {"/m/Demo", "morvalet", "/m/Demo.morvalet"},
        {"/m/Demo.MORVALET", "morvalet", "/m/Demo.MORVALET"},
        {"/m/mix.wav.mp3", "wav", "/m/mix.wav.mp3.wav"},
        {"/m/MIX.WAV", "wav", "/m/MIX.WAV"},
        {"/m/.wav", "wav", "/m/.wav.wav"},
        {"/m/..", "wav", "/m/...wav"},
        {"/m/", "mid", "/m/.mid"},
        {"song.mid", "mid", "song.mid"},
    };
    for (const Case& c : cases) EXPECT_EQ(ensure_extension(c.path, c.extension), c.ensured) << c.path;
}

TEST(FileDialogs, ShapesEachKindWithItsTitleFilterAndProposedName) {
    using file_dialogs_test::FileDialogKind;
    const DialogShape copy = dialog_shape({FileDialogKind::SaveCopy, "Demo"});
    EXPECT_EQ(copy.title, "Save a copy as");
    EXPECT_EQ(copy.chooses, Chooses::file_to_write);
    EXPECT_EQ(copy.proposed_file, "Demo.morvalet");
    EXPECT_EQ(copy.ensured_extension, "morvalet");
    EXPECT_EQ(dialog_shape({FileDialogKind::ExportMidi, "Song"}).proposed_file, "Song.mid");
    EXPECT_EQ(dialog_shape({FileDialogKind::ExportMix, "Song"}).proposed_file, "Song.wav");
    const DialogShape audio = dialog_shape({FileDialogKind::ImportAudioFiles, "ignored"});
    EXPECT_EQ(audio.chooses, Chooses::several_files);
    EXPECT_EQ(audio.extensions.size(), 12u);
    EXPECT_FALSE(audio.proposed_file) << "only the kinds that save propose a name";
    const DialogShape all = dialog_shape({FileDialogKind::ExportAllProjects, std::nullopt});
    EXPECT_EQ(all.title, "Export all projects to");
    EXPECT_EQ(all.chooses, Chooses::one_folder);
    EXPECT_TRUE(all.extensions.empty());
}

TEST(FileDialogs, TakesLocalPathsOutOfFileUris) {
    struct Case {
        const char* uri;
        std::optional<std::filesystem::path> path;
    };
    const Case cases[] = {
        {"file:///home/a/My%20Song.morvalet", "/home/a/My Song.morvalet"},
        {"file://localhost/tmp/x.wav", "/tmp/x.wav"},
        {"FILE:///tmp/%C3%A9.wav", "/tmp/\xc3\xa9.wav"},
        {"file://other/tmp/x.wav", std::nullopt},
        {"https://example.com/x.wav", std::nullopt},
        {"file:///tmp/a%2", std::nullopt},
        {"file:///tmp/a%zz", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(path_of_file_uri(c.uri), c.path) << c.uri;
}

TEST(FileDialogs, AsksTheChooserAndAnswersWithTheChosenPaths) {
    using file_dialogs_test::FileDialogKind;
    file_dialogs_test::PrivateBus bus;
    file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {"file:///music/Demo"});
    const auto answer =
        run_file_dialog(dialog_shape({FileDialogKind::SaveCopy, "Demo"}), "/music", bus.address());
    EXPECT_FALSE(answer.failure);
    ASSERT_EQ(answer.chosen.size(), 1u);
    EXPECT_EQ(answer.chosen[0], "/music/Demo.morvalet");

    const auto asked = chooser.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "SaveFile");
    EXPECT_EQ(asked[0].title, "Save a copy as");
    EXPECT_EQ(asked[0].options.at("current_name").get<std::string>(), "Demo.morvalet");
    const auto folder = asked[0].options.at("current_folder").get<std::vector<std::uint8_t>>();
    EXPECT_EQ(std::string(folder.begin(), folder.end()), std::string("/music\0", 7));
    using Filter = sdbus::Struct<std::string, std::vector<sdbus::Struct<std::uint32_t, std::string>>>;
    const auto filter = asked[0].options.at("current_filter").get<Filter>();
    EXPECT_EQ(std::get<0>(filter), "Morvalet project");
    ASSERT_EQ(std::get<1>(filter).size(), 1u);
    EXPECT_EQ(std::get<1>(std::get<1>(filter)[0]), "*.morvalet");
}

TEST(FileDialogs, OpensSeveralFilesInTheChoosersOrderAndStartsAtItsDefault) {
    using file_dialogs_test::FileDialogKind;
    file_dialogs_test::PrivateBus bus;
    file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {"file:///a/2.wav", "file:///a/1.flac"});
    const auto answer =
        run_file_dialog(dialog_shape({FileDialogKind::ImportAudioFiles, std::nullopt}), std::filesystem::path(),
                        bus.address());
    EXPECT_EQ(answer.chosen, (std::vector<std::filesystem::path>{"/a/2.wav", "/a/1.flac"}));
    const auto asked = chooser.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "OpenFile");
    EXPECT_TRUE(asked[0].options.at("multiple").get<bool>());
    EXPECT_EQ(asked[0].options.count("current_folder"), 0u) << "an empty start folder counts as none";
}

TEST(FileDialogs, ACancelARefusalOrNoChooserAnswerWithNothingChosen) {
    using file_dialogs_test::FileDialogKind;
    const DialogShape open = dialog_shape({FileDialogKind::OpenProjectFile, std::nullopt});
    {
        file_dialogs_test::PrivateBus bus;
        file_dialogs_test::FakeFileChooser chooser(bus.address(), 1, {"file:///ignored.morvalet"});
        EXPECT_EQ(run_file_dialog(open, std::nullopt, bus.address()), studio::FileDialogAnswer{});
    }
    {
        file_dialogs_test::PrivateBus bus;
        file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {}, true);
        EXPECT_EQ(run_file_dialog(open, std::nullopt, bus.address()), studio::FileDialogAnswer{});
        EXPECT_EQ(chooser.asked().size(), 1u);
    }
    {
        file_dialogs_test::PrivateBus bus;
        EXPECT_EQ(run_file_dialog(open, std::nullopt, bus.address()), studio::FileDialogAnswer{});
    }
    EXPECT_EQ(run_file_dialog(open, std::nullopt, "unix:path=/nonexistent/bus"), studio::FileDialogAnswer{});
}

TEST(FileDialogs, TheDialogThreadAnswersOnceOnTheJobsChannel) {
    using file_dialogs_test::FileDialogKind;
    file_dialogs_test::PrivateBus bus;
    file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {"file:///music/notes"});
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    auto processes = std::make_shared<processes::ProcessList>();
    studio::FileDialogJob job = start_file_dialog(processes, {FileDialogKind::ExportMidi, "Song"}, "/music");
    ASSERT_TRUE(job.process);
    EXPECT_EQ(job.process->label().message, "process-file-dialog");
    EXPECT_FALSE(job.process->flags().listed);
    std::optional<studio::FileDialogAnswer> answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        if (auto received = job.answer.try_receive()) answer = std::move(*received);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (kept)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kept->c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->chosen, (std::vector<std::filesystem::path>{"/music/notes.mid"}));
    while (!job.process->ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(job.process->ended());
    EXPECT_FALSE(job.process->outcome());
}

}  // namespace morvalet::dialogs
