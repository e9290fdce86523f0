#pragma once
// The widths of vector registers a kernel can run its lanes in: the
// portable form (two doubles per register, which every x86-64 processor
// has), four doubles with AVX2 and FMA, eight with AVX-512. Every form does the
// same arithmetic in the same order, so all give the same samples; the
// kernels run the widest this processor has, and tests run each one.
#include <span>
#include <string_view>

namespace morvalet::dsp {

enum class LaneForm {
    portable,
    avx2,
    avx512,
};

bool lane_form_supported(LaneForm form);
// The forms this processor can run, narrowest first.
std::span<const LaneForm> available_lane_forms();
// The widest of them, worked out once.
LaneForm best_lane_form();
std::string_view lane_form_name(LaneForm form);

}  // namespace morvalet::dsp
