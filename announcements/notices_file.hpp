#pragma once
// The notices file "notices.json": read whole with every notice kept as the
// JSON value received, and each notice read and checked on its own later, so
// that one this build cannot use is dropped without losing the others.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "announcements/json_value.hpp"
#include "announcements/announcement.hpp"

namespace morvalet::announcements {

struct NoticeFile {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::uint64_t sequence = 0;
    std::string published;
    std::vector<JsonValue> notices;
    friend bool operator==(const NoticeFile&, const NoticeFile&) = default;
};

// The record reader alone: no gate, no link check (the kept copy's reader).
platform::json::Result<NoticeFile> read_notice_file_record(platform::json::Reader& reader, std::string_view document);

// The verified text of "notices.json": head, gate, records, then every
// notice object's "link" against the site domain.
std::expected<NoticeFile, std::string> read_notices_file(std::string_view text, std::string_view site_domain);

struct ReadNotices {
    std::vector<Notice> accepted;  // file order, the first of each id
    std::size_t skipped = 0;
};
ReadNotices read_notices(const NoticeFile& file, std::string_view site_domain);

bool check_notice(const Notice& notice, std::string_view site_domain);

// The notices as a JSON array of the values received, keys in byte order.
void write_notice_values(platform::json::Writer& writer, const std::vector<JsonValue>& notices);

}  // namespace morvalet::announcements
