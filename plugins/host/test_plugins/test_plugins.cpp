// The CLAP module of the host's tests. Its factory offers a gain effect and
// a tone instrument, and reports one index more than it has descriptors,
// with nothing at index 1. Compile definitions make the variants that fail
// at each step of opening.
//
// When MORVALET_TEST_PLUGIN_JOURNAL names a file, the entry appends a line
// there for every init and deinit, so a test sees them paired.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugins/host/clap_interface.h"

namespace {

void note(const char* what, const char* detail) {
    const char* journal = std::getenv("MORVALET_TEST_PLUGIN_JOURNAL");
    if (!journal || !*journal) return;
    if (std::FILE* file = std::fopen(journal, "a")) {
        std::fprintf(file, "%s %s\n", what, detail);
        std::fclose(file);
    }
}

const char* const gain_features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PORT_STEREO, nullptr};
const char* const tone_features[] = {"synthesizer", CLAP_PLUGIN_FEATURE_INSTRUMENT, nullptr};

const clap_plugin_descriptor_t gain_descriptor = {
    {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION},
    "org.morvalet.test.gain", "Test Gain", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
    "Scales its input", gain_features,
};
const clap_plugin_descriptor_t tone_descriptor = {
    {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION},
    "org.morvalet.test.tone", "Test \"Tone\"\n", nullptr, nullptr, nullptr, nullptr, "\xff" "2",
    "Plays a sine per note", tone_features,
};

uint32_t plugin_count(const clap_plugin_factory_t*) { return 3; }

const clap_plugin_descriptor_t* plugin_descriptor(const clap_plugin_factory_t*, uint32_t index) {
    switch (index) {
        case 0: return &gain_descriptor;
        case 2: return &tone_descriptor;
        default: return nullptr;
    }
}

const clap_plugin_t* create_plugin(const clap_plugin_factory_t*, const clap_host_t*, const char*) { return nullptr; }

const clap_plugin_factory_t factory = {plugin_count, plugin_descriptor, create_plugin};

bool entry_init(const char* path) {
    note("init", path);
#ifdef MORVALET_TEST_INIT_REFUSED
    return false;
#else
    return true;
#endif
}

void entry_deinit() { note("deinit", "-"); }

const void* entry_get_factory(const char* id) {
#ifdef MORVALET_TEST_NO_FACTORY
    (void)id;
    return nullptr;
#else
    return std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
#endif
}

}  // namespace

// Without the entry's symbol the module is no CLAP plug-in at all.
#ifdef MORVALET_TEST_NO_ENTRY
#define MORVALET_TEST_ENTRY_NAME other_entry
#else
#define MORVALET_TEST_ENTRY_NAME clap_entry
#endif

extern "C" __attribute__((visibility("default"))) const clap_plugin_entry_t MORVALET_TEST_ENTRY_NAME = {
#ifdef MORVALET_TEST_VERSION_ZERO
    {0, 9, 0},
#else
    {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION},
#endif
    entry_init,
    entry_deinit,
    entry_get_factory,
};
