// Fuzz target for stored transactions: any bytes read as a transaction or a
// HistoryError, never a crash. A transaction read writes a text that reads
// again and writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "versioning/stored_objects.hpp"
#include "versioning/transaction_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::versioning;
    auto transaction = read_transaction_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!transaction) return 0;
    std::string written;
    if (!write_json(*transaction, written)) return 0;  // refused values are never written
    auto again = read_transaction_bytes(written);
    if (!again) std::abort();
    std::string rewritten;
    if (!write_json(*again, rewritten) || rewritten != written) std::abort();
    return 0;
}
