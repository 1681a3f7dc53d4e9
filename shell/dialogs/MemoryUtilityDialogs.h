#pragma once
// The memory utilities' dialogs: Memory Averaging, Difference and Summing,
// Curve Shifting and Curve Smoothing. Each is made anew for one use, so its
// choices start from their defaults (the shift from the last one accepted);
// when it opens, the buttons of memories without data are disabled and the
// chosen buttons ticked; OK runs the utility (memories/MemoryUtilities.h).

#include "platform/qt/ModalDialog.h"
#include "resources/MemoryUtilityDialogs.h"
#include "resources/Resources.h"

#include <array>
#include <utility>
#include <vector>

class CApp;
class CAppDoc;

namespace shell {

class MemoryUtilityDialog {
public:
    platform::ModalDialog::Result DoModal() { return m_dialog.DoModal(); }

protected:
    MemoryUtilityDialog(CApp& app, CAppDoc& doc, resources::Dialog dialog);

    // Radio buttons (id, value): choosing one makes `field` its value.
    using Choices = std::vector<std::pair<int, int>>;
    void BindChoice(Choices choices, int& field);
    static Choices MemoryChoices(const resources::MemoryButtons& buttons);
    static Choices ShiftChoices(const resources::ShiftButtons& buttons);
    // Buttons disabled when their memory has no data.
    void DisableForEmptyMemories(const resources::MemoryButtons& buttons) { m_memoryButtons.push_back(&buttons); }

    CApp* m_pApp;
    CAppDoc* m_pDoc;
    platform::ModalDialog m_dialog;

private:
    void OnInitDialog();

    std::vector<std::pair<Choices, int*>> m_choices;
    std::vector<const resources::MemoryButtons*> m_memoryButtons;
};

class CAvgDialog : public MemoryUtilityDialog {
public:
    CAvgDialog(CApp& app, CAppDoc& doc);

    std::array<int, 20> m_useMemory{};
    int m_resultMemory = 1;
    int m_shiftDb = 0;
};

// The difference and sum dialogs share their layout and behaviour.
class CCombineDialog : public MemoryUtilityDialog {
public:
    int m_firstMemory = 1;
    int m_secondMemory = 2;
    int m_resultMemory = 10;

protected:
    using Combine = bool (*)(CAppDoc& doc, int first, int second, int result);
    CCombineDialog(CApp& app, CAppDoc& doc, resources::Dialog dialog, Combine combine);
};

class CDiffDialog : public CCombineDialog {
public:
    CDiffDialog(CApp& app, CAppDoc& doc);
};

class CSumDialog : public CCombineDialog {
public:
    CSumDialog(CApp& app, CAppDoc& doc);
};

class CShDialog : public MemoryUtilityDialog {
public:
    CShDialog(CApp& app, CAppDoc& doc);

    int m_memory = 1;
    double m_shiftDb;
};

class CSmDialog : public MemoryUtilityDialog {
public:
    CSmDialog(CApp& app, CAppDoc& doc);

    int m_memory = 1;
    double m_rangeOctaves = 0.167;
    int m_shiftDb = 0;
};

}  // namespace shell
