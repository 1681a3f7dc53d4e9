// The array-simulation bar: its values shown when the frame opens, and its
// Calculate button.

#include "shell/frame/MainFrame.h"

void CMainFrame::CreateArraySimulation() {
    m_arraySimBar = std::make_unique<CArraySimDlg>(m_app, m_pDoc, BarOf(resources::Bar::ArraySim), m_edition);
    m_arraySimBar->UpdateData(false);
    onCommand(Id(resources::Cmd::ArraySimCalculate), [this] {
        if (!m_arraySimBar->UpdateData(true) || !m_arraySimBar->SimulateArray()) return;
        if (m_links.invalidateView) m_links.invalidateView();
        if (m_links.buildMeasurementNotes) m_links.buildMeasurementNotes();
    });
}
