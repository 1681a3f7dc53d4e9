#pragma once
// The resistor, inductor and capacitor meters: small modal dialogs whose Test
// button runs one impedance sweep of the part on the jig. The view keeps
// drawing and the sweep keeps running while the dialog is open (the render
// tick runs inside its modal loop); the sweep's end hands the curve to the
// open dialog (OnSweepFinished), which shows the value and writes it into the
// Workbench notes. While a sweep is pending neither Test nor Close of any
// meter acts; a sweep that fails clears the pending flag, so the dialog can
// always be closed after it.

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
    // The meters in the order their sweeps' ends are evaluated.
    enum Meter { kResistor = 0, kInductor = 1, kCapacitor = 2 };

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
    MeterDialog(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences, Meter meter,
                resources::ProcedureDialog dialog, std::vector<resources::Ctl> readings);

    int Id(resources::Ctl control) const;
    void ShowReading(resources::Ctl control, const std::string& text);
    // The status line's "Measurement Complete." and the pending flag cleared.
    void Complete();

    CApp& m_app;
    MeasurementSequences& m_sequences;
    platform::ModalDialog m_dialog;

private:
    LoudspeakerProcedures& m_procedures;
    Meter m_meter;
    std::vector<resources::Ctl> m_readings;
    std::string m_initialStatus;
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
