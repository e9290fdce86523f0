/*
 * Lists the studio's plugins as choices for the view.
 */
#include "views/view_model/plugin_choices.hpp"

#include "application/studio/record/studio.hpp"

namespace morvalet::studio {

std::vector<PluginChoice> Studio::list_plugins() const { return plugin_choices(plugins); }

}  // namespace morvalet::studio
