/*
 * Implements the memory utility dialogs on a shared base. While a subclass constructor runs, the
 * base records choice groups and memory-button lists; it applies them when the dialog initialises.
 * Each subclass constructor binds its exchange, registers the button lists that depend on memory
 * data, binds its radio groups to int fields and installs an OK handler that calls a utility from
 * memories on the document. RunUtility builds a fresh dialog inside a document edit for every
 * command.
 */
#include "shell/dialogs/MemoryUtilityDialogs.h"

#include "memories/AppDoc.h"
#include "memories/MemoryUtilities.h"
#include "platform/qt/DataExchange.h"
#include "shell/app/App.h"

namespace shell {

using platform::kIdOk;
using resources::Dialog;

MemoryUtilityDialog::MemoryUtilityDialog(CApp& app, CAppDoc& doc, Dialog dialog)
    : m_pApp(&app),
      m_pDoc(&doc),
      m_dialog(resources::DialogTemplate(resources::EditionFromId(app.m_editionId), dialog)) {
    // OnInitDialog reads m_memoryButtons and m_choices, so all registrations made later in the
    // subclass constructors still take effect.
    m_dialog.setInit([this] { OnInitDialog(); });
}

MemoryUtilityDialog::Choices MemoryUtilityDialog::MemoryChoices(const resources::MemoryButtons& buttons) {
    Choices choices;
    // Button m chooses memory m + 1: the first button gives 1, the fifth gives 5.
    for (std::size_t m = 0; m < buttons.size(); ++m) choices.emplace_back(buttons[m], static_cast<int>(m + 1));
    return choices;
}

MemoryUtilityDialog::Choices MemoryUtilityDialog::ShiftChoices(const resources::ShiftButtons& buttons) {
    Choices choices;
    // Shift buttons carry their own dB value rather than a position.
    for (const resources::ShiftButton& button : buttons) choices.emplace_back(button.id, button.db);
    return choices;
}

void MemoryUtilityDialog::BindChoice(Choices choices, int& field) {
    // Every click stores its value into field. value is copied explicitly because a structured
    // binding cannot be captured directly before C++20. field must live as long as the handlers;
    // the callers pass members of the dialog itself.
    for (const auto& [id, value] : choices) m_dialog.onClicked(id, [&field, value = value] { field = value; });
    // The group is also kept so that init can tick the button whose value equals the field's value
    // at that moment.
    m_choices.emplace_back(std::move(choices), &field);
}

void MemoryUtilityDialog::OnInitDialog() {
    // Button index m stands for document record m + 1, because m_rta[0] is the Workbench. A memory
    // without data gets its button disabled.
    for (const resources::MemoryButtons* buttons : m_memoryButtons)
        for (std::size_t m = 0; m < buttons->size(); ++m)
            if (!m_pDoc->m_rta[m + 1].m_hasData) m_dialog.enable((*buttons)[m], false);
    // The chosen buttons are ticked even where they were just disabled.
    for (const auto& [choices, field] : m_choices)
        for (const auto& [id, value] : choices) m_dialog.setCheck(id, value == *field);
}

CAvgDialog::CAvgDialog(CApp& app, CAppDoc& doc) : MemoryUtilityDialog(app, doc, Dialog::MemoryAverage) {
    m_dialog.setExchange([this](platform::DataExchange& dx) {
        // Checkbox m exchanges m_useMemory[m], walking the 20 entries in step with
        // kAverageInputBoxes.
        for (std::size_t m = 0; m < m_useMemory.size(); ++m) dx.check(resources::kAverageInputBoxes[m], m_useMemory[m]);
    });
    DisableForEmptyMemories(resources::kAverageInputBoxes);
    BindChoice(MemoryChoices(resources::kAverageResultButtons), m_resultMemory);
    BindChoice(ShiftChoices(resources::kAverageShiftButtons), m_shiftDb);
    // Averaging runs only when OnOK reports success, so a failed exchange averages nothing.
    m_dialog.onClicked(kIdOk, [this] {
        if (m_dialog.OnOK()) memories::AverageMemories(*m_pDoc, m_useMemory, m_resultMemory, m_shiftDb);
    });
}

CCombineDialog::CCombineDialog(CApp& app, CAppDoc& doc, Dialog dialog, Combine combine)
    : MemoryUtilityDialog(app, doc, dialog) {
    DisableForEmptyMemories(resources::kFirstMemoryButtons);
    DisableForEmptyMemories(resources::kSecondMemoryButtons);
    BindChoice(MemoryChoices(resources::kFirstMemoryButtons), m_firstMemory);
    BindChoice(MemoryChoices(resources::kSecondMemoryButtons), m_secondMemory);
    BindChoice(MemoryChoices(resources::kCombineResultButtons), m_resultMemory);
    // The dialog closes whether or not the memories could be combined.
    m_dialog.onClicked(kIdOk, [this, combine] {
        // combine reads the fields the radio buttons set, so no exchange is needed before it. OnOK
        // follows either way.
        combine(*m_pDoc, m_firstMemory, m_secondMemory, m_resultMemory);
        m_dialog.OnOK();
    });
}

CDiffDialog::CDiffDialog(CApp& app, CAppDoc& doc)
    : CCombineDialog(app, doc, Dialog::MemoryDifference, memories::DoDifference) {}

CSumDialog::CSumDialog(CApp& app, CAppDoc& doc) : CCombineDialog(app, doc, Dialog::MemorySum, memories::SumMemories) {}

CShDialog::CShDialog(CApp& app, CAppDoc& doc)
    : MemoryUtilityDialog(app, doc, Dialog::CurveShift), m_shiftDb(app.m_lastCurveShiftDb) {
    m_dialog.setExchange([this](platform::DataExchange& dx) {
        dx.text(resources::kShiftEdit, m_shiftDb);
        // The typed shift is held to -200 through 200 dB.
        dx.range(resources::kShiftEdit, m_shiftDb, -200, 200);
    });
    DisableForEmptyMemories(resources::kShiftMemoryButtons);
    BindChoice(MemoryChoices(resources::kShiftMemoryButtons), m_memory);
    m_dialog.onClicked(kIdOk, [this] {
        if (!m_dialog.OnOK()) return;
        memories::ShiftMemory(*m_pDoc, m_memory, m_shiftDb);
        // Only an accepted shift is remembered, so a cancelled dialog keeps the earlier default
        // for next time.
        m_pApp->m_lastCurveShiftDb = m_shiftDb;
    });
}

CSmDialog::CSmDialog(CApp& app, CAppDoc& doc) : MemoryUtilityDialog(app, doc, Dialog::CurveSmooth) {
    m_dialog.setExchange([this](platform::DataExchange& dx) {
        dx.text(resources::kSmoothRangeEdit, m_rangeOctaves);
        // The smoothing range is held to 0 through 5 octaves; it starts at 0.167.
        dx.range(resources::kSmoothRangeEdit, m_rangeOctaves, 0, 5);
    });
    DisableForEmptyMemories(resources::kSmoothMemoryButtons);
    BindChoice(MemoryChoices(resources::kSmoothMemoryButtons), m_memory);
    BindChoice(ShiftChoices(resources::kSmoothShiftButtons), m_shiftDb);
    m_dialog.onClicked(kIdOk, [this] {
        if (m_dialog.OnOK()) memories::SmoothMemory(*m_pDoc, m_memory, m_rangeOctaves, m_shiftDb);
    });
}

}  // namespace shell

namespace {

// Runs a utility's dialog on the application's document, an edit of the project.
template <class Dialog>
void RunUtility(CApp& app) {
    // The dialog is a temporary inside the edit, so every command starts from defaults. Without a
    // CAppDoc, nothing runs.
    if (auto* doc = dynamic_cast<CAppDoc*>(app.Document())) doc->RunEdit([&] { Dialog(app, *doc).DoModal(); });
}

}  // namespace

// Utilities > Average, Smooth, Shift, Sum and Difference: always enabled.
void BindMemoryUtilityCommands(CApp& app) {
    using resources::Cmd;
    app.onCommand(app.Id(Cmd::UtilityAverage), [&app] { RunUtility<shell::CAvgDialog>(app); });
    app.onCommand(app.Id(Cmd::UtilitySmooth), [&app] { RunUtility<shell::CSmDialog>(app); });
    app.onCommand(app.Id(Cmd::UtilityShift), [&app] { RunUtility<shell::CShDialog>(app); });
    app.onCommand(app.Id(Cmd::UtilitySum), [&app] { RunUtility<shell::CSumDialog>(app); });
    app.onCommand(app.Id(Cmd::UtilityDifference), [&app] { RunUtility<shell::CDiffDialog>(app); });
}
