/*
 * Builds a dialog from a template, with its controls laid out in one column, and routes their
 * notices to per-control handlers, with defaults for OK and Cancel. The outcome is recorded once
 * in ended, either by EndDialog or by the rejected signal, and later calls leave it as it is.
 * DoModal clears it, loads the controls from the data, runs the init hook, which may already end
 * the dialog, and only then runs the modal loop. A cancel guard is asked on Esc, on the close
 * button and on the Cancel button.
 */
#include "platform/qt/ModalDialog.h"

#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogParent.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TemplateControls.h"
#include "platform/qt/WindowCaption.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QPalette>
#include <QVBoxLayout>

#include <map>

namespace platform {
namespace {

// Esc and the close button reach reject(): the guard may keep the dialog open.
class GuardedDialog final : public QDialog {
public:
    explicit GuardedDialog(QWidget* parent) : QDialog(parent) {}
    std::function<bool()> mayCancel;
    // A guard that returns false leaves the dialog shown; without a guard it closes.
    void reject() override {
        if (!mayCancel || mayCancel()) QDialog::reject();
    }
};

}  // namespace

struct ModalDialog::Impl {
    explicit Impl(ModalDialog& owner)
        : owner(owner), controls([this](const ControlNotice& notice) { notify(notice); }) {}

    ModalDialog& owner;
    TemplateControls controls;
    GuardedDialog dialog{dialogParent()};
    // One handler per control id: registering again replaces the last one.
    std::map<int, std::function<void()>> clicked, textChanged;
    // Empty while the dialog runs; the first result set stands.
    std::optional<Result> ended;

    void notify(const ControlNotice& notice) {
        if (notice.kind == ControlNotice::Kind::Clicked) {
            // When the guard refuses, a Cancel click stops here and not even its own handler runs.
            if (notice.controlId == kIdCancel && dialog.mayCancel && !dialog.mayCancel()) return;
            const auto handler = clicked.find(notice.controlId);
            if (handler != clicked.end()) handler->second();
            // OK with no handler of its own falls back to OnOK; one with a handler ends the dialog
            // only if the handler does.
            if (notice.controlId == kIdOk && handler == clicked.end()) owner.OnOK();
            // Cancel still ends with Cancel after its handler; if the handler already ended the
            // dialog, EndDialog changes nothing.
            if (notice.controlId == kIdCancel) owner.EndDialog(Result::Cancel);
        } else if (notice.kind == ControlNotice::Kind::TextChanged) {
            if (const auto handler = textChanged.find(notice.controlId); handler != textChanged.end())
                handler->second();
        }
    }
};

ModalDialog::ModalDialog(const DialogTemplate& tmpl)
    : m_impl(std::make_unique<Impl>(*this)), m_templateId(tmpl.templateId) {
    QDialog& dialog = m_impl->dialog;
    dialog.setWindowTitle(qtString(tmpl.caption));
    // The object name carries the template id: template 101 gives "dialog101".
    dialog.setObjectName(QStringLiteral("dialog%1").arg(tmpl.templateId));
    auto* column = new QVBoxLayout(&dialog);
    m_impl->controls.build(tmpl.groups, &dialog, column);
    reserveCaption(*column, dialog.windowTitle());
    // Esc and the close button cancel, as Cancel does.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [this] {
        // Checked first, so a result that EndDialog recorded before the dialog closed is not
        // turned into Cancel.
        if (!m_impl->ended) m_impl->ended = Result::Cancel;
    });
}

ModalDialog::~ModalDialog() = default;

void ModalDialog::onClicked(int id, std::function<void()> handler) { m_impl->clicked[id] = std::move(handler); }

void ModalDialog::onTextChanged(int id, std::function<void()> handler) { m_impl->textChanged[id] = std::move(handler); }

void ModalDialog::setCancelGuard(std::function<bool()> mayCancel) { m_impl->dialog.mayCancel = std::move(mayCancel); }

bool ModalDialog::UpdateData(bool save) {
    // A dialog without an exchange function still goes through updateData.
    return updateData(save, [this](DataExchange& dx) {
        if (m_exchange) m_exchange(dx);
    });
}

bool ModalDialog::OnOK() {
    // A save that fails keeps the dialog open and returns false.
    if (!UpdateData(true)) return false;
    EndDialog(Result::Ok);
    return true;
}

void ModalDialog::EndDialog(Result result) {
    // Later calls are ignored, so the first result is the one DoModal returns.
    if (m_impl->ended) return;
    m_impl->ended = result;
    m_impl->dialog.done(static_cast<int>(result));
}

ModalDialog::Result ModalDialog::DoModal() {
    // Cleared so that the same object can be shown again.
    m_impl->ended.reset();
    UpdateData(false);
    if (m_init) m_init();
    // An init hook that ended the dialog skips the modal loop altogether.
    if (m_impl->ended) return *m_impl->ended;
    RunModal(m_impl->dialog, *this);
    // A loop that ends with no result recorded counts as Cancel.
    return m_impl->ended.value_or(Result::Cancel);
}

bool ModalDialog::hasControl(int id) const { return m_impl->controls.find(id) != nullptr; }
void ModalDialog::setText(int id, std::string_view text) { m_impl->controls.setText(id, text); }
std::string ModalDialog::text(int id) const { return m_impl->controls.text(id); }
void ModalDialog::setCheck(int id, bool checked) { m_impl->controls.setCheck(id, checked); }
bool ModalDialog::isChecked(int id) const { return m_impl->controls.isChecked(id); }
void ModalDialog::setFocus(int id) { m_impl->controls.setFocus(id); }
void ModalDialog::selectAllText(int id) { m_impl->controls.selectAllText(id); }
bool ModalDialog::isEnabled(int id) const { return m_impl->controls.isEnabled(id); }
void ModalDialog::enable(int id, bool enabled) { m_impl->controls.enable(id, enabled); }
void ModalDialog::setTextStyle(int id, const TextStyle& style) {
    QWidget* control = m_impl->controls.find(id);
    if (!control) return;
    // Takes the family; a pixelHeight of zero or less keeps the default size, bold is always set,
    // so false clears it, and a color changes only the window text.
    QFont font(qtString(style.family));
    if (style.pixelHeight > 0) font.setPixelSize(style.pixelHeight);
    font.setBold(style.bold);
    control->setFont(font);
    if (style.color) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, QColor(style.color->r, style.color->g, style.color->b));
        control->setPalette(palette);
    }
}
QWidget* ModalDialog::qtControl(int id) const { return m_impl->controls.find(id); }
QWidget* ModalDialog::qtDialog() const { return &m_impl->dialog; }

}  // namespace platform
