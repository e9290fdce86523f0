#pragma once
// For tests: the signed announcement test files of testdata/signed, made by
// tools/make-signature-vectors.mjs, with the Ed25519 halves of their
// composite signatures made here with OpenSSL from the script's seeds.
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "announcements/encoding.hpp"
#include "announcements/signature.hpp"

namespace morvalet::announcements::testing {

inline constexpr std::string_view site_domain = "site.example";
// 2026-12-16, inside the validity of the test certificates.
inline constexpr std::int64_t today = 20803;

inline std::string signed_path(const std::string& name) {
    return std::string(MORVALET_SOURCE_DIR) + "/announcements/testdata/signed/" + name;
}

inline std::string read_signed(const std::string& name) {
    std::ifstream in(signed_path(name), std::ios::binary);
    if (!in) std::abort();
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

inline CompositePublicKey master_key() {
    std::string text = read_signed("master-key.txt");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return *read_master_key(text);
}

// Ed25519 over the composite message of `message` and `context`, by the key
// of the 32-byte seed filled with `seed`.
inline std::vector<std::uint8_t> ed25519_half(std::uint8_t seed, std::string_view message, std::string_view context) {
    std::string composite = "CompositeAlgorithmSignatures2025COMPSIG-MLDSA65-Ed25519-SHA512";
    composite += static_cast<char>(context.size());
    composite += context;
    std::array<unsigned char, SHA512_DIGEST_LENGTH> digest{};
    SHA512(reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data());
    composite.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    const std::array<unsigned char, 32> secret = [&] {
        std::array<unsigned char, 32> s{};
        s.fill(seed);
        return s;
    }();
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, secret.data(), secret.size());
    EVP_MD_CTX* context_ = EVP_MD_CTX_new();
    std::vector<std::uint8_t> signature(64);
    std::size_t length = signature.size();
    if (!key || !context_ || EVP_DigestSignInit(context_, nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context_, signature.data(), &length, reinterpret_cast<const unsigned char*>(composite.data()),
                       composite.size()) != 1)
        std::abort();
    EVP_MD_CTX_free(context_);
    EVP_PKEY_free(key);
    return signature;
}

// The ML-DSA halves by file name.
inline const std::map<std::string, std::vector<std::uint8_t>>& mldsa_halves() {
    static const auto halves = [] {
        std::map<std::string, std::vector<std::uint8_t>> out;
        std::istringstream in(read_signed("mldsa-signatures.txt"));
        std::string name, context, value;
        while (in >> name) {
            if (name == "#") {
                std::getline(in, value);
                continue;
            }
            in >> context >> value;
            out[name] = *decode_base64(value);
        }
        return out;
    }();
    return halves;
}

// The composite signature of a test file: by the master key for a
// certificate (empty context), by the signing key for an announcement file.
inline std::vector<std::uint8_t> composite_signature(const std::string& name, std::string_view context) {
    auto signature = mldsa_halves().at(name);
    const bool certificate = name.starts_with("certificate");
    const auto classical = ed25519_half(certificate ? 0x11 : 0x22, read_signed(name), context);
    signature.insert(signature.end(), classical.begin(), classical.end());
    return signature;
}

inline std::string purpose_of(const std::string& file) {
    return std::string(site_domain) + (file.starts_with("notices") ? "/notices" : "/updates");
}

// The signature file of `file` under the certificate `certificate`.
inline std::string signature_file(const std::string& certificate, const std::string& file) {
    return "certificate " + encode_base64(bytes_of(read_signed(certificate))) + "\ncertificate-signature " +
           encode_base64(composite_signature(certificate, "")) + "\nsignature " +
           encode_base64(composite_signature(file, purpose_of(file))) + "\n";
}

}  // namespace morvalet::announcements::testing
