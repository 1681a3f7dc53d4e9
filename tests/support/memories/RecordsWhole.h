#pragma once
// Every record of a document (both kinds, the V(as) work records too) as the
// file stores it, each as if it held data so that a record without data is
// compared in full as well. Left out: the plot's mapping (x origin and scale),
// which every drawing of the record's display writes.

#include "memories/AppDoc.h"
#include "platform/core/Archive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct RecordsWhole {
    std::vector<std::string> names;  // "impedance record 3"
    std::vector<std::vector<std::uint8_t>> stored;
};

inline RecordsWhole RecordsWholeOf(const CAppDoc& doc) {
    RecordsWhole whole;
    const auto keep = [&whole](std::string name, auto record) {  // a copy: its fields change
        platform::ArchiveWriter ar;
        ar.writeInt32(record->m_hasData);
        record->m_hasData = 1;
        record->m_xOrigin = record->m_xScale = 0;
        record->Serialize(ar);
        whole.names.push_back(std::move(name));
        whole.stored.push_back(ar.takeBytes());
    };
    for (size_t slot = 0; slot < doc.m_rta.size(); ++slot)
        keep("analyzer record " + std::to_string(slot), std::make_unique<CDocRTA>(doc.m_rta[slot]));
    for (size_t slot = 0; slot < doc.m_z.size(); ++slot)
        keep("impedance record " + std::to_string(slot), std::make_unique<CDocZ>(doc.m_z[slot]));
    return whole;
}

// The records that differ between `before` and `after`, named; empty when none does.
inline std::string RecordsChanged(const RecordsWhole& before, const RecordsWhole& after) {
    std::string changed;
    for (size_t i = 0; i < before.stored.size(); ++i)
        if (before.stored[i] != after.stored[i]) changed += (changed.empty() ? "" : ", ") + before.names[i];
    return changed;
}

}  // namespace testsupport
