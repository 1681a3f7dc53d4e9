// The notes panel of a printed impedance page: under the plot, an entry for
// each shown curve with its driver parameters and notes. It belongs to the
// printed page only; the screen never shows it.

#include "view/AppView.h"

void CAppView::DrawImpedanceNotesPanel(platform::DrawingContext&) {}
