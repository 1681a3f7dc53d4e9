/*
 * Keeps each control's two edition ids in a constant table indexed by Ctl; at() throws
 * std::out_of_range for a value outside it, Ctl::Count included.
 */
#include "resources/Controls.h"

#include <array>

namespace resources {
namespace {

struct ControlRow {
    int quorvix;
    int kelb;
};

constexpr std::array<ControlRow, static_cast<int>(Ctl::Count)> kControls{{
#define RESOURCE_CONTROL(name, quorvix, kelb) {quorvix, kelb},
#include "resources/ControlList.h"
#undef RESOURCE_CONTROL
}};

}  // namespace

int ControlId(Edition edition, Ctl control) {
    const auto& row = kControls.at(static_cast<std::size_t>(control));
    return edition == Edition::Kelb ? row.kelb : row.quorvix;
}

}  // namespace resources
