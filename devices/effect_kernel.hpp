#pragma once
// The frame shared by the ten effect kernels and their blueprints. An effect
// keeps its parameters (`Settings`, plain values) apart from its running
// state (`State`: filter memories, envelopes, delay buffers, positions,
// ramps and the rate they were built for), so that set_parameter, reset and
// take_over follow one set of rules for all of them.
//
// The concrete kernel `K` derives from EffectKernel<K, Settings, State> and
// provides:
//   static constexpr EffectKind effect;
//   static std::span<const EffectParameter<Settings>> parameters();
//   static bool valid(const Settings&);
//   void apply(const Settings&);  // recompute coefficients, point ramps at
//                                 // the new targets, from state_
//   void silence();               // zero every signal memory, settle ramps
//   K(std::uint32_t rate, std::size_t max_block);  // allocates the state,
//                                 // then calls start()
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "devices/blueprint.hpp"
#include "devices/effect.hpp"
#include "devices/effect_parameters.hpp"
#include "devices/kernel.hpp"

namespace morvalet::devices {

template <class Derived, class Settings, class State>
class EffectKernel : public Kernel {
    // Copying settings and exchanging states happen on the audio thread.
    static_assert(std::is_trivially_copyable_v<Settings>, "settings are copied on the audio thread");
    static_assert(std::is_nothrow_swappable_v<State>, "states are exchanged on the audio thread");

public:
    bool set_parameter(std::uint32_t number, KernelValue value) final {
        std::optional<Settings> next =
            accept_parameter<Settings>(settings_, Derived::parameters(), &Derived::valid, number, value);
        if (!next) return false;
        derived().apply(*next);
        settings_ = *next;
        return true;
    }

    void reset() final { derived().silence(); }

    // Exchanges running states with a kernel of the same type and applies
    // this kernel's settings again, so each ramp glides from where the
    // previous kernel was to this kernel's target instead of clicking.
    bool take_over(Kernel& old) final {
        Derived* previous = same_type_as<Derived>(old);
        if (previous == nullptr) return false;
        using std::swap;
        swap(state_, previous->state_);
        derived().apply(settings_);
        return true;
    }

    TypeIdentity as_any() const final { return typeid(Derived); }

    const Settings& settings() const { return settings_; }
    const State& state() const { return state_; }

protected:
    EffectKernel(const Settings& defaults, State state) : settings_(defaults), state_(std::move(state)) {}

    // The freshly built condition: defaults applied, every ramp at rest.
    void start() {
        derived().apply(settings_);
        derived().silence();
    }

    Settings settings_;
    State state_;

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
};

// The blueprint of effect `K`: stateless; writes the kernel's type name and
// builds kernels with their defaults.
template <class K>
class EffectBlueprint final : public Blueprint {
public:
    void fmt(std::string& out) const override { out += describe_effect(K::effect).kernel_type_name; }

    std::unique_ptr<Kernel> build(std::uint32_t sample_rate, std::size_t max_block) const override {
        return std::make_unique<K>(sample_rate, max_block);
    }

    TypeIdentity as_any() const override { return typeid(EffectBlueprint); }
};

template <class K>
SharedBlueprint make_effect_blueprint() {
    return std::make_shared<const EffectBlueprint<K>>();
}

}  // namespace morvalet::devices
