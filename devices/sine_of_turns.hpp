#pragma once
// A sine of a phase counted in turns, for the instruments' oscillators: the
// library's sine costs several times more than this polynomial, which stays
// within a few parts in 1e16 of it, far below what a 32-bit sample can show.
namespace morvalet::devices {

// sin(2π × turns) for turns in [0, 1].
inline double sine_of_turns(double turns) {
    // Folded into [−0.25, 0.25] turns, where the sine's odd series through
    // the 21st power errs by less than 2e-18. `sum` builds −sin(x) / x.
    double folded = turns;
    if (turns >= 0.75) {
        folded = turns - 1.0;
    } else if (turns >= 0.25) {
        folded = 0.5 - turns;
    }
    const double x = 6.283185307179586 * folded;
    const double x2 = x * x;
    double sum = -1.0 / 51090942171709440000.0;  // −1/21!
    sum = sum * x2 + 1.0 / 121645100408832000.0;  // 1/19!
    sum = sum * x2 - 1.0 / 355687428096000.0;     // −1/17!
    sum = sum * x2 + 1.0 / 1307674368000.0;       // 1/15!
    sum = sum * x2 - 1.0 / 6227020800.0;          // −1/13!
    sum = sum * x2 + 1.0 / 39916800.0;            // 1/11!
    sum = sum * x2 - 1.0 / 362880.0;              // −1/9!
    sum = sum * x2 + 1.0 / 5040.0;                // 1/7!
    sum = sum * x2 - 1.0 / 120.0;                 // −1/5!
    sum = sum * x2 + 1.0 / 6.0;                   // 1/3!
    sum = sum * x2 - 1.0;
    return -x * sum;
}

}  // namespace morvalet::devices
