/*
 * Declares the signature checks for announcement files. A composite key pairs an ML-DSA-65 key
 * with an Ed25519 key, and a composite signature verifies only when both halves verify over the
 * same message and context. The master key signs key certificates, and each certificate names a
 * signing key, its purposes, its validity days and a sequence. The signing key in turn signs an
 * announcement file under a context built from the site domain and the purpose. verify_signed_file
 * ties these together from one signature file, and its error variants say whether the signature
 * file, the certificate or the file signature failed.
 */
#pragma once
// Composite signatures (ML-DSA-65 and Ed25519 over one message, both of
// which must verify), the signing-key certificates the master key signs,
// and the signature files beside the announcement files.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvalet::announcements {

inline constexpr std::size_t composite_key_bytes = 1984;        // ML-DSA-65 (1952), Ed25519 (32)
// The test fixture lays a signature out as the ML-DSA-65 bytes followed by the 64 Ed25519 bytes; a
// signature one byte shorter or longer fails verification.
inline constexpr std::size_t composite_signature_bytes = 3373;  // ML-DSA-65 (3309), Ed25519 (64)

struct CompositePublicKey {
    std::array<std::uint8_t, composite_key_bytes> bytes{};
    friend bool operator==(const CompositePublicKey&, const CompositePublicKey&) = default;
};

// The enumerator order is the order purposes must appear in a certificate: updates before notices,
// each named at most once.
enum class Purpose : std::uint8_t { updates, notices };
std::string_view purpose_word(Purpose purpose);
// "{site domain}/{purpose}", the context of a file signature.
std::string purpose_context(Purpose purpose, std::string_view site_domain);

// Returns true only if both halves verify. The context is empty for a certificate and
// purpose_context for an announcement file, so a signature made for updates does not verify as
// notices.
bool verify_composite_signature(const CompositePublicKey& key, std::span<const std::uint8_t> message,
                                std::span<const std::uint8_t> context, std::span<const std::uint8_t> signature);

// The compiled-in master key's text form (standard base64 of 1984 bytes).
std::expected<CompositePublicKey, std::string> read_master_key(std::string_view text);

struct KeyCertificate {
    std::vector<Purpose> purposes;
    std::string valid_from;
    std::string valid_until;
    CompositePublicKey key;
    // Starts at 1. A certificate whose sequence is below the lowest_sequence passed to
    // check_key_certificate is reported as Retired.
    std::uint64_t sequence = 0;
    friend bool operator==(const KeyCertificate&, const KeyCertificate&) = default;
};

namespace certificate_error {
struct NotSignedByMasterKey {};
struct NewerFormat {
    std::uint32_t format = 0;
};
struct Unreadable {
    std::string reason;
};
struct NotValidYet {};
struct Expired {};
struct PurposeNotAllowed {};
// certificate holds the refused certificate's sequence; accepted holds the lowest sequence the
// caller still accepts.
struct Retired {
    std::uint64_t certificate = 0;
    std::uint64_t accepted = 0;
};
}  // namespace certificate_error
using CertificateError =
    std::variant<certificate_error::NotSignedByMasterKey, certificate_error::NewerFormat,
                 certificate_error::Unreadable, certificate_error::NotValidYet, certificate_error::Expired,
                 certificate_error::PurposeNotAllowed, certificate_error::Retired>;
std::string describe(const CertificateError& error);

namespace signed_file_error {
struct SignatureFile {
    std::string reason;
};
struct Certificate {
    CertificateError error;
};
struct NotSignedByKey {};
}  // namespace signed_file_error
using SignedFileError = std::variant<signed_file_error::SignatureFile, signed_file_error::Certificate,
                                     signed_file_error::NotSignedByKey>;
std::string describe(const SignedFileError& error);

// Accepts only one canonical text, so write_key_certificate of the result gives back the input
// byte for byte. A higher format gives NewerFormat, and any other malformed text gives Unreadable
// with a reason.
std::expected<KeyCertificate, CertificateError> read_key_certificate(std::span<const std::uint8_t> statement);
// The text of the first rule broken, or nothing.
std::expected<void, std::string> check_certificate_rules(const KeyCertificate& certificate);
std::string write_key_certificate(const KeyCertificate& certificate);

struct SignatureFile {
    std::vector<std::uint8_t> certificate;
    std::vector<std::uint8_t> certificate_signature;
    std::vector<std::uint8_t> signature;
};
std::expected<SignatureFile, std::string> split_signature_file(std::string_view text);

std::expected<KeyCertificate, CertificateError> check_key_certificate(
    std::span<const std::uint8_t> certificate, std::span<const std::uint8_t> certificate_signature,
    const CompositePublicKey& master_key, Purpose purpose, std::int64_t today, std::uint64_t lowest_sequence);

// The sequence of the certificate whose key signed `file`.
std::expected<std::uint64_t, SignedFileError> verify_signed_file(const CompositePublicKey& master_key, Purpose purpose,
                                                                 std::span<const std::uint8_t> file,
                                                                 std::string_view signature_file, std::int64_t today,
                                                                 std::uint64_t lowest_sequence,
                                                                 std::string_view site_domain);

}  // namespace morvalet::announcements
