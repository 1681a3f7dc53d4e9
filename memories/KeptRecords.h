#pragma once
// The records a measurement may change, whole, as its start found them. A
// measurement that does not complete puts them back field for field, so that
// nothing it gathered on the way (a partial curve, the meters' readings,
// parameters, notes, which memories show) outlives it; what the user typed
// into them meanwhile is kept (KeepNote, ImpedanceWorkbench).

#include "memories/ImpedanceRecord.h"
#include "memories/ProjectEdit.h"
#include "memories/RtaRecord.h"

#include <string>
#include <vector>

class CAppDoc;

namespace memories {

class KeptRecords {
public:
    // Both records of every slot `parts` names, the analyzer's and the
    // impedance one: a procedure hides the memories of the display it starts
    // in, whichever kind the project holds.
    void Take(const CAppDoc& doc, const ProjectParts& parts);
    // The records back as they were taken.
    void PutBack(CAppDoc& doc) const;

    // The kept Workbench impedance record, for the user's edits of the live
    // one; null when the Workbench was not kept.
    CDocZ* ImpedanceWorkbench();
    // `note` (a field of one of the document's records) was typed into: the
    // kept copy of that record takes the same text.
    void KeepNote(const CAppDoc& doc, const std::string* note);

private:
    std::vector<int> m_slots;
    std::vector<CDocRTA> m_rta;  // one per slot of m_slots
    std::vector<CDocZ> m_z;
};

}  // namespace memories
