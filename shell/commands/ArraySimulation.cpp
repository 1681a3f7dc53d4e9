/*
 * Connects the array-simulation bar's edits to the dialog's fields and runs the line-array model
 * over the frequencies of the 1/24-octave band block. The results go into the document's first RTA
 * curve. DoDataExchange is the one list of controls, fields and ranges that UpdateData uses in
 * both directions. SimulateArray reads only the fields, so values typed into the bar count only
 * after UpdateData(true) has taken them.
 */
#include "shell/commands/ArraySimulation.h"

#include "engine/dsp/BandTables.h"
#include "engine/loudspeaker/LineArray.h"
#include "memories/AppDoc.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogBar.h"
#include "platform/qt/ProgressRun.h"
#include "resources/Controls.h"
#include "state/AppState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const engine::BandBlock& TwentyFourthOctaveBlock() { return engine::kBandBlocks[4]; }

// The frequency each band value of the 1/24-octave block is drawn at: band
// value b lies between upper edges b and b + 1, centred on centre b + 1 (the
// last one a 1/24 octave above the block's last centre).
std::vector<double> DrawnCentres(const CAppDoc& doc) {
    const engine::BandBlock& block = TwentyFourthOctaveBlock();
    std::vector<double> centres(static_cast<std::size_t>(block.count));
    // With block.first = F and block.count = N, centres[0] is centre F+1 and so on up to
    // centres[N-2] = centre F+N-1.
    for (int b = 0; b + 1 < block.count; ++b) centres[b] = doc.m_bandCentreHz[block.first + b + 1];
    // The last band value has no centre above it in the block, so it is drawn at the last centre
    // times 2^(1/24), about 1.0293.
    centres.back() = doc.m_bandCentreHz[block.first + block.count - 1] * std::pow(2.0, 1.0 / block.bandsPerOctave);
    return centres;
}

}  // namespace

CArraySimDlg::CArraySimDlg(CAppState& app, CAppDoc* doc, platform::DialogBar& bar, resources::Edition edition)
    : m_pApp(&app), m_pDoc(doc), m_bar(&bar), m_edition(edition) {}

void CArraySimDlg::DoDataExchange(platform::DataExchange& dx) {
    using resources::Ctl;
    struct Field {
        Ctl control;
        double* value;
        double minimum, maximum;
    };
    // With infinite bounds the range check lets the height take any number.
    const double unbounded = HUGE_VAL;
    const Field fields[] = {
        {Ctl::ArrayRadius, &m_radius, 0, 100},
        {Ctl::ArraySpacing, &m_spacing, 0, 100},
        {Ctl::ArraySpl, &m_spl, 0, 150},
        {Ctl::ArrayXOffset, &m_xOffset, -100, 100},
        {Ctl::ArrayYOffset, &m_yOffset, -100, 100},
        {Ctl::ArrayZOffset, &m_zOffset, -100, 100},
    };
    // Each edit is converted first and then checked against its range, both with the same control
    // id for this edition.
    const auto exchange = [&](const Field& f) {
        const int id = resources::ControlId(m_edition, f.control);
        dx.text(id, *f.value);
        dx.range(id, *f.value, f.minimum, f.maximum);
    };
    for (const Field& f : fields) exchange(f);
    // The driver count is an int, so it is exchanged on its own and not through the table of
    // doubles.
    const int count = resources::ControlId(m_edition, Ctl::ArrayDriverCount);
    dx.text(count, m_driverCount);
    dx.range(count, m_driverCount, 0, 10000);
    exchange({Ctl::ArrayDistance, &m_distance, -10000, 10000});
    exchange({Ctl::ArrayHeight, &m_height, -unbounded, unbounded});
    exchange({Ctl::ArrayHorizontalShift, &m_horizontalShift, -100, 100});
}

bool CArraySimDlg::UpdateData(bool save) {
    return m_bar->updateData(save, [this](platform::DataExchange& dx) { DoDataExchange(dx); });
}

bool CArraySimDlg::SimulateArray() {
    if (!m_pDoc) return false;
    engine::LineArray array;
    array.radius = m_radius;
    array.spacing = m_spacing;
    array.xOffset = m_xOffset;
    array.yOffset = m_yOffset;
    array.zOffset = m_zOffset;
    array.driverCount = m_driverCount;
    array.distance = m_distance;
    array.height = m_height;
    array.horizontalShift = m_horizontalShift;
    const std::vector<double> centres = DrawnCentres(*m_pDoc);
    // The model gets the driver sensitivity as an offset from the default SPL calibration: a
    // sensitivity 3 dB above that default gives +3.
    const double offsetDb = m_spl - m_pApp->m_splCalDefault;
    std::vector<double> levels(centres.size());

    // Up to kDriversComputedInPlace drivers the curve is computed here. Above that it runs with a
    // progress window of one step per frequency, and done is false when the run was cancelled.
    const bool done =
        m_driverCount <= kDriversComputedInPlace
            ? engine::SimulateLineArray(array, centres, offsetDb, levels)
            : platform::RunWithProgress("Simulating the line array...", static_cast<int>(centres.size()),
                                        [&](const platform::ProgressReport& report) {
                                            return engine::SimulateLineArray(array, centres, offsetDb, levels, report);
                                        });
    if (!done) return false;
    // Only the block's slots of m_rta[0] change, starting at its first band, one level per drawn
    // centre.
    std::copy(levels.begin(), levels.end(), m_pDoc->m_rta[0].m_level.begin() + TwentyFourthOctaveBlock().first);
    return true;
}
