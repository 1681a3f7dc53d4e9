#pragma once
// File > Print, Print Preview and Print Setup: the printer (a real one or a
// PDF file, as chosen in the print dialog) and its page settings, kept from
// one job to the next, and the print loop run on it (platform/core/Printing.h).
// Pages are drawn at 300 dots per inch into the printer's printable area.

#include <memory>
#include <string>

#include "platform/core/Printing.h"

namespace platform {

inline constexpr int kPrinterDotsPerInch = 300;

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The print dialog, then the job on the printer or file chosen there.
    // `documentName` names the job (and the PDF file the dialog offers).
    void Print(PrintClient& client, const std::string& documentName);
    // A preview window that draws the job until the user closes it (or prints from it).
    void Preview(PrintClient& client, const std::string& documentName);
    // Paper size, orientation and margins for the jobs that follow.
    void Setup();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
