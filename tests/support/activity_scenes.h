#pragma once

#include <string>

namespace game::testing {

// The screen class each level opens (level 1 first).
inline constexpr const char* kActivityScenes[] = {
    "FaceSpa",          // 1: face spa
    "MakeUp",           // 2: make-up
    "GirlDressup",      // 3: dress-up
    "TruckCleaning",    // 4: truck cleaning
    "VanDecoration",    // 5: van decoration
    "CandyMaking",      // 6: candy making
    "CandyDecoration",  // 7: candy decoration
    "EatingView",       // 8: serving the customer
};

// The screen class that level `level` (1 to 8) opens.
inline std::string activityScene(int level) { return kActivityScenes[level - 1]; }

}  // namespace game::testing
