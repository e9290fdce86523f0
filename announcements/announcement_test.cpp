/*
 * Checks announcement_state_equal against a table of state pairs and expects the same answer in
 * both argument orders. Each pair starts from one shared offer or notice and changes one thing.
 * The cases cover absence, a kind without data, two kinds carrying the same offer, and differences
 * in versions, optional fields, list order, letter case, text bytes, nested records, failure
 * reasons and folder paths.
 */
#include "announcements/announcement.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvalet::studio {
namespace announcement_test {

namespace ann = announcements;

// Fills every optional field, so removing or changing any one of them is a difference the
// comparison has to see. Two calls with the same version give equal offers.
ann::UpdateOffer offer_of(ann::Version version) {
    ann::UpdateOffer offer;
    offer.version = version;
    offer.stage = "beta";
    offer.changes = {"Faster export", "Quieter meters"};
    offer.page = "https://example.org/releases/0.6.0";
    offer.download = ann::File{ann::Platform::linux, ann::Architecture::x64, ann::Package::appimage,
                               "Morvalet.AppImage", "https://example.org/Morvalet.AppImage", 1000,
                               std::string(64, 'a')};
    return offer;
}

TEST(AnnouncementState, IsEqualOnlyForTheSameKindWithEveryFieldEqual) {
    using State = std::optional<ann::Announcement>;
    using ann::announcement::Newer;
    using ann::announcement::Notice;
    using ann::announcement::Replace;
    using ann::announcement::Replaced;
    using ann::announcement::ReplaceFailed;
    using ann::announcement::Update;
    const ann::UpdateOffer base = offer_of({0, 6, 0});
    // Copies the base offer and applies one edit, so each case differs from `base` only in the
    // field its lambda touches.
    const auto changed = [&](auto change) {
        ann::UpdateOffer offer = base;
        change(offer);
        return offer;
    };
    // The notice restricts only the operating systems, to Linux. The three variants widen that
    // list, drop the restriction record, or append a combining accent (U+0301) that changes the
    // title's bytes.
    ann::Notice notice;
    notice.id = "moving";
    notice.title = {{"en", "We moved"}};
    notice.applies_to = ann::AppliesTo{std::vector{ann::Platform::linux}, std::nullopt, std::nullopt};
    ann::Notice other_systems = notice;
    other_systems.applies_to->operating_systems = std::vector{ann::Platform::linux, ann::Platform::macos};
    ann::Notice no_restriction = notice;
    no_restriction.applies_to.reset();
    ann::Notice decomposed = notice;
    decomposed.title = {{"en", "We moved\u0301"}};

    struct Case {
        const char* name;
        State a;
        State b;
        bool equal;
    };
    // Folder paths compare by their components: the doubled "/" in "/opt//apps/" is not a
    // component of its own, so it equals "/opt/apps/". ".." is a component that is never resolved,
    // so "/opt/apps/.." differs from "/opt".
    const std::vector<Case> cases{
        {"both none", std::nullopt, std::nullopt, true},
        {"none and one", std::nullopt, State{Newer{}}, false},
        {"the kind without data", State{Newer{}}, State{Newer{}}, true},
        {"same offer, other kind", State{Update{base}}, State{Replace{base}}, false},
        {"equal offers", State{Update{base}}, State{Update{offer_of({0, 6, 0})}}, true},
        {"patch differs", State{Update{base}}, State{Update{offer_of({0, 6, 1})}}, false},
        {"major differs", State{Replaced{{1, 0, 0}}}, State{Replaced{{0, 0, 0}}}, false},
        {"stage gone", State{Update{base}}, State{Update{changed([](auto& o) { o.stage.reset(); })}}, false},
        {"change lines reordered", State{Update{base}},
         State{Update{changed([](auto& o) { std::swap(o.changes[0], o.changes[1]); })}}, false},
        {"page in another case", State{Update{base}},
         State{Update{changed([](auto& o) { o.page = "https://EXAMPLE.org/releases/0.6.0"; })}}, false},
        {"no download", State{Update{base}}, State{Update{changed([](auto& o) { o.download.reset(); })}}, false},
        {"download size", State{Update{base}},
         State{Update{changed([](auto& o) { o.download->bytes = 1001; })}}, false},
        {"same notice", State{Notice{notice}}, State{Notice{notice}}, true},
        {"title bytes differ", State{Notice{notice}}, State{Notice{decomposed}}, false},
        {"nested list longer", State{Notice{notice}}, State{Notice{other_systems}}, false},
        {"nested record absent", State{Notice{notice}}, State{Notice{no_restriction}}, false},
        {"same failure", State{ReplaceFailed{base, ann::replace_failure::NotKept{"disk full"}}},
         State{ReplaceFailed{base, ann::replace_failure::NotKept{"disk full"}}}, true},
        {"other failure", State{ReplaceFailed{base, ann::replace_failure::Space{}}},
         State{ReplaceFailed{base, ann::replace_failure::Incomplete{}}}, false},
        {"folders with the same components", State{ReplaceFailed{base, ann::replace_failure::Folder{"/opt//apps/"}}},
         State{ReplaceFailed{base, ann::replace_failure::Folder{"/opt/apps/"}}}, true},
        {"folders with other components", State{ReplaceFailed{base, ann::replace_failure::Folder{"/opt/apps/.."}}},
         State{ReplaceFailed{base, ann::replace_failure::Folder{"/opt"}}}, false},
    };
    // SCOPED_TRACE puts the case name in any failure message, and the swapped call checks that the
    // comparison is symmetric.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(announcement_state_equal(c.a, c.b), c.equal);
        EXPECT_EQ(announcement_state_equal(c.b, c.a), c.equal);
    }
}

}  // namespace announcement_test
}  // namespace morvalet::studio
