// Fuzz target for the pull reader: any bytes read as one value or fail,
// never crash. A value that reads is copied through the writer; skipping it
// must succeed too, and the copy must read back to the very same copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/json/reader.hpp"
#include "platform/json/writer.hpp"

namespace {

namespace json = morvalet::platform::json;

// Copies the next value through the typed readers into `out` and says whether it read whole. The
// recursion through arrays and objects goes no deeper than the reader's nesting levels, because
// `begin_array` and `begin_object` fail once the levels run out.
bool copy_value(json::Reader& reader, json::Writer& out) {
    switch (reader.peek()) {
    case json::Kind::null:
        if (!reader.skip_null()) return false;
        out.write_null();
        return true;
    case json::Kind::boolean: {
        auto value = reader.read_bool();
        if (!value) return false;
        out.write_bool(*value);
        return true;
    }
    case json::Kind::number: {
        // A failed read spends the reader, so each integer width is tried on a copy and the copy
        // kept only on success. For example, "-5" fits i64, "18446744073709551615" fails i64 and
        // fits u64, and "1.5" fails both and falls through to f64.
        json::Reader whole = reader;
        if (auto value = whole.read_i64()) {
            reader = whole;
            out.write_integer(*value);
            return true;
        }
        whole = reader;
        if (auto value = whole.read_u64()) {
            reader = whole;
            out.write_integer(*value);
            return true;
        }
        auto value = reader.read_f64();
        if (!value) return false;
        out.write_f64(*value);
        return true;
    }
    case json::Kind::string: {
        // The view lasts only until the next call on the reader, so it is written out before
        // anything more is read.
        auto value = reader.read_string_view();
        if (!value) return false;
        out.write_string(*value);
        return true;
    }
    case json::Kind::array:
        if (!reader.begin_array("a sequence")) return false;
        out.begin_array();
        for (;;) {
            auto more = reader.next_element();
            if (!more) return false;
            if (!*more) break;
            if (!copy_value(reader, out)) return false;
        }
        out.end_array();
        return true;
    case json::Kind::object:
        if (!reader.begin_object("a map")) return false;
        out.begin_object();
        for (;;) {
            auto key = reader.next_key();
            if (!key) return false;
            if (!*key) break;
            // The key view is written before `copy_value` reads on, because that read would
            // invalidate it.
            out.key(**key);
            if (!copy_value(reader, out)) return false;
        }
        out.end_object();
        return true;
    // Neither kind starts a value, so the copy fails here without asking the reader to name the
    // failure.
    case json::Kind::end_of_input:
    case json::Kind::other:
        break;
    }
    return false;
}

// The compact copy of the one value `text` holds, or none.
bool copy_document(std::string_view text, std::string& copy) {
    json::Reader reader(text);
    json::Writer out(copy);
    return copy_value(reader, out) && reader.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string copy;
    if (!copy_document(text, copy)) return 0;
    json::Reader skipping(text);
    // A text that copies must also skip. The copy, being the writer's own output, must read back
    // to exactly the same bytes.
    if (!skipping.skip_value() || !skipping.end()) std::abort();
    std::string again;
    if (!copy_document(copy, again) || again != copy) std::abort();
    return 0;
}
