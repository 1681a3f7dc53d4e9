/*
 * Keeps whole copies of the analyzer and impedance records for the slots a measurement may change,
 * and restores them by position. m_slots, m_rta and m_z are parallel vectors, so entry i of each
 * belongs to the same slot.
 */
#include "memories/KeptRecords.h"

#include "memories/AppDoc.h"

namespace memories {

void KeptRecords::Take(const CAppDoc& doc, const ProjectParts& parts) {
    m_slots.clear();
    m_rta.clear();
    m_z.clear();
    // Slots are collected in ascending order, so slot 0 comes first whenever it was kept.
    for (int slot = 0; slot < kProjectRecordCount; ++slot)
        if (parts.HoldsRecord(slot)) m_slots.push_back(slot);
    m_rta.reserve(m_slots.size());
    m_z.reserve(m_slots.size());
    for (int slot : m_slots) {
        m_rta.push_back(doc.m_rta[slot]);
        m_z.push_back(doc.m_z[slot]);
    }
}

void KeptRecords::PutBack(CAppDoc& doc) const {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        doc.m_rta[m_slots[i]] = m_rta[i];
        doc.m_z[m_slots[i]] = m_z[i];
    }
}

// Relies on the ascending order: the Workbench can only be the first kept slot.
CDocZ* KeptRecords::ImpedanceWorkbench() { return !m_slots.empty() && m_slots.front() == 0 ? &m_z.front() : nullptr; }

// Matches by address, so only a field of one of the document's live records in a kept slot updates
// the kept copy; any other pointer changes nothing.
void KeptRecords::KeepNote(const CAppDoc& doc, const std::string* note) {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const CDocRTA& rta = doc.m_rta[m_slots[i]];
        if (note == &rta.m_notes) m_rta[i].m_notes = *note;
        if (note == &rta.m_scopeNotes) m_rta[i].m_scopeNotes = *note;
        if (note == &doc.m_z[m_slots[i]].m_notes) m_z[i].m_notes = *note;
    }
}

}  // namespace memories
