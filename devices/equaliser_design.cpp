/*
 * Designs second-order sections by matching squared magnitudes, and evaluates those sections for
 * the drawn curve. poles() turns a damping and a frequency into a1, a2 and the terms of the
 * denominator's squared magnitude. Each shape then picks three numerator terms, B0, B1 and B2,
 * which section_from() turns into b0, b1 and b2. Cutting bells and low shelves are the exact
 * inverses of their boosts, and high shelves are built from the low shelf. So design() only has to
 * build boosting bells, boosting low shelves and cuts directly.
 */
#include "devices/equaliser_design.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvalet::devices::equalizer {

namespace {

constexpr double butterworth_q = 0.7071067811865476;

// The ingredients of the squared magnitude at the band's frequency.
struct Phi {
    double phi0, phi1, phi2;
};

// Here phi0 = cos²(ω/2), phi1 = sin²(ω/2) and phi2 = sin²ω. A section's squared magnitude is then
// (b0+b1+b2)²·phi0 + (b0−b1+b2)²·phi1 − 4·b0·b2·phi2, with no complex arithmetic. At 0 Hz only
// phi0 is 1, and at Nyquist only phi1 is.
Phi phi_at(double omega) {
    const double s = std::sin(omega / 2.0);
    const double phi1 = s * s;
    const double phi0 = 1.0 - phi1;
    return {phi0, phi1, 4.0 * phi0 * phi1};
}

// Poles of damping ζ at ωp by impulse invariance, and the denominator's
// squared-magnitude terms A0, A1, A2.
struct Poles {
    double a1, a2;
    double big_a0, big_a1, big_a2;
};

// A damping above 1 gives two real poles, so cos becomes cosh. big_a0 and big_a1 are the squared
// magnitudes at 0 Hz and at Nyquist, and big_a2 is the phi2 term, −4·a2.
Poles poles(double zeta, double omega_p) {
    const double decay = std::exp(-zeta * omega_p);
    const double a1 = zeta <= 1.0
                          ? -2.0 * decay * std::cos(std::sqrt(1.0 - zeta * zeta) * omega_p)
                          : -2.0 * decay * std::cosh(std::sqrt(zeta * zeta - 1.0) * omega_p);
    const double a2 = std::exp(-2.0 * zeta * omega_p);
    const double sum = 1.0 + a1 + a2;
    const double difference = 1.0 - a1 + a2;
    return {a1, a2, sum * sum, difference * difference, -4.0 * a2};
}

double denominator_at(const Poles& p, const Phi& phi) {
    return p.big_a0 * phi.phi0 + p.big_a1 * phi.phi1 + p.big_a2 * phi.phi2;
}

// The numerator whose squared-magnitude terms are B0, B1, B2.
Section section_from(const Poles& p, double big_b0, double big_b1, double big_b2) {
    // The two roots give w = b0 + b2 and give b1, while B2 = −4·b0·b2 fixes the product of b0 and
    // b2. So b0 is the larger root of b² − w·b − B2/4. fmax keeps rounding from taking the root of
    // a small negative number, and a b0 below the smallest normal double leaves b2 at 0.
    const double root0 = std::sqrt(std::fmax(big_b0, 0.0));
    const double root1 = std::sqrt(std::fmax(big_b1, 0.0));
    const double w = (root0 + root1) / 2.0;
    Section s;
    s.a1 = p.a1;
    s.a2 = p.a2;
    s.b0 = (w + std::sqrt(std::fmax(w * w + big_b2, 0.0))) / 2.0;
    s.b1 = (root0 - root1) / 2.0;
    s.b2 = s.b0 < std::numeric_limits<double>::min() ? 0.0 : -big_b2 / (4.0 * s.b0);
    return s;
}

Section pass_through() { return Section{}; }

// The section with poles and zeros exchanged: the exact inverse response.
Section inverted(const Section& s) {
    // Dividing by b0 keeps the leading denominator coefficient at 1. A b0 too small to divide by
    // gives the pass-through section instead.
    if (s.b0 < std::numeric_limits<double>::min()) return pass_through();
    return {s.b1 / s.b0, s.b2 / s.b0, 1.0 / s.b0, s.a1 / s.b0, s.a2 / s.b0};
}

Design one(const Section& s) {
    Design d;
    d.sections[0] = s;
    d.count = 1;
    return d;
}

// B0 = A0 keeps 0 Hz at unity. Substituting B1, the numerator at ω0 becomes B0 + r2·phi1 +
// 4·phi1²·B2, which equals r1 = g²·denominator. So the centre gain is exactly g, which the tests
// check to 1e-6.
Section peak_boost(double omega0, double g, double q) {
    const Phi phi = phi_at(omega0);
    const Poles p = poles(1.0 / (2.0 * q * std::sqrt(g)), omega0);
    const double r1 = g * g * denominator_at(p, phi);
    const double r2 = g * g * (p.big_a1 - p.big_a0 + 4.0 * (phi.phi0 - phi.phi1) * p.big_a2);
    const double big_b0 = p.big_a0;
    const double big_b2 = (r1 - r2 * phi.phi1 - big_b0) / (4.0 * phi.phi1 * phi.phi1);
    const double big_b1 = r2 + big_b0 + 4.0 * (phi.phi1 - phi.phi0) * big_b2;
    return section_from(p, big_b0, big_b1, big_b2);
}

// The boosting low shelf of gain g (linear, > 1 for a boost).
Section low_shelf_boost(double omega0, double g, double q) {
    // With a = √g, the prototype's squared magnitude is g² at Ω = 0, 1 at high Ω and g at Ω = 1.
    // The corner therefore sits at half the gain in dB: 3 dB for a 6 dB shelf.
    const double a = std::sqrt(g);
    const Phi phi = phi_at(omega0);
    const Poles p = poles(1.0 / (2.0 * q), omega0 / std::sqrt(a));
    // The prototype's squared magnitude at normalised frequency Ω.
    const auto prototype = [&](double big_omega) {
        const double w2 = big_omega * big_omega;
        const double damping = a * w2 / (q * q);
        return a * a * ((a - w2) * (a - w2) + damping) /
               ((1.0 - a * w2) * (1.0 - a * w2) + damping);
    };
    // 0 Hz is matched to g², and Nyquist to the prototype at Ω = π/ω0. B2 then puts a²·denominator
    // at ω0.
    const double big_b0 = p.big_a0 * a * a * a * a;
    const double big_b1 = p.big_a1 * prototype(std::numbers::pi / omega0);
    const double big_b2 =
        (a * a * denominator_at(p, phi) - big_b0 * phi.phi0 - big_b1 * phi.phi1) / phi.phi2;
    return section_from(p, big_b0, big_b1, big_b2);
}

Design cut(bool high_pass, std::uint8_t order, double omega0, double q) {
    const Phi phi = phi_at(omega0);
    const std::size_t count = std::min<std::size_t>(order + 1u, max_sections);
    Design d;
    d.count = count;
    for (std::size_t i = 0; i < count; ++i) {
        // These are the Butterworth pole angles. With two sections they are 3π/8 and π/8, giving
        // qi ≈ 0.541 and ≈ 1.307; with one section, π/4 gives 0.7071. Only the last section, which
        // has the highest Q, is scaled by q / butterworth_q.
        const double angle = static_cast<double>(2 * (count - 1) + 1 - 2 * i) * std::numbers::pi /
                             (4.0 * static_cast<double>(count));
        double qi = 1.0 / (2.0 * std::sin(angle));
        if (i + 1 == count) qi *= q / butterworth_q;
        const Poles p = poles(1.0 / (2.0 * qi), omega0);
        if (high_pass) {
            Section s;
            s.a1 = p.a1;
            s.a2 = p.a2;
            // b0·(1 − z⁻¹)² has magnitude 4·b0·phi1, so this b0 makes the magnitude at ω0 exactly
            // qi. For a single 0.7071 section that is −3.01 dB.
            s.b0 = qi * std::sqrt(std::fmax(denominator_at(p, phi), 0.0)) / (4.0 * phi.phi1);
            s.b1 = -2.0 * s.b0;
            s.b2 = s.b0;
            d.sections[i] = s;
        } else {
            // B1 matches Nyquist to the analog low-pass at Ω = π/ω0. B0 = A0 gives unity at 0 Hz,
            // and B2 gives a magnitude of qi at ω0.
            const double big_omega = std::numbers::pi / omega0;
            const double w2 = big_omega * big_omega;
            const double big_b0 = p.big_a0;
            const double big_b1 = p.big_a1 / ((1.0 - w2) * (1.0 - w2) + w2 / (qi * qi));
            const double big_b2 =
                (denominator_at(p, phi) * qi * qi - big_b0 * phi.phi0 - big_b1 * phi.phi1) /
                phi.phi2;
            d.sections[i] = section_from(p, big_b0, big_b1, big_b2);
        }
    }
    return d;
}

}  // namespace

// One octave gives span 2 and Q = √2/1 ≈ 1.414; wider bands give lower Q.
double q_of_width(double octaves) {
    const double span = std::exp2(octaves);
    return std::sqrt(span) / (span - 1.0);
}

Design design(SectionKind kind, std::uint8_t order, double rate, double frequency, double gain_db,
              double q) {
    // The sign of gain_db only chooses between a boost and its inverse. Below 1e-9 dB, bells and
    // shelves become pass-through sections, so a flat band leaves samples unchanged. Cuts ignore
    // the gain.
    const double omega0 = 2.0 * std::numbers::pi * frequency / rate;
    const double magnitude_db = std::fabs(gain_db);
    const double g = std::pow(10.0, magnitude_db / 20.0);
    const bool flat = magnitude_db < 1e-9;
    switch (kind) {
        case SectionKind::peak: {
            if (flat) return one(pass_through());
            const Section boost = peak_boost(omega0, g, q);
            return one(gain_db < 0.0 ? inverted(boost) : boost);
        }
        case SectionKind::low_shelf: {
            if (flat) return one(pass_through());
            const Section boost = low_shelf_boost(omega0, g, q);
            return one(gain_db < 0.0 ? inverted(boost) : boost);
        }
        case SectionKind::high_shelf: {
            if (flat) return one(pass_through());
            const Section low = low_shelf_boost(omega0, g, q);
            if (gain_db < 0.0) {
                // The low shelf brought down by its own gain: flat at 0 Hz,
                // 1/g at Nyquist.
                Section s = low;
                s.b0 /= g;
                s.b1 /= g;
                s.b2 /= g;
                return one(s);
            }
            // The inverse is 1/g at 0 Hz and 1 at Nyquist. Scaling it by g gives 1 and g: a
            // boosting high shelf.
            Section s = inverted(low);
            s.b0 *= g;
            s.b1 *= g;
            s.b2 *= g;
            return one(s);
        }
        case SectionKind::high_pass:
            return cut(true, order, omega0, q);
        case SectionKind::low_pass:
            return cut(false, order, omega0, q);
    }
    return one(pass_through());
}

// A pass-through section contributes n = phi0 + phi1 = 1 over a denominator of 1. A count of 0
// leaves the product at 1, which is 0 dB.
double squared_magnitude(const Design& d, double omega) {
    const Phi phi = phi_at(omega);
    double product = 1.0;
    for (std::size_t i = 0; i < d.count; ++i) {
        const Section& s = d.sections[i];
        const double sum_b = s.b0 + s.b1 + s.b2;
        const double difference_b = s.b0 - s.b1 + s.b2;
        const double sum_a = 1.0 + s.a1 + s.a2;
        const double difference_a = 1.0 - s.a1 + s.a2;
        const double n = sum_b * sum_b * phi.phi0 + difference_b * difference_b * phi.phi1 -
                         4.0 * s.b0 * s.b2 * phi.phi2;
        const double denominator = sum_a * sum_a * phi.phi0 +
                                   difference_a * difference_a * phi.phi1 - 4.0 * s.a2 * phi.phi2;
        // A pole on the unit circle has no finite response to draw.
        if (!(denominator > 0.0)) continue;
        product *= n / denominator;
    }
    return product;
}

}  // namespace morvalet::devices::equalizer
