#pragma once
// The factory settings each edition's "Restore Default Settings" puts back,
// and the analyzer's three-press Esc shortcut to it.

class CAppState;

namespace appstate {

// The analyzer edition's defaults. The RTA level range, the impedance
// settings, the title block and the test-leads calibration stay as they are.
void RestoreAnalyzerDefaults(CAppState& app);

// The test-system edition's defaults of the application's own fields, the
// whole test-lead curve cleared (the Workbench impedance record's copies of
// the lead resistance, units and method are its caller's).
void RestoreImpedanceDefaults(CAppState& app);

// One press of Esc: the first three in a row (with no start of the analyzer
// between them, which clears the stages) make the restore due; the stages
// then start again. True when the restore is due.
bool PressEscape(CAppState& app);

}  // namespace appstate
