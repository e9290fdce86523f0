#pragma once
// The start screen as the studio sees it: a view shown over the whole
// window while no project is open, whose recent rows the studio replaces
// when the recent projects list changes.
#include <string>
#include <vector>

#include "views/interface/view.hpp"

namespace morvalet::studio {

// One project opened lately on this computer, as the start screen lists it.
struct RecentProjectRow {
    std::string name;
    std::string path;      // the project's folder
    std::string location;  // empty in the default projects folder, else the parent with the home written short
    std::string age;       // how long ago it was opened
    bool missing = false;  // the folder no longer holds the project
    friend bool operator==(const RecentProjectRow&, const RecentProjectRow&) = default;
};

class StartScreen : public views::View {
public:
    // The recent rows are replaced whole; the screen keeps its focus rules.
    virtual void replace_recent(std::vector<RecentProjectRow> rows) = 0;
};

}  // namespace morvalet::studio
