#pragma once
// The Driver Editor: a property sheet of three pages over the driver record
// of the Workbench impedance record. Every page stores into the record when
// it is left; the Parameters page keeps V(as) in litres and cubic feet, the
// voice-coil diameter in millimetres and inches and n(0) with the two
// sensitivities in step while the user types, storing the page at once.
// OK keeps what was stored; Cancel puts the record back as it was when the
// sheet opened. The document remembers the page last shown.

#include "platform/qt/PropertySheet.h"

#include <memory>

class CApp;
struct DriverRecord;

namespace shell {

class CDbEdPg2;

class CDbEdSht {
public:
    explicit CDbEdSht(CApp& app);
    ~CDbEdSht();
    CDbEdSht(const CDbEdSht&) = delete;
    CDbEdSht& operator=(const CDbEdSht&) = delete;

    // Runs the sheet; at Cancel the record is what it was before.
    platform::PropertySheet::Result DoModal();
    platform::PropertySheet& Sheet() { return m_sheet; }

private:
    CApp* m_pApp;
    DriverRecord& m_driver;
    platform::PropertySheet m_sheet;
    std::unique_ptr<CDbEdPg2> m_parameters;
};

}  // namespace shell
