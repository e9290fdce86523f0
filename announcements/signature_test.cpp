/*
 * Tests the composite signature, master key, key certificate, signature file and signed file
 * checks against the signed test files. The ML-DSA halves of those signatures are stored, and the
 * fixture makes the Ed25519 halves with OpenSSL. Most tests take one good input and derive broken
 * ones from it by a single text edit or bit flip. Each derived input is compared against the exact
 * reason text, so changing any message in describe breaks these tests.
 */
#include "announcements/signature.hpp"

#include <gtest/gtest.h>

#include "announcements/encoding.hpp"
#include "announcements/signed_fixture_for_tests.hpp"

namespace morvalet::announcements {
namespace signature_test {

using namespace announcements::testing;

// Turns a read or check result into one comparable string: "read" on success, otherwise the
// described error. This lets one EXPECT_EQ cover both success and failure.
std::string reason_of(const std::expected<KeyCertificate, CertificateError>& read) {
    if (read) return "read";
    return describe(read.error());
}

// Replaces only the first occurrence, and aborts when `from` is absent, so a changed test file
// cannot quietly turn a case into a copy of the good text.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    if (at == std::string::npos) std::abort();
    return text.replace(at, from.size(), to);
}

TEST(CompositeSignature, BothHalvesMustVerify) {
    const auto key = *read_key_certificate(bytes_of(read_signed("certificate-1.txt")));
    const auto file = bytes_of(read_signed("updates-1.json"));
    const std::string context = purpose_of("updates-1.json");
    const auto context_bytes = bytes_of(context);
    const auto signature = composite_signature("updates-1.json", context);
    ASSERT_EQ(signature.size(), composite_signature_bytes);
    EXPECT_TRUE(verify_composite_signature(key.key, file, context_bytes, signature));

    // Byte 100 lies in the ML-DSA half and the last byte in the 64-byte Ed25519 half, so each half
    // is shown to be checked on its own. The length cases show the size must be exactly 3373.
    auto post_quantum_broken = signature;
    post_quantum_broken[100] ^= 1;
    auto classical_broken = signature;
    classical_broken[composite_signature_bytes - 1] ^= 1;
    auto shorter = signature;
    shorter.pop_back();
    auto longer = signature;
    longer.push_back(0);
    for (const auto& bad : {post_quantum_broken, classical_broken, shorter, longer})
        EXPECT_FALSE(verify_composite_signature(key.key, file, context_bytes, bad));
    // The same signature must fail under the notices context, under an unrelated 256-byte context,
    // and under the master key instead of the certified key.
    EXPECT_FALSE(verify_composite_signature(key.key, file, bytes_of("site.example/notices"), signature));
    EXPECT_FALSE(verify_composite_signature(key.key, file, std::vector<std::uint8_t>(256, 'x'), signature));
    EXPECT_FALSE(verify_composite_signature(master_key(), file, context_bytes, signature));
}

// Bytes one short of 1984, a four-character string and text with a space all give the same
// message, so both the length and the alphabet are checked.
TEST(MasterKey, IsStrictBase64OfTheCompositeKeySize) {
    EXPECT_TRUE(read_master_key(encode_base64(std::vector<std::uint8_t>(composite_key_bytes, 7))));
    for (const auto& bad : {encode_base64(std::vector<std::uint8_t>(composite_key_bytes - 1, 7)), std::string("AAAA"),
                            std::string("not base64")})
        EXPECT_EQ(read_master_key(bad).error(), "not base64 of a composite ML-DSA-65 and Ed25519 public key");
}

TEST(KeyCertificate, ReadsOnlyTheOneWayOfWritingIt) {
    const std::string good = read_signed("certificate-1.txt");
    const auto read = read_key_certificate(bytes_of(good));
    ASSERT_TRUE(read) << reason_of(read);
    EXPECT_EQ(read->sequence, 1u);
    EXPECT_EQ(read->purposes, (std::vector<Purpose>{Purpose::updates, Purpose::notices}));
    EXPECT_EQ(write_key_certificate(*read), good);

    // Each case makes one edit to the good text and expects the reason of the first rule it
    // breaks. A format above 1 is reported as NewerFormat even when the rest is garbage, while
    // format 0 counts as unreadable.
    const std::string prefix = "the certificate is unreadable: ";
    const std::pair<std::string, std::string> cases[] = {
        {replaced(good, "format 1\n", "format 2\nanything at all"), "the certificate is in format 2, which a newer studio reads"},
        {replaced(good, "format 1", "format 0"), prefix + "it is not written the one way a statement is written"},
        {replaced(good, "certificate\n", "certificate\r\n"), prefix + "it does not begin as a certificate"},
        {replaced(good, "updates notices", "notices updates"),
         prefix + "each purpose is named once, in the order updates, notices"},
        {replaced(good, "updates notices", "updates updates"),
         prefix + "each purpose is named once, in the order updates, notices"},
        {replaced(good, "updates notices", "updates  notices"), prefix + "a purpose"},
        {replaced(good, "purposes updates notices", "purposes "), prefix + "a purpose"},
        {replaced(good, "purposes updates notices", "purposes"), prefix + "no purposes where it belongs"},
        {replaced(good, "sequence 1", "sequence 0"), prefix + "sequences start at 1"},
        {replaced(good, "sequence 1", "sequence 01"), prefix + "the sequence"},
        {replaced(good, "format 1", "format 1x"), prefix + "the format"},
        {replaced(good, "2027-12-31", "2027-02-30"), prefix + "the days are not dates"},
        {replaced(good, "2027-12-31", "2025-12-31"), prefix + "it ends before it begins"},
        {replaced(good, "\nkey ", "\nkey A"), prefix + "the key"},
        {replaced(good, "valid-until", "valid-till"), prefix + "no valid-until where it belongs"},
        {good.substr(0, good.size() - 1), prefix + "it is not written the one way a statement is written"},
        {good + "\n", prefix + "it is not written the one way a statement is written"},
        {"\xFF", prefix + "not text"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(reason_of(read_key_certificate(bytes_of(text))), expected);
}

TEST(KeyCertificate, IsValidOnBothBoundaryDaysAndNotBeyond) {
    const auto certificate = bytes_of(read_signed("certificate-1.txt"));
    const auto signature = composite_signature("certificate-1.txt", "");
    const auto check = [&](std::int64_t day, Purpose purpose = Purpose::updates, std::uint64_t lowest = 0) {
        return reason_of(check_key_certificate(certificate, signature, master_key(), purpose, day, lowest));
    };
    // Validity is inclusive: the first and last days pass and one day beyond either fails, with
    // 2026-01-01 and 2027-12-31 taken from the certificate.
    const std::int64_t first = *day_number("2026-01-01");
    const std::int64_t last = *day_number("2027-12-31");
    EXPECT_EQ(check(first - 1), "the certificate is not valid yet");
    EXPECT_EQ(check(first), "read");
    EXPECT_EQ(check(last, Purpose::notices), "read");
    EXPECT_EQ(check(last + 1), "the certificate has expired");
    // With a lowest sequence of 2, certificate 1 is refused even though its dates cover today.
    EXPECT_EQ(check(today, Purpose::updates, 2), "certificate 1 is retired: certificate 2 was accepted before");

    // Signed by the master key over another statement.
    const auto other = composite_signature("certificate-2.txt", "");
    // A valid master-key signature over a different statement must not pass for this one.
    EXPECT_EQ(reason_of(check_key_certificate(certificate, other, master_key(), Purpose::updates, today, 0)),
              "the certificate is not signed by the master key");
    // A certificate that lists only updates is refused when checked for notices.
    const auto updates_only = bytes_of(read_signed("certificate-updates-only.txt"));
    EXPECT_EQ(reason_of(check_key_certificate(updates_only, composite_signature("certificate-updates-only.txt", ""),
                                              master_key(), Purpose::notices, today, 0)),
              "the certificate does not let its key sign this file");
}

// The comment line, blank line, CRLF ending, extra spaces and unknown `other` entry are all
// tolerated. Only the three named entries are taken, each base64-decoded.
TEST(SignatureFile, TakesTheThreeEntriesInAnyOrderOnce) {
    const auto split =
        split_signature_file(" # a comment\r\n\nsignature  AQID \r\nother x\ncertificate-signature BA==\ncertificate AA==");
    ASSERT_TRUE(split) << split.error();
    EXPECT_EQ(split->signature, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(split->certificate, (std::vector<std::uint8_t>{0}));
    // A duplicate, an entry without a value, base64 with an inner space and a missing entry each
    // give their own message; an empty text counts as missing all three.
    const std::pair<std::string, std::string> cases[] = {
        {"certificate AA==\ncertificate AA==", "has `certificate` twice"},
        {"certificate\nsignature AA==", "has a `certificate` that is not base64"},
        {"signature A A==", "has a `signature` that is not base64"},
        {"certificate AA==\nsignature AA==", "does not have the certificate, its signature and the signature"},
        {"", "does not have the certificate, its signature and the signature"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(split_signature_file(text).error(), expected) << text;
}

TEST(SignedFile, NamesWhatFailed) {
    const auto check = [](const std::string& certificate, const std::string& file, Purpose purpose,
                          const std::string& signed_text) -> std::string {
        // Builds the signature file from a certificate test file and an announcement test file,
        // and reports success as the certified sequence.
        const auto verified = verify_signed_file(master_key(), purpose, bytes_of(signed_text),
                                                 signature_file(certificate, file), today, 0, site_domain);
        return verified ? "sequence " + std::to_string(*verified) : describe(verified.error());
    };
    const std::string updates = read_signed("updates-1.json");
    EXPECT_EQ(check("certificate-1.txt", "updates-1.json", Purpose::updates, updates), "sequence 1");
    // The fixture signs a file the same way whichever certificate is named, so both certificates
    // certify one signing key and the result names sequence 2.
    EXPECT_EQ(check("certificate-2.txt", "updates-1.json", Purpose::updates, updates), "sequence 2");
    // One appended space changes the message, so the file signature fails even though the
    // certificate checks out.
    EXPECT_EQ(check("certificate-1.txt", "updates-1.json", Purpose::updates, updates + " "),
              "the file is not signed by the key its certificate names");
    // A file signature of the updates purpose does not serve for notices.
    EXPECT_EQ(check("certificate-1.txt", "updates-1.json", Purpose::notices, updates),
              "the file is not signed by the key its certificate names");
    // Certificate errors come out of verify_signed_file with the same text check_key_certificate
    // gives.
    EXPECT_EQ(check("certificate-expired.txt", "updates-1.json", Purpose::updates, updates),
              "the certificate has expired");
    EXPECT_EQ(check("certificate-format-2.txt", "updates-1.json", Purpose::updates, updates),
              "the certificate is in format 2, which a newer studio reads");
    // A signature file with only a certificate fails at splitting, so the error is a signature
    // file error.
    const auto broken = verify_signed_file(master_key(), Purpose::updates, bytes_of(updates), "certificate AA==",
                                           today, 0, site_domain);
    EXPECT_EQ(describe(broken.error()),
              "the signature file does not have the certificate, its signature and the signature");
}

}  // namespace signature_test
}  // namespace morvalet::announcements
