#pragma once
// The resistor, inductor and capacitor meters: small modal dialogs whose Test
// button runs one impedance sweep of the part on the jig. The view keeps
// drawing and the sweep keeps running while the dialog is open (the render
// tick runs inside its modal loop); the sweep's sequence ends with the
// dialog's reading of the curve (OnSweepFinished), which shows the value and
// writes it into the Workbench notes. While a sequence runs neither Test nor
// Close of any meter acts; whichever way it ends, the dialog can be closed
// after it.

#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"

#include <string>
#include <vector>

class CApp;

namespace shell {

class LoudspeakerProcedures;
class MeasurementSequences;

class MeterDialog {
public:
    virtual ~MeterDialog() = default;
    MeterDialog(const MeterDialog&) = delete;
    MeterDialog& operator=(const MeterDialog&) = delete;

    platform::ModalDialog::Result DoModal() { return m_dialog.DoModal(); }
    platform::ModalDialog& Dialog() { return m_dialog; }

    // Test: clears the Workbench and sweeps, unless a measurement runs.
    void OnTest();
    // The sweep's curve is in the Workbench: show and note the reading.
    virtual void OnSweepFinished() = 0;

protected:
    MeterDialog(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences,
                resources::ProcedureDialog dialog, std::vector<resources::Ctl> readings);

    int Id(resources::Ctl control) const;
    void ShowReading(resources::Ctl control, const std::string& text);
    // The status line's "Measurement Complete.".
    void Complete();

    CApp& m_app;
    MeasurementSequences& m_sequences;
    platform::ModalDialog m_dialog;

private:
    LoudspeakerProcedures& m_procedures;
    // The status line, then the readings.
    std::vector<resources::Ctl> m_texts;
};

class CMeasure_R final : public MeterDialog {
public:
    CMeasure_R(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences);
    void OnSweepFinished() override;
};

class CMeasure_L final : public MeterDialog {
public:
    CMeasure_L(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences);
    void OnSweepFinished() override;

private:
    void EvaluateSweep();
};

class CMeasure_C final : public MeterDialog {
public:
    CMeasure_C(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences);
    void OnSweepFinished() override;

private:
    void EvaluateSweep();
};

}  // namespace shell
