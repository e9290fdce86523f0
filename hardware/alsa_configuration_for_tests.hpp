#pragma once
// For the tests: a configuration of ALSA's own in a temporary folder, in force
// while the object lives (the null PCM stands in for a sound card).
#include <alsa/asoundlib.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::hardware::testing {

class AlsaConfiguration {
public:
    explicit AlsaConfiguration(const std::string& text) {
        const auto path = folder_ / "asound.conf";
        std::ofstream(path) << text;
        if (const char* old = std::getenv("ALSA_CONFIG_PATH")) previous_ = old;
        ::setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
        snd_config_update_free_global();
    }
    ~AlsaConfiguration() {
        if (previous_)
            ::setenv("ALSA_CONFIG_PATH", previous_->c_str(), 1);
        else
            ::unsetenv("ALSA_CONFIG_PATH");
        snd_config_update_free_global();
    }
    AlsaConfiguration(const AlsaConfiguration&) = delete;
    AlsaConfiguration& operator=(const AlsaConfiguration&) = delete;

private:
    base::testing::TemporaryFolder folder_;
    std::optional<std::string> previous_;
};

}  // namespace morvalet::hardware::testing
