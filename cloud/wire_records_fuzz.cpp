// Fuzz target for the readers of the sync service's answers: any bytes give
// a record or a failure text, never a crash, and a list that is accepted
// adds up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cloud/wire_records.hpp"
#include "cloud/wire_values.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace cloud = morvalet::cloud;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)cloud::read_whole_answer(text, cloud::read_remote_projects);
    (void)cloud::read_whole_answer(text, cloud::read_wire_batches);
    (void)cloud::read_whole_answer(text, cloud::read_push_answer);
    (void)cloud::read_whole_answer(text, cloud::read_stored_answer);
    (void)cloud::read_whole_answer(text, cloud::read_covers);
    if (auto list = cloud::read_whole_answer(text, cloud::read_wire_list)) {
        if (cloud::check_wire_list(*list, list->file.value_or(morvalet::units::ContentHash{}))) {
            std::uint64_t sum = 0;
            for (const auto& chunk : list->chunks) sum += chunk.length;
            if (sum != list->length) std::abort();
        }
    }
    return 0;
}
