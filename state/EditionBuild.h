#pragma once
// The three values each program is built with; nothing else differs at build time.

namespace appstate {

struct EditionBuild {
    const char* version;      // shown by the splash and the About box
    const char* editionId;    // tested at run time: "Quorvix_3" or "Kelb"
    double rtaRecordVersion;  // written into every RTA record
    const char* programName;  // names the settings file and the data folder
};

inline constexpr EditionBuild kQuorvixBuild{"3.5.4", "Quorvix_3", 5.0, "Quorvix"};
inline constexpr EditionBuild kKelbBuild{"1.0.2", "Kelb", 6.0, "Kelb"};

}  // namespace appstate
