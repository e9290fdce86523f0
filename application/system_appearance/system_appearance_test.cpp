/*
 * Tests the desktop-appearance follower at three levels: the hand-written bus wire format (method
 * calls it writes, messages of either byte order it reads, malformed input it refuses, variants it
 * accepts), the pure helpers that pick a bus socket, build the authentication line and map portal
 * values, and whole runs of `follow_bus` against a private bus. For the whole runs, a fake
 * settings portal serves "ReadOne" and "Read" and emits change signals from its own event-loop
 * thread, while a `Follower` runs `follow_bus` on a second thread and the test polls the shared
 * atomic it publishes to.
 */
#include "application/system_appearance/system_appearance.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sdbus-c++/sdbus-c++.h>

#include "application/system_appearance/bus_message.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "platform/process/private_bus_for_tests.hpp"

namespace morvalet::system_appearance {

namespace system_appearance_test {

using studio::DesktopAppearance;

constexpr const char* settings_interface = "org.freedesktop.portal.Settings";

// A message as another bus implementation might write it, in either byte
// order: header fields path, interface, member and signature, and a body of
// two strings and a variant holding a number.
class WireWriter {
public:
    // Writes values in the byte order chosen here, aligning each one as the bus format asks, so
    // tests can feed the reader bytes no other part of the program produced.
    explicit WireWriter(bool big_endian) : big_(big_endian) {}
    void pad(std::size_t alignment) {
        while (bytes.size() % alignment != 0) bytes.push_back(0);
    }
    // Pads to 4, then emits the bytes most significant first when big-endian: 0x01020304 is 01 02
    // 03 04 big-endian and 04 03 02 01 little-endian.
    void u32(std::uint32_t value) {
        pad(4);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * (big_ ? 3 - i : i))));
    }
    // The length counts the text only and not the closing zero byte that follows it.
    void string(std::string_view text) {
        u32(static_cast<std::uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    // A signature has a one-byte length and no alignment, unlike a string.
    void signature(std::string_view text) {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    std::vector<std::uint8_t> bytes;

private:
    bool big_;
};

// Builds the body in its own buffer first so its length is known for the header. The body's
// alignment still holds because the message is padded to 8 before the body is appended.
std::vector<std::uint8_t> setting_changed(bool big_endian, std::string_view name_space, std::string_view key,
                                          std::uint32_t value) {
    WireWriter body(big_endian);
    body.string(name_space);
    body.string(key);
    body.signature("u");
    body.u32(value);

    WireWriter message(big_endian);
    // Fixed header: the byte-order mark, message type 4 (signal), no flags, and protocol version
    // 1.
    message.bytes = {static_cast<std::uint8_t>(big_endian ? 'B' : 'l'), 4, 0, 1};
    message.u32(static_cast<std::uint32_t>(body.bytes.size()));
    // Serial 7, then a zero placeholder at offset 12 for the header-fields length, which is
    // patched once the fields are written.
    message.u32(7);
    message.u32(0);
    // Each header field starts on an 8-byte boundary: a code byte, the signature of its value, and
    // then the value. A "g" value is itself written as a signature.
    const auto field = [&](std::uint8_t code, std::string_view type, std::string_view value) {
        message.pad(8);
        message.bytes.push_back(code);
        message.signature(type);
        if (type == "g")
            message.signature(value);
        else
            message.string(value);
    };
    field(1, "o", "/org/freedesktop/portal/desktop");
    field(2, "s", settings_interface);
    field(3, "s", "SettingChanged");
    field(8, "g", "ssv");
    // The 16 bytes are the fixed header up to and including the fields-length slot.
    const std::uint32_t fields = static_cast<std::uint32_t>(message.bytes.size() - 16);
    // The length goes through its own writer so it lands in the message's byte order before being
    // copied over the placeholder.
    WireWriter length(big_endian);
    length.u32(fields);
    std::copy(length.bytes.begin(), length.bytes.end(), message.bytes.begin() + 12);
    message.pad(8);
    message.bytes.insert(message.bytes.end(), body.bytes.begin(), body.bytes.end());
    return message.bytes;
}

// Both ends of a connected socket pair.
struct SocketPair {
    SocketPair() {
        int fds[2];
        // Aborts instead of failing the test, because a missing socket pair leaves nothing to
        // test.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) std::abort();
        ours.reset(fds[0]);
        theirs.reset(fds[1]);
    }
    base::UniqueFd ours;
    base::UniqueFd theirs;
};

// What a thread following the bus publishes, with the wakes it caused.
struct Follower {
    // Seeded as unknown so that the first value read from the portal counts as a change and causes
    // a wake.
    studio::SharedAppearance shared = std::make_shared<std::atomic<DesktopAppearance>>(DesktopAppearance::unknown);
    std::atomic<int> wakes{0};
    std::thread thread;

    // `follow_bus` returns only when its connection ends, so the thread lasts as long as the bus
    // does.
    void follow(std::string address) {
        thread = std::thread([this, address = std::move(address)] {
            follow_bus(address, shared, [this] { ++wakes; });
        });
    }
    // Waits for the value; false when the hang deadline passed first.
    bool reaches(DesktopAppearance value) const {
        const auto deadline = base::testing::hang_deadline_from_now();
        // Polls every 2 ms, because the follower publishes only through the atomic.
        while (shared->load() != value) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    ~Follower() {
        // Blocks until `follow_bus` returns, so the bus must already be gone when a Follower is
        // destroyed.
        if (thread.joinable()) thread.join();
    }
};

// The desktop portal's settings service: "ReadOne" (unless left out) and
// the older "Read", both giving the colour scheme, and its change signal.
class FakeSettingsPortal {
public:
    FakeSettingsPortal(const std::string& address, std::uint32_t value, bool with_read_one)
        : connection_(sdbus::createSessionBusConnectionWithAddress(address)), value_(value) {
        connection_->requestName("org.freedesktop.portal.Desktop");
        object_ = sdbus::createObject(*connection_, "/org/freedesktop/portal/desktop");
        if (with_read_one) {
            object_->registerMethod("ReadOne").onInterface(settings_interface).implementedAs(
                [this](const std::string& name_space, const std::string& key) {
                    // Only the colour-scheme key is known; any other key answers with the portal's
                    // not-found error.
                    if (name_space != "org.freedesktop.appearance" || key != "color-scheme")
                        throw sdbus::Error("org.freedesktop.portal.Error.NotFound", "no such setting");
                    // Read atomically because the event-loop thread answers calls while the test
                    // thread may hold the value.
                    return sdbus::Variant(value_.load());
                });
        }
        // The older call wraps the value in a second variant.
        object_->registerMethod(settings_interface, "Read", "ss", "v", [this](sdbus::MethodCall call) {
            // Counted so tests can tell whether the follower fell back to this call.
            ++reads;
            auto reply = call.createReply();
            reply.openVariant("v");
            reply.openVariant("u");
            reply << value_.load();
            reply.closeVariant();
            reply.closeVariant();
            reply.send();
        });
        object_->registerSignal("SettingChanged")
            .onInterface(settings_interface)
            .withParameters<std::string, std::string, sdbus::Variant>();
        object_->finishRegistration();
        // Calls are answered on a thread of the connection's own from here on; the destructor
        // stops that loop.
        connection_->enterEventLoopAsync();
    }
    ~FakeSettingsPortal() { connection_->leaveEventLoop(); }

    void change(std::string_view name_space, std::string_view key, std::uint32_t value) {
        object_->emitSignal("SettingChanged")
            .onInterface(settings_interface)
            .withArguments(std::string(name_space), std::string(key), sdbus::Variant(value));
    }
    // Sends the change until the follower shows it: the follower's
    // subscription may still be on its way when it has read the first value.
    bool change_until(Follower& follower, std::uint32_t value, DesktopAppearance shown) {
        // Each round emits the signal and waits up to 50 ms for the follower. A signal sent before
        // the match rule is in place is lost, so the signal is repeated until the hang deadline.
        for (const auto give_up = base::testing::hang_deadline_from_now(); std::chrono::steady_clock::now() < give_up;) {
            change("org.freedesktop.appearance", "color-scheme", value);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            while (std::chrono::steady_clock::now() < deadline) {
                if (follower.shared->load() == shown) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return false;
    }

    // Atomic because it is raised on the event-loop thread and read on the test thread.
    std::atomic<int> reads{0};

private:
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> object_;
    // Atomic because the event-loop thread reads it while answering calls.
    std::atomic<std::uint32_t> value_;
};

}  // namespace system_appearance_test

TEST(SystemAppearanceWire, WritesTheFixedMethodCalls) {
    const std::vector<std::uint8_t> hello = write_method_call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", "", {}, 1);
    // Whole-message and body sizes are fixed for these fixed arguments, so a change in the
    // encoding shows up here.
    EXPECT_EQ(hello.size(), 128u);
    EXPECT_EQ(two_strings_body("org.freedesktop.appearance", "color-scheme").size(), 49u);
    EXPECT_EQ(change_match_rule(),
              "type='signal',interface='org.freedesktop.portal.Settings',member='SettingChanged',"
              "arg0='org.freedesktop.appearance',arg1='color-scheme'");
    EXPECT_EQ(change_match_rule().size(), 135u);

    // What is written reads back with the same fields.
    const auto body = two_strings_body("org.freedesktop.appearance", "color-scheme");
    const auto call = write_method_call("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                        "org.freedesktop.portal.Settings", "ReadOne", "ss", body, 2);
    // The header is padded to 8 before the body, so only the body can leave the total off an
    // 8-byte boundary.
    EXPECT_EQ(call.size() % 8, body.size() % 8);
    system_appearance_test::SocketPair pair;
    ASSERT_TRUE(send_method_call(pair.theirs.get(), call));
    // The reader takes the other end of the pair, so what is checked is what crossed the socket.
    BusReader reader(pair.ours.get());
    auto message = reader.read_message();
    ASSERT_TRUE(message) << describe(message.error());
    EXPECT_EQ(message->type, MessageType::method_call);
    EXPECT_EQ(message->interface, "org.freedesktop.portal.Settings");
    EXPECT_EQ(message->member, "ReadOne");
    EXPECT_EQ(message->signature, "ss");
    EXPECT_EQ(message->body, body);
}

TEST(SystemAppearanceWire, ReadsMessagesOfEitherByteOrder) {
    using system_appearance_test::setting_changed;
    for (const bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian);
        system_appearance_test::SocketPair pair;
        // Two messages back to back, read through the one buffer.
        auto bytes = setting_changed(big_endian, "org.freedesktop.appearance", "color-scheme", 1);
        const auto second = setting_changed(big_endian, "org.freedesktop.appearance", "color-scheme", 2);
        // Both messages go in one write, so the reader must keep the bytes past the first message
        // for its next call.
        bytes.insert(bytes.end(), second.begin(), second.end());
        ASSERT_TRUE(send_all(pair.theirs.get(), bytes));
        BusReader reader(pair.ours.get());
        for (const std::uint32_t expected : {1u, 2u}) {
            auto message = reader.read_message();
            ASSERT_TRUE(message) << describe(message.error());
            EXPECT_EQ(message->big_endian, big_endian);
            EXPECT_EQ(message->type, MessageType::signal);
            EXPECT_EQ(message->interface, "org.freedesktop.portal.Settings");
            EXPECT_EQ(message->member, "SettingChanged");
            EXPECT_EQ(message->signature, "ssv");
            // The body is read from offset 0 in the byte order the header declared.
            WireReader body{message->body, big_endian, 0};
            EXPECT_EQ(read_string(body), "org.freedesktop.appearance");
            EXPECT_EQ(read_string(body), "color-scheme");
            EXPECT_EQ(read_variant_u32(body), expected);
        }
    }
}

TEST(SystemAppearanceWire, RefusesWhatIsNoMessage) {
    using system_appearance_test::setting_changed;
    struct Case {
        std::vector<std::uint8_t> bytes;
        BusError error;
    };
    std::vector<std::uint8_t> huge = setting_changed(false, "a", "b", 1);
    huge[4] = 0xf8;  // a body of about 128 MiB and more
    huge[5] = 0xff;
    huge[6] = 0xff;
    huge[7] = 0x07;
    std::vector<std::uint8_t> wrong_order = setting_changed(false, "a", "b", 1);
    wrong_order[0] = 'x';
    std::vector<std::uint8_t> bad_field = setting_changed(false, "a", "b", 1);
    // Offset 16 is the first field's code (right after the 16-byte fixed header), 17 its signature
    // length, and 18 the signature character, here replaced by a type the field cannot have.
    bad_field[18] = 'i';  // the first field's signature
    std::vector<std::uint8_t> short_message = setting_changed(false, "a", "b", 1);
    // Dropping the last 3 bytes and closing the writing end means the stream ends mid-message,
    // which reports `closed` rather than a malformed message.
    short_message.resize(short_message.size() - 3);
    const Case cases[] = {
        {huge, BusError::not_message},
        {wrong_order, BusError::not_message},
        {bad_field, BusError::unreadable},
        {short_message, BusError::closed},
    };
    for (const Case& c : cases) {
        system_appearance_test::SocketPair pair;
        ASSERT_TRUE(send_all(pair.theirs.get(), c.bytes));
        // Closing our copy of the writing end lets the reader see end-of-stream instead of waiting
        // for more bytes.
        pair.theirs.reset();
        BusReader reader(pair.ours.get());
        auto message = reader.read_message();
        ASSERT_FALSE(message);
        EXPECT_EQ(message.error(), c.error) << describe(c.error);
    }
}

TEST(SystemAppearanceWire, ReadsVariantsHoldingANumberOnly) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::optional<std::uint32_t> value;
    };
    // Cases, in order: a plain number; a number inside a second variant; a string; a two-type
    // signature; a number cut short; a nested variant with nothing inside. Only the first two
    // yield a value.
    const Case cases[] = {
        {{1, 'u', 0, 0, 5, 0, 0, 0}, 5},
        {{1, 'v', 0, 1, 'u', 0, 0, 0, 9, 0, 0, 0}, 9},
        {{1, 's', 0, 0, 1, 0, 0, 0, 'a', 0}, std::nullopt},
        {{2, 'u', 'u', 0, 5, 0, 0, 0}, std::nullopt},
        {{1, 'u', 0, 0, 5, 0}, std::nullopt},
        {{1, 'v', 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        WireReader reader{c.bytes, false, 0};
        EXPECT_EQ(read_variant_u32(reader), c.value);
    }
    std::vector<std::uint8_t> deep;
    // One hundred nested variants with no number at the bottom must be refused without a result.
    for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {1, 'v', 0});
    WireReader reader{deep, false, 0};
    EXPECT_FALSE(read_variant_u32(reader));
}

TEST(SystemAppearance, FindsTheFirstUnixAddressWithASocket) {
    struct Case {
        std::string_view address;
        std::optional<BusSocket> socket;
    };
    // Cases: the first unix address without `path` or `abstract` is passed over for the next; a
    // tcp-only list gives none; `abstract` sets the flag; "%20" is kept as written, not unescaped;
    // a `tmpdir` key is not a socket.
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", BusSocket{"/run/user/1000/bus", false}},
        {"unix:guid=0123;unix:path=/tmp/b,guid=9", BusSocket{"/tmp/b", false}},
        {"tcp:host=127.0.0.1,port=4000", std::nullopt},
        {"tcp:host=x;unix:abstract=/tmp/dbus-X,guid=1", BusSocket{"/tmp/dbus-X", true}},
        {"unix:path=/a%20b", BusSocket{"/a%20b", false}},
        {"unix:tmpdir=/tmp", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = find_bus_socket(c.address);
        ASSERT_EQ(found.has_value(), c.socket.has_value()) << c.address;
        if (found) {
            EXPECT_EQ(found->name, c.socket->name);
            EXPECT_EQ(found->abstract, c.socket->abstract);
        }
    }
    // 1000 is the characters '1','0','0','0', which in hexadecimal are 31 30 30 30. The 25 bytes
    // are the zero byte, the 14 of "AUTH EXTERNAL ", these 8 digits, and "\r\n".
    EXPECT_EQ(external_auth_line(1000), std::string("\0AUTH EXTERNAL 31303030\r\n", 25));
}

TEST(SystemAppearance, MapsThePortalValueAndWakesOnlyOnAChange) {
    using studio::DesktopAppearance;
    auto shared = std::make_shared<std::atomic<DesktopAppearance>>(DesktopAppearance::unknown);
    int wakes = 0;
    const auto wake = [&] { ++wakes; };
    struct Step {
        std::uint32_t value;
        DesktopAppearance shown;
        int wakes;
    };
    // Stored values go light, light, dark, dark, dark, light. A wake happens only when that stored
    // value changes, which is why value 2 after 0 adds none and 3 neither changes the value nor
    // wakes.
    const Step steps[] = {
        {0, DesktopAppearance::light, 1},  // no preference shows light
        {2, DesktopAppearance::light, 1},
        {1, DesktopAppearance::dark, 2},
        {1, DesktopAppearance::dark, 2},
        {3, DesktopAppearance::dark, 2},  // an unknown value is ignored
        {2, DesktopAppearance::light, 3},
    };
    for (const Step& step : steps) {
        apply_portal_value(shared, step.value, wake);
        EXPECT_EQ(shared->load(), step.shown) << step.value;
        EXPECT_EQ(wakes, step.wakes) << step.value;
    }
}

TEST(SystemAppearance, ReadsTheColourSchemeAndFollowsItsChanges) {
    using system_appearance_test::DesktopAppearance;
    // Declared first, so that on any early return the bus ends before the
    // follower's thread is waited for.
    system_appearance_test::Follower follower;
    testing::PrivateBus bus;
    // Held in an optional so the portal can be destroyed before the bus is stopped, while the test
    // keeps using the reference below.
    std::optional<system_appearance_test::FakeSettingsPortal> kept_portal(std::in_place, bus.address(), 1, true);
    system_appearance_test::FakeSettingsPortal& portal = *kept_portal;
    // The first address carries no socket; the second is the bus.
    follower.follow("unix:guid=00000000000000000000000000000000;" + bus.address());
    // The portal starts at 1, so the first read must give dark with exactly one wake. "ReadOne" is
    // present, so "Read" is never asked.
    ASSERT_TRUE(follower.reaches(DesktopAppearance::dark));
    EXPECT_EQ(follower.wakes.load(), 1);
    EXPECT_EQ(portal.reads.load(), 0) << "the older call is only the fallback";

    ASSERT_TRUE(portal.change_until(follower, 2, DesktopAppearance::light));
    const int after_light = follower.wakes.load();
    EXPECT_EQ(after_light, 2);
    // Another key, another namespace, and the same value again change
    // nothing; the next real change is still followed.
    portal.change("org.freedesktop.appearance", "accent-color", 1);
    portal.change("org.gnome.desktop.interface", "color-scheme", 1);
    portal.change("org.freedesktop.appearance", "color-scheme", 2);
    portal.change("org.freedesktop.appearance", "color-scheme", 1);
    ASSERT_TRUE(follower.reaches(DesktopAppearance::dark));
    EXPECT_EQ(follower.wakes.load(), after_light + 1);

    // The connection ends with the bus; the thread ends with it and the
    // value stays.
    kept_portal.reset();
    bus.stop();
    follower.thread.join();
    EXPECT_EQ(follower.shared->load(), DesktopAppearance::dark);
}

TEST(SystemAppearance, AsksTheOlderCallWhenThePortalHasNoReadOne) {
    using system_appearance_test::DesktopAppearance;
    system_appearance_test::Follower follower;
    testing::PrivateBus bus;
    {
        // Value 0 with no "ReadOne": the failing call must lead to exactly one "Read", and 0 maps
        // to light.
        system_appearance_test::FakeSettingsPortal portal(bus.address(), 0, false);
        follower.follow(bus.address());
        ASSERT_TRUE(follower.reaches(DesktopAppearance::light));
        EXPECT_EQ(portal.reads.load(), 1);
    }
    bus.stop();
}

TEST(SystemAppearance, WithoutAUsableBusTheValueStaysAsSeeded) {
    using system_appearance_test::DesktopAppearance;
    system_appearance_test::Follower follower;
    testing::PrivateBus bus;
    const std::string missing = "unix:path=" + bus.socket() + "-missing";
    // A tcp-only list, an empty address and a socket path that does not exist all give
    // `follow_bus` nothing to connect to, so it returns without touching the seeded dark value.
    for (const std::string& address : {std::string("tcp:host=127.0.0.1,port=1"), std::string(), missing}) {
        auto shared = std::make_shared<std::atomic<DesktopAppearance>>(DesktopAppearance::dark);
        int wakes = 0;
        follow_bus(address, shared, [&] { ++wakes; });
        EXPECT_EQ(shared->load(), DesktopAppearance::dark) << address;
        EXPECT_EQ(wakes, 0);
    }
    // A bus without the portal: both calls fail and nothing changes until
    // the connection ends.
    follower.shared->store(DesktopAppearance::dark);
    follower.follow(bus.address());
    // Gives the follower time to connect and see both calls fail before the bus goes away.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    bus.stop();
    follower.thread.join();
    EXPECT_EQ(follower.shared->load(), DesktopAppearance::dark);
    EXPECT_EQ(follower.wakes.load(), 0);
}

}  // namespace morvalet::system_appearance
