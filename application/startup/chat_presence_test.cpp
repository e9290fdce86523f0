/*
 * Runs the presence services against a chat client double listening on the first candidate socket
 * folder. It sends one full sending and then a clear, and checks the JSON frames written. Leaving
 * the inner scope destroys the client, and the test checks the close frame that follows.
 */
#include "application/startup/chat_presence.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "application/startup/studio_services_assembly.hpp"
#include "application/window/presence_activity.hpp"
#include "presence/chat_server_for_tests.hpp"

namespace chat_presence_test {

using morvalet::presence::testing::NotingChatClient;

}  // namespace chat_presence_test

TEST(ChatPresence, TheAssembledStudioShowsItsProjectInTheChatClient) {
    using namespace chat_presence_test;
    // The test program's own runtime folder is the first place sought.
    const char* runtime = ::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    // The socket the double listens on must be the first candidate the services produce, or
    // start() would not reach it.
    const std::filesystem::path socket = std::filesystem::path(runtime) / "discord-ipc-0";
    morvalet::application::ChatPresenceServices services;
    const auto candidates = services.candidate_socket_folders(services.runtime_folders());
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), socket);

    NotingChatClient chat(socket);
    {
        auto client = services.start();
        ASSERT_TRUE(client);
        morvalet::window::PresenceSending sending;
        // The half second is dropped: the expected request carries only "start":1700000000.
        sending.start = morvalet::window::WallInstant{1'700'000'000, 500'000'000};
        // The tab in the name comes out as a plain space in the state text "Night Drive".
        sending.name = "Night\tDrive";
        // The tempo is shown rounded, so 119.96 appears as "120 bpm".
        sending.tempo = 119.96;
        sending.key_text = "A minor";
        morvalet::application::send_presence(**client, sending);
        const auto frames = chat.frames(2);
        ASSERT_EQ(frames.size(), 2u);
        const std::string& request = frames[1].body;
        EXPECT_NE(request.find(R"("assets":{"large_image":"mark","large_text":"Morvalet"})"), std::string::npos)
            << request;
        EXPECT_NE(request.find(R"("details":"Making music","state":"Night Drive · 120 bpm · A minor",)"
                               R"("timestamps":{"start":1700000000})"),
                  std::string::npos)
            << request;
        EXPECT_NE(request.find(R"("url":"https://morvalet.org")"), std::string::npos) << request;
        // The clear is expected as frame 2, with its activity set to null.
        morvalet::application::send_presence(**client, morvalet::window::PresenceSending{.clear = true});
        EXPECT_EQ(chat.frames(4).size(), 4u) << "a clear, then the close frame";
    }
    // The client has been destroyed by this point, so frame 3 must be the close frame with opcode
    // 2.
    const auto frames = chat.frames(4);
    EXPECT_EQ(frames[2].body.find(R"({"args":{"activity":null,)"), 0u);
    EXPECT_EQ(frames[3].opcode, 2u);
}
