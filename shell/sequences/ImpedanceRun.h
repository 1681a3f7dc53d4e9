#pragma once
// What an impedance procedure's sequence shares between its steps, and what
// it keeps of the program as its start found it. Each procedure's kept start
// derives from KeptImpedanceRun and lists its own fields once, together with
// the run's (RunFields); the records it may change are kept whole (`parts`,
// `records`); the sequence's one `restore` puts them all back
// (MeasurementSequences::StartImpedanceSequence). What the user types into
// the Workbench meanwhile goes into the kept start too (KeepUserEdit): a
// put-back undoes the procedure's changes, never the user's.

#include "engine/procedures/SequenceHost.h"
#include "memories/KeptRecords.h"
#include "shell/sequences/KeptFields.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace shell {

// The impedance procedure's run as its sweeps see it, and the fields every
// impedance procedure's sequence may change: what a sweep borrows, the
// records of `parts`, the display ranges its end moves, the results of the
// analysis routines.
class ImpedanceRunStart {
public:
    virtual ~ImpedanceRunStart() = default;
    virtual void Take(CApp& app) = 0;
    virtual void PutBack(CApp& app) = 0;
    // The user's edit of the Workbench impedance record, made while the run
    // goes on, applied to what the run keeps of the Workbench as well.
    virtual void KeepUserEdit(CApp&, const std::function<void(CDocZ&)>& edit) {
        if (CDocZ* workbench = records.ImpedanceWorkbench()) edit(*workbench);
    }

    // The parts of the project the procedure may change (the Workbench and the
    // capture ring unless it says more), as its start found them: they tell
    // whether its end changed the project, and the capture ring comes back
    // from them, the records from `records`.
    memories::ProjectParts parts = memories::ProjectParts::Workbench().WithCapture();
    memories::ProjectSnapshot project;
    memories::KeptRecords records;

    SweepStartFields sweep;
    // Not fields of the application: the status text and the impedance bar's
    // range lists (ohms, low and high frequency) as they showed.
    std::string status;
    std::array<int, 3> impedanceBarItems{-1, -1, -1};

    // Shown from a sweep's start to its end.
    std::optional<engine::procedures::WaitCursorHold> waitCursor;
    // A sweep's start has raised the running flags and its end has not yet stopped them.
    bool sweeping = false;

protected:
    template <class F>
    void RunFields(CApp& app, F f) {
        sweep.Fields(app, f);
        f(app.m_impedanceBufferCount, impedanceBufferCount), f(app.m_sweepLength, sweepLength);
        f(app.m_maxZ, maxZ), f(app.m_zMinFreq, zMinFreq), f(app.m_zMaxFreq, zMaxFreq);
        f(app.m_estimatedRe, estimatedRe), f(app.m_resonanceBin, resonanceBin);
        f(app.m_analyzerFftSize, analyzerFftSize);
        if (CAppView* view = app.m_pView) f(view->m_captureIndex, captureIndex);
    }

private:
    int impedanceBufferCount = 0, sweepLength = 0, analyzerFftSize = 0, captureIndex = 0, resonanceBin = 0;
    double maxZ = 0, zMinFreq = 0, zMaxFreq = 0, estimatedRe = 0;
};

// A procedure's kept start: Derived::Fields(app, f) names the run's fields
// (RunFields) and the procedure's own.
template <class Derived>
class KeptImpedanceRun : public ImpedanceRunStart {
public:
    void Take(CApp& app) final {
        static_cast<Derived*>(this)->Fields(app, [](auto& live, auto& kept) { kept = live; });
    }
    void PutBack(CApp& app) final {
        static_cast<Derived*>(this)->Fields(app, [](auto& live, auto& kept) { live = kept; });
    }
};

// The kept start of a procedure that changes nothing beyond its run.
struct ImpedanceRunOnly final : KeptImpedanceRun<ImpedanceRunOnly> {
    template <class F>
    void Fields(CApp& app, F f) {
        RunFields(app, f);
    }
};

}  // namespace shell
