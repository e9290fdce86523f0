#pragma once
// Records declare their fields once; one shared routine reads them.
//
//   struct Marker { ObjectId id; Rational position; std::string name; };
//
//   Result<Marker> read_marker(Reader& reader) {
//       static const RecordFields<Marker> fields{"struct Marker", {
//           required("id", &Marker::id, read_object_id),
//           required("position", &Marker::position, read_rational),
//           required("name", &Marker::name, read_name),
//       }};
//       return fields.read(reader);
//   }
//
// A record is taken as an object or as an array of its fields in declaration
// order:
// - object form: keys are compared byte for byte after unescaping; a key that
//   names no field is skipped with its value, or refused with "unknown field
//   `x`, expected ..." when the record refuses unknown fields; a field given
//   twice fails with "duplicate field `x`" before its value is read; at the
//   closing brace the first absent field without a default fails with
//   "missing field `x`", in declaration order;
// - array form: when the array ends early, each further field with a
//   default takes it; the first without one fails with "invalid length N, expected
//   {length text}", N counting the fields before it; an element too many
//   fails with "trailing characters";
// - any other value fails with "invalid type: {found}, expected {expected}".
// A default is taken only when the field is absent: a null is given to the
// field's reader like any other value, unless the field is declared nullable.
// Rules on one value belong in its field's reader, so they fail while it is
// read; rules on the whole record are checked by the caller after `read`,
// with `reader.fail(...)`, which places them at the closing brace or bracket.
// Field names and expected texts are held as views: give string literals.
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/reader.hpp"

namespace morvalet::platform::json {

enum class Presence { required, defaulted };
enum class UnknownFields { skip, refuse };

// What the shared routine needs to know of one field.
struct FieldRule {
    std::string_view name;
    Presence presence = Presence::required;
};

// A non-owning reference to a callable, for the shared routine's callbacks.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, FunctionRef>)
    FunctionRef(F&& f)  // NOLINT: implicit by design
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* object, Args... args) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(object),
                                 std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

// The shared routine. `read_field(i)` reads the value of field i at the
// reader's position; `take_default(i)` gives an absent defaulted field its
// default. `expected` is the record's expected text ("struct Marker").
Status read_record(Reader& reader, std::string_view expected, std::span<const FieldRule> rules,
                   UnknownFields unknown, FunctionRef<Status(std::size_t)> read_field,
                   FunctionRef<void(std::size_t)> take_default);

template <class Record>
struct Field {
    FieldRule rule;
    std::function<Status(Reader&, Record&)> read;
    std::function<void(Record&)> set_default;  // empty: the record keeps its constructed value
};

// The reader's result type of a field reader `F` called with a Reader.
template <class F>
using read_value_t = typename std::invoke_result_t<F&, Reader&>::value_type;

// A field that must be given.
template <class Record, class T, class F>
Field<Record> required(std::string_view name, T Record::*member, F read) {
    return {{name, Presence::required},
            [member, read](Reader& reader, Record& record) -> Status {
                auto value = std::invoke(read, reader);
                if (!value) return std::unexpected(std::move(value).error());
                record.*member = std::move(*value);
                return {};
            },
            {}};
}

// A field that keeps the record's constructed value when absent.
template <class Record, class T, class F>
Field<Record> with_default(std::string_view name, T Record::*member, F read) {
    auto field = required(name, member, std::move(read));
    field.rule.presence = Presence::defaulted;
    return field;
}

// A field that takes `fallback` when absent.
template <class Record, class T, class F, class D>
Field<Record> with_default(std::string_view name, T Record::*member, F read, D fallback) {
    auto field = with_default(name, member, std::move(read));
    field.set_default = [member, fallback](Record& record) { record.*member = fallback; };
    return field;
}

// A field whose value may be null, held as an optional: null gives none,
// anything else is read with `read`. Absent, it is none unless required.
template <class Record, class T, class F>
Field<Record> nullable(std::string_view name, std::optional<T> Record::*member, F read,
                       Presence presence = Presence::defaulted) {
    return {{name, presence},
            [member, read](Reader& reader, Record& record) -> Status {
                auto null = reader.skip_null();
                if (!null) return std::unexpected(std::move(null).error());
                if (*null) {
                    record.*member = std::nullopt;
                    return {};
                }
                auto value = std::invoke(read, reader);
                if (!value) return std::unexpected(std::move(value).error());
                record.*member = std::move(*value);
                return {};
            },
            [member](Record& record) { record.*member = std::nullopt; }};
}

// A field read by hand: `read(reader, record)` reads the value into the record.
template <class Record>
Field<Record> custom(std::string_view name, Presence presence,
                     std::function<Status(Reader&, Record&)> read) {
    return {{name, presence}, std::move(read), {}};
}

// The declared fields of one record type; build it once (a function-local
// static) and read with it as often as needed.
template <class Record>
class RecordFields {
public:
    RecordFields(std::string_view expected, std::initializer_list<Field<Record>> fields,
                 UnknownFields unknown = UnknownFields::skip)
        : expected_(expected), fields_(fields), unknown_(unknown) {
        for (const auto& field : fields_) rules_.push_back(field.rule);
    }

    // Reads into a value-initialised record.
    Result<Record> read(Reader& reader) const
        requires std::default_initializable<Record>
    {
        Record record{};
        if (auto done = read_into(reader, record); !done) return std::unexpected(std::move(done).error());
        return record;
    }

    // Reads into `record`; fields that are not given keep their value unless
    // they have an explicit default.
    Status read_into(Reader& reader, Record& record) const {
        return read_record(
            reader, expected_, rules_, unknown_,
            [&](std::size_t i) { return fields_[i].read(reader, record); },
            [&](std::size_t i) {
                if (fields_[i].set_default) fields_[i].set_default(record);
            });
    }

    std::string_view expected() const { return expected_; }

private:
    std::string_view expected_;
    std::vector<Field<Record>> fields_;
    std::vector<FieldRule> rules_;
    UnknownFields unknown_;
};

// Named values (a choice without fields): a string holding one of `names`,
// or an object whose one key is the name and whose value is null. Gives the
// name's index. An unknown name fails with "unknown variant `x`, expected
// ..."; a value that is neither a string nor an object with "expected value".
Result<std::size_t> read_named_value(Reader& reader, std::span<const std::string_view> names);

// Tagged values (choices with fields). A bare string gives its index with
// `payload` false: the caller decides whether that choice may stand alone
// (if not: `reader.fail(invalid_type_text(found_unit_variant, "struct variant"))`).
// An object gives the index of its one key with `payload` true; the reader
// then stands at the key's value, which the caller reads before calling
// `end_variant`. Other values fail with "expected value".
struct VariantTag {
    std::size_t index = 0;
    bool payload = false;
};
Result<VariantTag> read_variant_tag(Reader& reader, std::span<const std::string_view> names);
Status end_variant(Reader& reader);

// A two-element array [first, second] (expected and length text "a tuple of
// size 2").
inline constexpr std::string_view pair_text = "a tuple of size 2";
template <class F, class S>
auto read_pair(Reader& reader, F first, S second)
    -> Result<std::pair<read_value_t<F>, read_value_t<S>>> {
    if (auto begun = reader.begin_array(pair_text); !begun) return std::unexpected(begun.error());
    auto more = reader.next_element();
    if (!more) return std::unexpected(std::move(more).error());
    if (!*more) return reader.fail(invalid_length_text(0, pair_text));
    auto a = std::invoke(first, reader);
    if (!a) return std::unexpected(std::move(a).error());
    more = reader.next_element();
    if (!more) return std::unexpected(std::move(more).error());
    if (!*more) return reader.fail(invalid_length_text(1, pair_text));
    auto b = std::invoke(second, reader);
    if (!b) return std::unexpected(std::move(b).error());
    if (auto done = reader.end_array(); !done) return std::unexpected(done.error());
    return std::pair<read_value_t<F>, read_value_t<S>>{std::move(*a), std::move(*b)};
}

// An array of any length, each element read with `element`; stored order.
// Anything but an array fails with "invalid type: {found}, expected a sequence".
template <class F>
auto read_list(Reader& reader, F element) -> Result<std::vector<read_value_t<F>>> {
    if (auto begun = reader.begin_array("a sequence"); !begun) return std::unexpected(begun.error());
    std::vector<read_value_t<F>> values;
    for (;;) {
        auto more = reader.next_element();
        if (!more) return std::unexpected(std::move(more).error());
        if (!*more) return values;
        auto value = std::invoke(element, reader);
        if (!value) return std::unexpected(std::move(value).error());
        values.push_back(std::move(*value));
    }
}

}  // namespace morvalet::platform::json
