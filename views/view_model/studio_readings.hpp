#pragma once
// What the views read of the studio beyond the view model: its answers are
// computed from the studio's state when asked, so they are not copied into
// every frame's record. The studio implements it; the views never see the
// studio record itself.
#include <map>
#include <vector>

#include "model/content_hash.hpp"
#include "model/object_id.hpp"
#include "playback/feeder_state.hpp"
#include "views/view_model/account_view_data.hpp"
#include "views/view_model/devices_view_data.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/plugin_choices.hpp"
#include "views/view_model/recording_analysis.hpp"
#include "views/view_model/settings.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {

class StudioReadings {
public:
    virtual AccountViewData account_view_data() const = 0;
    virtual DevicesViewData devices_view_data() const = 0;
    // Each plug-in device's state in the running output, by device.
    virtual std::map<model::ObjectId, feeder::PluginStatus> output_view_data() const = 0;
    virtual std::vector<InstrumentChoice> list_instruments() const = 0;
    virtual std::vector<PluginChoice> list_plugins() const = 0;
    // The recording's analysis once its decoder delivered it; null before.
    virtual const DecodedEntry* decoded(const model::ContentHash& recording) const = 0;
    // The settings in force and the themes found.
    virtual const Settings& settings_in_force() const = 0;
    virtual const ThemeState& themes() const = 0;

protected:
    ~StudioReadings() = default;
};

}  // namespace morvalet::studio
