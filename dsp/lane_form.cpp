#include "dsp/lane_form.hpp"

#include <array>
#include <cstddef>

namespace morvalet::dsp {

bool lane_form_supported(LaneForm form) {
    // Needed when a kernel is made before main, by a static object.
    __builtin_cpu_init();
    switch (form) {
        case LaneForm::portable:
            return true;
        // The wide forms use fused multiply-adds where they round as the
        // portable form's two operations do.
        case LaneForm::avx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
        case LaneForm::avx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                   __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }
    return false;
}

std::span<const LaneForm> available_lane_forms() {
    static const auto found = [] {
        struct Found {
            std::array<LaneForm, 3> forms{};
            std::size_t count = 0;
        } out;
        for (const LaneForm form : {LaneForm::portable, LaneForm::avx2, LaneForm::avx512})
            if (lane_form_supported(form)) out.forms[out.count++] = form;
        return out;
    }();
    return std::span(found.forms).first(found.count);
}

LaneForm best_lane_form() {
    static const LaneForm best = available_lane_forms().back();
    return best;
}

std::string_view lane_form_name(LaneForm form) {
    switch (form) {
        case LaneForm::portable:
            return "portable";
        case LaneForm::avx2:
            return "avx2";
        case LaneForm::avx512:
            return "avx512";
    }
    return "unknown";
}

}  // namespace morvalet::dsp
