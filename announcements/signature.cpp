/*
 * Verifies signed update and notice files through two levels: a master composite key signs a key
 * certificate, and the certified key signs the file under a context made of the site domain and
 * the purpose. verify_signed_file splits the signature file into three base64 entries.
 * check_key_certificate verifies the master signature before parsing, then checks sequence,
 * validity days and purpose, and finally the file signature is checked with the certified key.
 * Every composite signature must pass an ML-DSA-65 check and an Ed25519 check over the same built
 * message.
 */
#include "announcements/signature.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "announcements/encoding.hpp"
#include "announcements/text_rules.hpp"
#include "base/utf8.hpp"
#include "platform/mldsa/verify.hpp"

namespace morvalet::announcements {

namespace {

// The prefix and label open every composite message, the label is also the ML-DSA context, and the
// title is the first line of every key certificate.
constexpr std::string_view composite_prefix = "CompositeAlgorithmSignatures2025";
constexpr std::string_view composite_label = "COMPSIG-MLDSA65-Ed25519-SHA512";
constexpr std::string_view certificate_title = "Morvalet update signing key certificate";

// A view over the string's own bytes; the string must outlive it.
std::span<const std::uint8_t> statement_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Any OpenSSL failure, including a key it will not take, gives false just as a wrong signature
// does. Ed25519 signs the whole message at once, so no digest is named.
bool verify_ed25519(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message,
                    std::span<const std::uint8_t> signature) {
    std::unique_ptr<EVP_PKEY, KeyFree> public_key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    if (!public_key) return false;
    std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

// A decimal number without a leading zero (but "0" itself) that fits in
// `limit`.
std::optional<std::uint64_t> plain_number(std::string_view text, std::uint64_t limit) {
    // "0" and "42" pass, "" and "007" do not. The bound keeps value * 10 + digit within `limit`:
    // with limit 4294967295, "4294967295" is accepted but "4294967296" is not, since 429496729
    // exceeds (4294967295 - 6) / 10.
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::expected<KeyCertificate, CertificateError> unreadable(std::string reason) {
    return std::unexpected(CertificateError{certificate_error::Unreadable{std::move(reason)}});
}

}  // namespace

// Anything other than updates gives "notices".
std::string_view purpose_word(Purpose purpose) { return purpose == Purpose::updates ? "updates" : "notices"; }

// For site.example and notices this gives "site.example/notices". The context ties a file
// signature to one domain and one purpose, so an updates signature fails as notices.
std::string purpose_context(Purpose purpose, std::string_view site_domain) {
    return fmt::format("{}/{}", site_domain, purpose_word(purpose));
}

// Both keys sign one built message: prefix, label, one byte holding the context length, the
// context, then the SHA-512 of the message. Key and signature each hold the ML-DSA part first and
// the Ed25519 part after it.
bool verify_composite_signature(const CompositePublicKey& key, std::span<const std::uint8_t> message,
                                std::span<const std::uint8_t> context, std::span<const std::uint8_t> signature) {
    // The context must fit its single length byte, and the signature must have the exact composite
    // size before it is sliced.
    if (context.size() > 255 || signature.size() != composite_signature_bytes) return false;
    std::vector<std::uint8_t> composite;
    composite.reserve(composite_prefix.size() + composite_label.size() + 1 + context.size() + SHA512_DIGEST_LENGTH);
    composite.insert(composite.end(), composite_prefix.begin(), composite_prefix.end());
    composite.insert(composite.end(), composite_label.begin(), composite_label.end());
    composite.push_back(static_cast<std::uint8_t>(context.size()));
    composite.insert(composite.end(), context.begin(), context.end());
    std::array<std::uint8_t, SHA512_DIGEST_LENGTH> digest{};
    SHA512(message.data(), message.size(), digest.data());
    composite.insert(composite.end(), digest.begin(), digest.end());

    const std::span<const std::uint8_t> key_bytes(key.bytes);
    const bool classical = verify_ed25519(key_bytes.subspan(mldsa::public_key_bytes), composite,
                                          signature.subspan(mldsa::signature_bytes));
    const bool post_quantum = mldsa::verify(key_bytes.first(mldsa::public_key_bytes), composite,
                                            statement_bytes(composite_label), signature.first(mldsa::signature_bytes));
    // Both checks have run before the results are combined, and each must pass.
    return classical && post_quantum;
}

// Only the exact composite key length is accepted.
std::expected<CompositePublicKey, std::string> read_master_key(std::string_view text) {
    const auto bytes = decode_base64(text);
    if (!bytes || bytes->size() != composite_key_bytes)
        return std::unexpected(std::string("not base64 of a composite ML-DSA-65 and Ed25519 public key"));
    CompositePublicKey key;
    std::copy(bytes->begin(), bytes->end(), key.bytes.begin());
    return key;
}

// The final branch serves every alternative not named before it, as for Retired: "certificate 3 is
// retired: certificate 5 was accepted before".
std::string describe(const CertificateError& error) {
    using namespace certificate_error;
    return std::visit(
        [](const auto& e) -> std::string {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, NotSignedByMasterKey>)
                return "the certificate is not signed by the master key";
            else if constexpr (std::is_same_v<E, NewerFormat>)
                return fmt::format("the certificate is in format {}, which a newer studio reads", e.format);
            else if constexpr (std::is_same_v<E, Unreadable>)
                return fmt::format("the certificate is unreadable: {}", e.reason);
            else if constexpr (std::is_same_v<E, NotValidYet>)
                return "the certificate is not valid yet";
            else if constexpr (std::is_same_v<E, Expired>)
                return "the certificate has expired";
            else if constexpr (std::is_same_v<E, PurposeNotAllowed>)
                return "the certificate does not let its key sign this file";
            else
                return fmt::format("certificate {} is retired: certificate {} was accepted before", e.certificate,
                                   e.accepted);
        },
        error);
}

// The SignatureFile reason continues the sentence, as in "the signature file has `signature`
// twice".
std::string describe(const SignedFileError& error) {
    return std::visit(
        [](const auto& e) -> std::string {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, signed_file_error::SignatureFile>)
                return "the signature file " + e.reason;
            else if constexpr (std::is_same_v<E, signed_file_error::Certificate>)
                return describe(e.error);
            else
                return "the file is not signed by the key its certificate names";
        },
        error);
}

std::expected<void, std::string> check_certificate_rules(const KeyCertificate& certificate) {
    if (certificate.sequence == 0) return std::unexpected(std::string("sequences start at 1"));
    if (certificate.purposes.empty()) return std::unexpected(std::string("a key that may sign nothing"));
    const auto& p = certificate.purposes;
    // Allowed purpose lists are [updates], [notices] and [updates, notices]; a repeat or the
    // reverse order fails.
    const bool one_order = (p.size() == 1) || (p.size() == 2 && p[0] == Purpose::updates && p[1] == Purpose::notices);
    if (!one_order) return std::unexpected(std::string("each purpose is named once, in the order updates, notices"));
    const auto from = day_number(certificate.valid_from);
    const auto until = day_number(certificate.valid_until);
    if (!from || !until) return std::unexpected(std::string("the days are not dates"));
    // Equal days pass, giving a certificate valid for a single day.
    if (*until < *from) return std::unexpected(std::string("it ends before it begins"));
    return {};
}

// Writes the one accepted form: seven lines, each ending in a line feed, with purposes separated
// by single spaces.
std::string write_key_certificate(const KeyCertificate& certificate) {
    std::string purposes;
    for (const auto purpose : certificate.purposes) {
        if (!purposes.empty()) purposes += ' ';
        purposes += purpose_word(purpose);
    }
    return fmt::format("{}\nformat 1\nsequence {}\npurposes {}\nvalid-from {}\nvalid-until {}\nkey {}\n",
                       certificate_title, certificate.sequence, purposes, certificate.valid_from,
                       certificate.valid_until, encode_base64(certificate.key.bytes));
}

// Parses the fields in fixed order, then writes the certificate again and requires the text to
// match byte for byte, so any other spelling of the same values is refused.
std::expected<KeyCertificate, CertificateError> read_key_certificate(std::span<const std::uint8_t> statement) {
    const std::string_view text(reinterpret_cast<const char*>(statement.data()), statement.size());
    if (!base::is_valid_utf8(text)) return unreadable("not text");
    std::vector<std::string_view> pieces;
    // Splits on line feeds and keeps a final empty piece, so "a\nb\n" gives "a", "b" and "".
    for (std::string_view rest = text;;) {
        const auto line_feed = rest.find('\n');
        pieces.push_back(rest.substr(0, line_feed));
        if (line_feed == std::string_view::npos) break;
        rest.remove_prefix(line_feed + 1);
    }
    // There is always at least one piece, even for empty text.
    if (pieces.front() != certificate_title) return unreadable("it does not begin as a certificate");
    std::size_t next = 1;
    // Looks only at the next unread line, which must be the name, one space and a non-empty value;
    // `next` advances only on a match, so the fields must come in order.
    const auto field = [&](std::string_view name) -> std::optional<std::string_view> {
        if (next >= pieces.size()) return std::nullopt;
        const std::string_view piece = pieces[next];
        if (piece.size() <= name.size() || !piece.starts_with(name) || piece[name.size()] != ' ') return std::nullopt;
        ++next;
        return piece.substr(name.size() + 1);
    };
    const auto missing = [](std::string_view name) { return unreadable(fmt::format("no {} where it belongs", name)); };

    const auto format_text = field("format");
    if (!format_text) return missing("format");
    // The 32-bit limit lets the format fit the cast in the NewerFormat error.
    const auto format = plain_number(*format_text, 0xFFFFFFFFu);
    if (!format) return unreadable("the format");
    // A newer format is reported on its own, before the rest is read, so its other lines do not
    // matter.
    if (*format > 1) return std::unexpected(CertificateError{certificate_error::NewerFormat{static_cast<std::uint32_t>(*format)}});

    KeyCertificate certificate;
    const auto sequence_text = field("sequence");
    if (!sequence_text) return missing("sequence");
    const auto sequence = plain_number(*sequence_text, ~std::uint64_t{0});
    if (!sequence) return unreadable("the sequence");
    certificate.sequence = *sequence;

    const auto purposes_text = field("purposes");
    if (!purposes_text) return missing("purposes");
    // Words are split at single spaces; an empty word from a doubled or trailing space is neither
    // purpose and is refused. Repeats pass here and fail the rules.
    for (std::string_view rest = *purposes_text;;) {
        const auto space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        if (word == "updates") certificate.purposes.push_back(Purpose::updates);
        else if (word == "notices") certificate.purposes.push_back(Purpose::notices);
        else return unreadable("a purpose");
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }

    const auto from = field("valid-from");
    if (!from) return missing("valid-from");
    // Both days stay as text; check_certificate_rules tests that they are dates.
    certificate.valid_from = std::string(*from);
    const auto until = field("valid-until");
    if (!until) return missing("valid-until");
    certificate.valid_until = std::string(*until);

    const auto key_text = field("key");
    if (!key_text) return missing("key");
    const auto key = decode_base64(*key_text);
    if (!key || key->size() != composite_key_bytes) return unreadable("the key");
    std::copy(key->begin(), key->end(), certificate.key.bytes.begin());

    // A rule failure is reported as Unreadable with the rule's text.
    if (auto rules = check_certificate_rules(certificate); !rules) return unreadable(std::move(rules.error()));
    // "format 0" got past the newer-format check but is refused here. The rewrite comparison also
    // refuses a missing final line feed or any extra trailing line.
    if (*format != 1 || text != write_key_certificate(certificate))
        return unreadable("it is not written the one way a statement is written");
    return certificate;
}

// Lines may end in CRLF and carry surrounding Unicode space. Blank lines and lines starting with
// '#' are skipped, other names are ignored, and each of the three names must appear exactly once.
std::expected<SignatureFile, std::string> split_signature_file(std::string_view text) {
    std::optional<std::vector<std::uint8_t>> entries[3];
    static constexpr std::string_view names[3] = {"certificate", "certificate-signature", "signature"};
    // The condition lets empty text run once; each pass takes one line, so a last line without a
    // line feed is still read.
    for (std::string_view rest = text; !rest.empty() || text.empty();) {
        const auto line_feed = rest.find('\n');
        std::string_view line = rest.substr(0, line_feed);
        rest = line_feed == std::string_view::npos ? std::string_view{} : rest.substr(line_feed + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trim_unicode_space(line);
        if (!line.empty() && line.front() != '#') {
            const auto space = line.find(' ');
            const std::string_view name = line.substr(0, space);
            // A name with no space gets an empty value.
            const std::string_view value =
                space == std::string_view::npos ? std::string_view{} : trim_unicode_space(line.substr(space + 1));
            for (int i = 0; i < 3; ++i) {
                if (name != names[i]) continue;
                if (entries[i]) return std::unexpected(fmt::format("has `{}` twice", name));
                entries[i] = decode_base64(value);
                if (!entries[i]) return std::unexpected(fmt::format("has a `{}` that is not base64", name));
            }
        }
        if (line_feed == std::string_view::npos) break;
    }
    if (!entries[0] || !entries[1] || !entries[2])
        return std::unexpected(std::string("does not have the certificate, its signature and the signature"));
    return SignatureFile{std::move(*entries[0]), std::move(*entries[1]), std::move(*entries[2])};
}

// Runs in a fixed order: master signature with an empty context, parsing, sequence, days, then
// purpose. Both days are inclusive: with valid_from on day 100 and valid_until on day 110, days
// 100 to 110 pass, 99 gives NotValidYet and 111 gives Expired.
std::expected<KeyCertificate, CertificateError> check_key_certificate(
    std::span<const std::uint8_t> certificate, std::span<const std::uint8_t> certificate_signature,
    const CompositePublicKey& master_key, Purpose purpose, std::int64_t today, std::uint64_t lowest_sequence) {
    // Nothing of the statement is read before the master key vouched for it.
    if (certificate_signature.size() != composite_signature_bytes ||
        !verify_composite_signature(master_key, certificate, {}, certificate_signature))
        return std::unexpected(CertificateError{certificate_error::NotSignedByMasterKey{}});
    auto read = read_key_certificate(certificate);
    if (!read) return read;
    // A sequence below lowest_sequence is Retired, such as certificate 3 when 5 is the lowest; an
    // equal one passes.
    if (read->sequence < lowest_sequence)
        return std::unexpected(CertificateError{certificate_error::Retired{read->sequence, lowest_sequence}});
    // The rules above made both days calendar days.
    if (today < *day_number(read->valid_from)) return std::unexpected(CertificateError{certificate_error::NotValidYet{}});
    if (*day_number(read->valid_until) < today) return std::unexpected(CertificateError{certificate_error::Expired{}});
    if (std::find(read->purposes.begin(), read->purposes.end(), purpose) == read->purposes.end())
        return std::unexpected(CertificateError{certificate_error::PurposeNotAllowed{}});
    return read;
}

// Returns the vouching certificate's sequence on success.
std::expected<std::uint64_t, SignedFileError> verify_signed_file(const CompositePublicKey& master_key, Purpose purpose,
                                                                 std::span<const std::uint8_t> file,
                                                                 std::string_view signature_file, std::int64_t today,
                                                                 std::uint64_t lowest_sequence,
                                                                 std::string_view site_domain) {
    auto split = split_signature_file(signature_file);
    if (!split) return std::unexpected(SignedFileError{signed_file_error::SignatureFile{std::move(split.error())}});
    auto certificate = check_key_certificate(split->certificate, split->certificate_signature, master_key, purpose,
                                             today, lowest_sequence);
    if (!certificate)
        return std::unexpected(SignedFileError{signed_file_error::Certificate{std::move(certificate.error())}});
    const std::string context = purpose_context(purpose, site_domain);
    // The file signature is checked with the certified key under the site and purpose context,
    // while the certificate's own signature uses no context.
    if (!verify_composite_signature(certificate->key, file, statement_bytes(context), split->signature))
        return std::unexpected(SignedFileError{signed_file_error::NotSignedByKey{}});
    return certificate->sequence;
}

}  // namespace morvalet::announcements
