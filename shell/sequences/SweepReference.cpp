// The reference spectrum that sweep measurements divide the response by.

#include "engine/impedance/SweepReference.h"
#include "memories/AppDoc.h"
#include "shell/app/App.h"

#include <algorithm>

bool CApp::BuildSweepReference(int fftSize, double sampleRate) {
    if (!m_pDoc) return false;
    // The reference transform holds at most 65536 samples of the table, whatever its length.
    const int length = std::min(m_sweepLength, engine::kMaxSweepReferenceSamples);
    return engine::BuildSweepReference(m_pDoc->m_sweepTable, length, sampleRate, fftSize, m_sweepReference);
}
