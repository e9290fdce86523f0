/*
 * Turns the messages between the running side and a plug-in host into single JSON lines and back:
 * requests, replies and scan outcomes. Each message holds a variant. An alternative with no fields
 * is written as its bare tag string; one with fields is written as {"tag":{fields}}. Reading goes
 * read_message, read_variant_tag, read_by_index, read_alternative, read_fields<T>, with one static
 * RecordFields table per type; writing goes write_message and the write_fields overloads. A tag
 * array's order must match its variant's alternatives, since both directions index one by the
 * other. Hex-digit state lines take a shortcut that builds or parses the same text directly.
 * Replies go to a process-wide stream that keep_standard_output_for_replies moves off descriptor
 * 1.
 */
#include "plugins/protocol/protocol.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/json/record.hpp"
#include "plugins/protocol/protocol_json.hpp"

namespace morvalet::protocol {
namespace {

namespace json = platform::json;
using json::Reader;

// Indexed by the PluginFormat value, both by read_format (name to index) and by format_name (value
// to name).
constexpr std::array<std::string_view, 2> format_names = {"clap", "vst3"};
// The position of each tag is the index of its alternative in Request::value: write_message picks
// tags[value.index()], and read_by_index reads alternative tag.index.
constexpr std::array<std::string_view, 7> request_tags = {"load",        "save-state", "load-state", "show-window",
                                                          "hide-window", "knob-texts", "quit"};
// In the order of Reply::value's alternatives, for the same reason as request_tags.
constexpr std::array<std::string_view, 9> reply_tags = {"loaded", "state",   "done",    "knob-texts",   "failed",
                                                        "moved",  "gesture", "changed", "window-closed"};
// Index 0 reads a descriptor list and any other index reads a failure reason, as
// read_scan_outcome_value tells them apart.
constexpr std::array<std::string_view, 2> scan_tags = {"plugins", "failed"};

// Messages are written in the compact form, floats without a "+" in their
// exponent (1e-7).
json::Writer message_writer(std::string& out) {
    return json::Writer(out, json::Style::compact, json::FloatLayout::bare_exponent);
}

// Field readers by the protocol's value types.
json::Result<std::uint32_t> read_u32(Reader& reader) { return reader.read_u32(); }
json::Result<std::uint64_t> read_u64(Reader& reader) { return reader.read_u64(); }
json::Result<double> read_f64(Reader& reader) { return reader.read_f64(); }
json::Result<bool> read_bool(Reader& reader) { return reader.read_bool(); }
json::Result<std::string> read_text(Reader& reader) { return reader.read_string(); }
// read_named_value gives the name's index in format_names, which is cast to the enum; an unknown
// name fails through MORVALET_TRY.
json::Result<PluginFormat> read_format(Reader& reader) {
    const std::size_t index = MORVALET_TRY(json::read_named_value(reader, format_names));
    return static_cast<PluginFormat>(index);
}
json::Result<std::vector<double>> read_f64_list(Reader& reader) { return json::read_list(reader, read_f64); }
// null gives an empty optional and a string gives its text; any other value fails.
json::Result<std::optional<std::string>> read_text_or_null(Reader& reader) {
    if (MORVALET_TRY(reader.skip_null())) return std::optional<std::string>{};
    return std::optional<std::string>{MORVALET_TRY(reader.read_string())};
}

json::Result<PluginParameter> read_parameter(Reader& reader) {
    // Built once on first use. steps is the only optional field and defaults to 0; write_parameter
    // always writes it.
    static const json::RecordFields<PluginParameter> fields{
        "struct PluginParameter",
        {
            json::required("id", &PluginParameter::id, read_u32),
            json::required("name", &PluginParameter::name, read_text),
            json::required("module", &PluginParameter::module, read_text),
            json::required("minimum", &PluginParameter::minimum, read_f64),
            json::required("maximum", &PluginParameter::maximum, read_f64),
            json::required("default", &PluginParameter::default_value, read_f64),
            json::required("stepped", &PluginParameter::stepped, read_bool),
            json::required("automatable", &PluginParameter::automatable, read_bool),
            json::required("hidden", &PluginParameter::hidden, read_bool),
            json::with_default("steps", &PluginParameter::steps, read_u32, std::uint32_t{0}),
        }};
    return fields.read(reader);
}

// Declared only: each alternative that has fields gets its specialization below, and one without a
// specialization has no definition to link against.
template <class T>
json::Result<T> read_fields(Reader& reader);

// Reads into a record made here: the nested message types count as not
// default-constructible inside their enclosing class, which the record
// framework's own read asks for.
template <class T>
json::Result<T> read_with(const json::RecordFields<T>& fields, Reader& reader) {
    // read_into fills the fields one by one into a value-initialized record; a failure ends the
    // read with its error.
    T record{};
    MORVALET_CHECK(fields.read_into(reader, record));
    return record;
}

template <>
json::Result<Request::Load> read_fields(Reader& reader) {
    static const json::RecordFields<Request::Load> fields{
        "struct variant Request::Load",
        {
            json::required("format", &Request::Load::format, read_format),
            json::required("path", &Request::Load::path, read_text),
            json::required("id", &Request::Load::id, read_text),
            json::required("rate", &Request::Load::rate, read_f64),
            json::required("block", &Request::Load::block, read_u32),
            json::required("region", &Request::Load::region, read_text),
        }};
    return read_with(fields, reader);
}

template <>
json::Result<Request::LoadState> read_fields(Reader& reader) {
    static const json::RecordFields<Request::LoadState> fields{
        "struct variant Request::LoadState", {json::required("state", &Request::LoadState::state, read_text)}};
    return read_with(fields, reader);
}

template <>
json::Result<Request::ShowWindow> read_fields(Reader& reader) {
    static const json::RecordFields<Request::ShowWindow> fields{
        "struct variant Request::ShowWindow",
        {
            json::required("title", &Request::ShowWindow::title, read_text),
            json::required("scale", &Request::ShowWindow::scale, read_f64),
            json::nullable("above", &Request::ShowWindow::above, read_u64),
        }};
    return read_with(fields, reader);
}

template <>
json::Result<Request::KnobTexts> read_fields(Reader& reader) {
    static const json::RecordFields<Request::KnobTexts> fields{
        "struct variant Request::KnobTexts",
        {
            json::required("parameter", &Request::KnobTexts::parameter, read_u32),
            json::required("values", &Request::KnobTexts::values, read_f64_list),
        }};
    return read_with(fields, reader);
}

template <>
json::Result<Reply::Loaded> read_fields(Reader& reader) {
    static const json::RecordFields<Reply::Loaded> fields{
        "struct variant Reply::Loaded",
        {
            json::required("descriptor", &Reply::Loaded::descriptor, read_descriptor),
            json::required("parameters", &Reply::Loaded::parameters,
                           [](Reader& r) { return json::read_list(r, read_parameter); }),
            json::required("values", &Reply::Loaded::values, read_f64_list),
            json::required("latency", &Reply::Loaded::latency, read_u32),
            json::required("stateful", &Reply::Loaded::stateful, read_bool),
            json::required("windowed", &Reply::Loaded::windowed, read_bool),
            json::with_default("sidechain", &Reply::Loaded::sidechain, read_bool, false),
        }};
    return read_with(fields, reader);
}

template <>
json::Result<Reply::State> read_fields(Reader& reader) {
    static const json::RecordFields<Reply::State> fields{
        "struct variant Reply::State", {json::required("state", &Reply::State::state, read_text)}};
    return read_with(fields, reader);
}

template <>
json::Result<Reply::KnobTexts> read_fields(Reader& reader) {
    static const json::RecordFields<Reply::KnobTexts> fields{
        "struct variant Reply::KnobTexts",
        {json::required("texts", &Reply::KnobTexts::texts,
                        [](Reader& r) { return json::read_list(r, read_text_or_null); })}};
    return read_with(fields, reader);
}

template <>
json::Result<Reply::Failed> read_fields(Reader& reader) {
    static const json::RecordFields<Reply::Failed> fields{
        "struct variant Reply::Failed", {json::required("reason", &Reply::Failed::reason, read_text)}};
    return read_with(fields, reader);
}

template <>
json::Result<Reply::Moved> read_fields(Reader& reader) {
    static const json::RecordFields<Reply::Moved> fields{
        "struct variant Reply::Moved",
        {
            json::required("parameter", &Reply::Moved::parameter, read_u32),
            json::required("value", &Reply::Moved::value, read_f64),
        }};
    return read_with(fields, reader);
}

template <>
json::Result<Reply::Gesture> read_fields(Reader& reader) {
    static const json::RecordFields<Reply::Gesture> fields{
        "struct variant Reply::Gesture",
        {
            json::required("parameter", &Reply::Gesture::parameter, read_u32),
            json::required("begun", &Reply::Gesture::begun, read_bool),
        }};
    return read_with(fields, reader);
}

// A variant without fields is an empty struct: it stands as a bare string,
// or (a form no writer makes) as a one-member object holding null.
template <class T>
constexpr bool has_fields = !std::is_empty_v<T>;

// Reads the alternative `Index` of `Message`'s variant at the reader.
template <class Message, std::size_t Index>
json::Result<Message> read_alternative(Reader& reader, bool payload) {
    using Alternative = std::variant_alternative_t<Index, decltype(Message::value)>;
    // payload is false when the tag stood as a bare string; an alternative with fields needs the
    // object form, so this is a type error.
    if constexpr (has_fields<Alternative>) {
        if (!payload) return reader.fail(json::invalid_type_text(json::found_unit_variant, "struct variant"));
        Alternative fields = MORVALET_TRY(read_fields<Alternative>(reader));
        return Message{std::move(fields)};
    } else {
        // With a payload, a unit alternative accepts only null as its value; without one, the bare
        // tag alone makes the message.
        if (payload && !MORVALET_TRY(reader.skip_null())) return reader.invalid_type("unit variant");
        return Message{Alternative{}};
    }
}

template <class Message, std::size_t... I>
json::Result<Message> read_by_index(Reader& reader, std::size_t index, bool payload, std::index_sequence<I...>) {
    json::Result<Message> result = reader.fail("unknown variant");
    ((index == I ? (void)(result = read_alternative<Message, I>(reader, payload)) : (void)0), ...);
    return result;
}

template <class Message, std::size_t N>
Result<Message> read_message(std::string_view line, const std::array<std::string_view, N>& tags) {
    // A line ending in a carriage return is read without it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto message = json::read_document(line, [&](Reader& reader) -> json::Result<Message> {
        // Finds the tag's index among the names and whether a value follows it, that is, whether
        // the message is an object.
        const json::VariantTag tag = MORVALET_TRY(json::read_variant_tag(reader, tags));
        Message read = MORVALET_TRY(read_by_index<Message>(
            reader, tag.index, tag.payload, std::make_index_sequence<std::variant_size_v<decltype(Message::value)>>{}));
        // Only the object form has a wrapping object to close after its fields.
        if (tag.payload) MORVALET_CHECK(json::end_variant(reader));
        return read;
    });
    // Every JSON error becomes not_a_message, carrying the reader's description as detail.
    if (!message) return base::fail(ProtocolError{ProtocolError::Kind::not_a_message, json::describe(message.error())});
    return std::move(*message);
}

// Only Load carries paths, and only its path and region are checked; every other request passes.
bool all_text(const Request& request) {
    const auto* load = std::get_if<Request::Load>(&request.value);
    return !load || (base::is_valid_utf8(load->path) && base::is_valid_utf8(load->region));
}

// A request's numbers would be written as null where not finite, and the
// host would drop the whole line: such a request is never sent.
bool all_finite(const Request& request) {
    // Every double a request can carry is checked: Load's rate, ShowWindow's scale and every
    // KnobTexts value.
    if (const auto* load = std::get_if<Request::Load>(&request.value)) return std::isfinite(load->rate);
    if (const auto* show = std::get_if<Request::ShowWindow>(&request.value)) return std::isfinite(show->scale);
    if (const auto* texts = std::get_if<Request::KnobTexts>(&request.value))
        return std::all_of(texts->values.begin(), texts->values.end(), [](double v) { return std::isfinite(v); });
    return true;
}

// Writers of the fields of each variant, in table order.
void write_fields(json::Writer& w, const Request::Load& m) {
    w.key("format").write_string(format_name(m.format));
    w.key("path").write_string(m.path);
    w.key("id").write_string(m.id);
    w.key("rate").write_f64(m.rate);
    w.key("block").write_integer(m.block);
    w.key("region").write_string(m.region);
}
void write_fields(json::Writer& w, const Request::LoadState& m) { w.key("state").write_string(m.state); }
void write_fields(json::Writer& w, const Request::ShowWindow& m) {
    w.key("title").write_string(m.title);
    w.key("scale").write_f64(m.scale);
    // above is written as null when empty, which the nullable field reads back as empty.
    w.key("above");
    if (m.above)
        w.write_integer(*m.above);
    else
        w.write_null();
}
void write_fields(json::Writer& w, const Request::KnobTexts& m) {
    w.key("parameter").write_integer(m.parameter);
    w.key("values").begin_array();
    for (const double value : m.values) w.write_f64(value);
    w.end_array();
}
void write_parameter(json::Writer& w, const PluginParameter& p) {
    w.begin_object();
    w.key("id").write_integer(p.id);
    w.key("name").write_string(p.name);
    w.key("module").write_string(p.module);
    w.key("minimum").write_f64(p.minimum);
    w.key("maximum").write_f64(p.maximum);
    w.key("default").write_f64(p.default_value);
    w.key("stepped").write_bool(p.stepped);
    w.key("automatable").write_bool(p.automatable);
    w.key("hidden").write_bool(p.hidden);
    w.key("steps").write_integer(p.steps);
    w.end_object();
}
void write_fields(json::Writer& w, const Reply::Loaded& m) {
    w.key("descriptor");
    write_descriptor(w, m.descriptor);
    w.key("parameters").begin_array();
    for (const auto& parameter : m.parameters) write_parameter(w, parameter);
    w.end_array();
    w.key("values").begin_array();
    for (const double value : m.values) w.write_f64(value);
    w.end_array();
    w.key("latency").write_integer(m.latency);
    w.key("stateful").write_bool(m.stateful);
    w.key("windowed").write_bool(m.windowed);
    w.key("sidechain").write_bool(m.sidechain);
}
void write_fields(json::Writer& w, const Reply::State& m) { w.key("state").write_string(m.state); }
void write_fields(json::Writer& w, const Reply::KnobTexts& m) {
    w.key("texts").begin_array();
    for (const auto& text : m.texts) {
        if (text)
            w.write_string(*text);
        else
            w.write_null();
    }
    w.end_array();
}
void write_fields(json::Writer& w, const Reply::Failed& m) { w.key("reason").write_string(m.reason); }
void write_fields(json::Writer& w, const Reply::Moved& m) {
    w.key("parameter").write_integer(m.parameter);
    w.key("value").write_f64(m.value);
}
void write_fields(json::Writer& w, const Reply::Gesture& m) {
    w.key("parameter").write_integer(m.parameter);
    w.key("begun").write_bool(m.begun);
}

// The tag comes from the alternative's index. An alternative with fields is wrapped as
// {"tag":{...}}; one without is the bare "tag" string. The line feed makes each message exactly
// one line.
template <class Message, std::size_t N>
std::string write_message(const Message& message, const std::array<std::string_view, N>& tags) {
    std::string out;
    json::Writer w = message_writer(out);
    const std::string_view tag = tags[message.value.index()];
    std::visit(
        [&](const auto& alternative) {
            if constexpr (has_fields<std::decay_t<decltype(alternative)>>) {
                w.begin_object().key(tag).begin_object();
                write_fields(w, alternative);
                w.end_object().end_object();
            } else {
                w.write_string(tag);
            }
        },
        message.value);
    out.push_back('\n');
    return out;
}

// Each byte's value as a hexadecimal digit (either case), or 0xff.
constexpr std::array<std::uint8_t, 256> hex_values = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(0xff);
    for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    return values;
}();

bool all_hex_digits(std::string_view text) {
    std::uint8_t seen = 0;
    // Digits have values 0 to 15, while any other byte adds 0xff and sets the high bits, so one
    // test after the loop covers every character.
    for (const char c : text) seen |= hex_values[static_cast<unsigned char>(c)];
    return (seen & 0xf0) == 0;
}

// A state travels in one line, hundreds of megabytes long at most: in the
// form the writers make, {"state":{"state":"…"}} and
// {"load-state":{"state":"…"}} with hexadecimal digits alone inside, it is
// written and read without passing every byte through the JSON writer and
// reader. It is the very line they would write, and any other line goes to
// them.
constexpr std::string_view state_reply_begins = "{\"state\":{\"state\":\"";
constexpr std::string_view load_state_begins = "{\"load-state\":{\"state\":\"";
constexpr std::string_view state_line_ends = "\"}}";

// Strips a trailing carriage return, then requires the exact prefix and suffix with only hex
// digits between them. {"state":{"state":"0a"}} gives "0a"; a line with any other character, such
// as an escape, goes to the JSON reader.
std::optional<std::string_view> plain_state_text(std::string_view line, std::string_view begins) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The size test keeps the prefix and suffix from overlapping in a line too short to hold both.
    if (line.size() < begins.size() + state_line_ends.size() || !line.starts_with(begins) ||
        !line.ends_with(state_line_ends))
        return std::nullopt;
    const std::string_view text = line.substr(begins.size(), line.size() - begins.size() - state_line_ends.size());
    if (!all_hex_digits(text)) return std::nullopt;
    return text;
}

// A state holding anything but hex digits gives nothing, and the caller falls back to the JSON
// writer, which escapes it.
std::optional<std::string> plain_state_line(std::string_view text, std::string_view begins) {
    if (!all_hex_digits(text)) return std::nullopt;
    std::string line;
    // Reserves the exact length, prefix, digits, suffix and line feed, so a state of hundreds of
    // megabytes is copied once.
    line.reserve(begins.size() + text.size() + state_line_ends.size() + 1);
    line.append(begins).append(text).append(state_line_ends).push_back('\n');
    return line;
}

}  // namespace

std::string describe(const ProtocolError& error) {
    // Only not_a_message carries a detail; the other kinds say everything in their text.
    switch (error.kind) {
        case ProtocolError::Kind::not_a_message: return "not a message: " + error.detail;
        case ProtocolError::Kind::path_not_text: return "a path is not valid UTF-8 text";
        case ProtocolError::Kind::damaged_state: return "the state text is damaged";
        case ProtocolError::Kind::not_finite: return "a number is not finite";
    }
    // Reached only for a kind value outside the enum's four.
    return {};
}

std::string_view format_name(PluginFormat format) { return format_names[static_cast<std::size_t>(format)]; }

// Used for the descriptor inside Loaded and for each entry of a scan's plugin list.
json::Result<PluginDescriptor> read_descriptor(Reader& reader) {
    static const json::RecordFields<PluginDescriptor> fields{
        "struct PluginDescriptor",
        {
            json::required("format", &PluginDescriptor::format, read_format),
            json::required("id", &PluginDescriptor::id, read_text),
            json::required("name", &PluginDescriptor::name, read_text),
            json::required("vendor", &PluginDescriptor::vendor, read_text),
            json::required("version", &PluginDescriptor::version, read_text),
            json::required("instrument", &PluginDescriptor::instrument, read_bool),
        }};
    return read_with(fields, reader);
}

void write_descriptor(json::Writer& w, const PluginDescriptor& d) {
    w.begin_object();
    w.key("format").write_string(format_name(d.format));
    w.key("id").write_string(d.id);
    w.key("name").write_string(d.name);
    w.key("vendor").write_string(d.vendor);
    w.key("version").write_string(d.version);
    w.key("instrument").write_bool(d.instrument);
    w.end_object();
}

json::Result<ScanOutcome> read_scan_outcome_value(Reader& reader) {
    // Only the object form: a bare "plugins" or "failed" is no answer.
    if (reader.peek() != json::Kind::object) return reader.fail_on_next(json::text::expected_value);
    const json::VariantTag tag = MORVALET_TRY(json::read_variant_tag(reader, scan_tags));
    ScanOutcome outcome;
    // The value follows the tag directly, with no inner fields object: {"plugins":[...]} or
    // {"failed":"reason"}.
    if (tag.index == 0)
        outcome.value = ScanOutcome::Plugins{MORVALET_TRY(json::read_list(reader, read_descriptor))};
    else
        outcome.value = ScanOutcome::Failed{MORVALET_TRY(reader.read_string())};
    // Closes the one-member object around the tag.
    MORVALET_CHECK(json::end_variant(reader));
    return outcome;
}

// Mirrors read_scan_outcome_value: either {"plugins":[descriptors]} or {"failed":"reason"}.
void write_scan_outcome_value(json::Writer& w, const ScanOutcome& outcome) {
    w.begin_object();
    if (const auto* plugins = std::get_if<ScanOutcome::Plugins>(&outcome.value)) {
        w.key("plugins").begin_array();
        for (const auto& descriptor : plugins->plugins) write_descriptor(w, descriptor);
        w.end_array();
    } else {
        w.key("failed").write_string(std::get<ScanOutcome::Failed>(outcome.value).reason);
    }
    w.end_object();
}

// Refuses a request before writing it: first for a non-UTF-8 path, then for a number that is not
// finite.
Result<std::string> write_request(const Request& request) {
    if (!all_text(request)) return base::fail(ProtocolError{ProtocolError::Kind::path_not_text, {}});
    if (!all_finite(request)) return base::fail(ProtocolError{ProtocolError::Kind::not_finite, {}});
    // A LoadState whose text is all hex digits is built directly; any other state goes through the
    // writer, which escapes it.
    if (const auto* load = std::get_if<Request::LoadState>(&request.value))
        if (auto line = plain_state_line(load->state, load_state_begins)) return std::move(*line);
    return write_message(request, request_tags);
}

Result<Reply> read_reply(std::string_view line) {
    // The shortcut runs first; its text is copied into the reply, since line need not outlive the
    // call.
    if (const auto text = plain_state_text(line, state_reply_begins)) return Reply{Reply::State{std::string(*text)}};
    return read_message<Reply>(line, reply_tags);
}

Result<Request> read_request(std::string_view line) {
    // Same shortcut as read_reply, with the load-state prefix.
    if (const auto text = plain_state_text(line, load_state_begins))
        return Request{Request::LoadState{std::string(*text)}};
    return read_message<Request>(line, request_tags);
}

std::string reply_line(const Reply& reply) {
    // Only State has a shortcut; every other reply is written by write_message.
    if (const auto* state = std::get_if<Reply::State>(&reply.value))
        if (auto line = plain_state_line(state->state, state_reply_begins)) return std::move(*line);
    return write_message(reply, reply_tags);
}

namespace {

// Where replies go: standard output until the host keeps a descriptor of
// its own for them.
std::atomic<std::FILE*> reply_stream{nullptr};

std::FILE* replies() {
    std::FILE* stream = reply_stream.load(std::memory_order_acquire);
    return stream != nullptr ? stream : stdout;
}

}  // namespace

// Flushing first sends anything already buffered for stdout to descriptor 1 before the descriptor
// is moved.
void keep_standard_output_for_replies() {
    (void)::fflush(stdout);
    // F_DUPFD_CLOEXEC with 3 as the lowest number keeps the copy off descriptors 0 to 2, and
    // closes it in programs the process runs.
    const int own = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    // Without a standard output there is nowhere to answer anyway.
    if (own < 0) return;
    std::FILE* stream = ::fdopen(own, "w");
    if (stream == nullptr) {
        ::close(own);
        return;
    }
    // Whatever reaches descriptor 1 from now on is diagnostic text; with
    // standard error closed it goes nowhere rather than into a reply.
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere >= 0) {
            (void)::dup2(nowhere, STDOUT_FILENO);
            ::close(nowhere);
        }
    }
    // Published only after descriptor 1 is moved, so replies written after this never share it
    // with diagnostics.
    reply_stream.store(stream, std::memory_order_release);
}

// Flushes after each line so the reader gets every reply as soon as it is written.
void write_reply_line(std::string_view line) {
    std::FILE* stream = replies();
    // The stdio lock keeps the line whole against the other writers of
    // replies in the process.
    ::flockfile(stream);
    (void)::fwrite_unlocked(line.data(), 1, line.size(), stream);
    (void)::fflush_unlocked(stream);
    ::funlockfile(stream);
}

void write_reply(const Reply& reply) { write_reply_line(reply_line(reply)); }

namespace {

constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;

// In whole mebibytes: a size rounded up, a bound rounded down, so that a
// state just above the bound never reads as its equal.
std::string size_text(std::uint64_t bytes) {
    // 1.5 MiB reads as 2 MiB here while a bound of 1.5 MiB reads as 1 MiB, so the size never looks
    // like the bound.
    return fmt::format("{} MiB", bytes / mebibyte + (bytes % mebibyte != 0 ? 1 : 0));
}
std::string bound_text(std::uint64_t bytes) { return fmt::format("{} MiB", bytes / mebibyte); }

}  // namespace

// The bound is given by the caller here, whereas state_too_large_to_give always uses
// largest_state.
std::string state_too_large_to_keep(std::uint64_t bytes, std::uint64_t largest) {
    return fmt::format("The plugin's state is too large to keep: it holds {}, and at most {} are kept.",
                       size_text(bytes), bound_text(largest));
}

std::string state_too_large_to_give(std::uint64_t bytes) {
    return fmt::format("The saved state is too large to give to the plugin: it holds {}, and at most {} are given.",
                       size_text(bytes), bound_text(largest_state));
}

// Unlike messages, no line feed is added.
std::string write_scan_outcome(const ScanOutcome& outcome) {
    std::string out;
    json::Writer w = message_writer(out);
    write_scan_outcome_value(w, outcome);
    return out;
}

// Strips a trailing carriage return, then reads the whole line as one scan outcome; any error
// becomes not_a_message.
Result<ScanOutcome> read_scan_outcome(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto outcome = json::read_document(line, read_scan_outcome_value);
    if (!outcome) return base::fail(ProtocolError{ProtocolError::Kind::not_a_message, json::describe(outcome.error())});
    return std::move(*outcome);
}

// Two lowercase hex digits per byte, high half first: byte 0xa5 gives "a5". The result is all hex
// digits, so a state made from it takes the plain-line shortcut.
std::string state_text(std::span<const std::uint8_t> bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '\0');
    char* out = text.data();
    for (const std::uint8_t byte : bytes) {
        *out++ = hex[byte >> 4];
        *out++ = hex[byte & 0xF];
    }
    return text;
}

Result<std::vector<std::uint8_t>> state_bytes(std::string_view text) {
    const ProtocolError damaged{ProtocolError::Kind::damaged_state, {}};
    // An odd length cannot be whole bytes.
    if (text.size() % 2 != 0) return base::fail(damaged);
    std::vector<std::uint8_t> bytes(text.size() / 2);
    std::uint8_t seen = 0;
    const char* in = text.data();
    for (std::uint8_t& byte : bytes) {
        const std::uint8_t high = hex_values[static_cast<unsigned char>(*in++)];
        const std::uint8_t low = hex_values[static_cast<unsigned char>(*in++)];
        seen |= high | low;
        // A non-digit's 0xff is masked here; the byte it makes is thrown away, since seen then
        // marks the whole text damaged. In "4G", 'G' gives 0xff and the text fails.
        byte = static_cast<std::uint8_t>(high << 4 | (low & 0xF));
    }
    // A character that is no digit has the value 0xff: one test at the end.
    if ((seen & 0xf0) != 0) return base::fail(damaged);
    return bytes;
}

}  // namespace morvalet::protocol
