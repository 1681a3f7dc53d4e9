#pragma once
// Text export of the Workbench curves, for spreadsheets and other measurement
// programs: the RTA band levels of the current resolution, and the impedance
// curve in 1/24-octave bands with a parameter header, as a bare ".zma" table,
// or in the CLIO layout. Files have "\r\n" line ends and numbers with a
// decimal point whatever the locale.

#include <string>

class CAppDoc;

namespace memories {

enum class ImpedanceLayout {
    WithHeader,  // ".txt": the driver's parameters, then the rows
    RowsOnly,    // ".zma"
    Clio,
};

// The file contents, with "\n" line ends.
std::string RtaExportText(const CAppDoc& doc);
std::string ImpedanceExportText(const CAppDoc& doc, ImpedanceLayout layout);

// The commands: ask for a file, write it; a file that cannot be created is reported.
void ExportRtaData(CAppDoc& doc);
void ExportImpedanceData(CAppDoc& doc);  // the layout follows the extension chosen
void ExportImpedanceDataClio(CAppDoc& doc);

}  // namespace memories
