/*
 * Builds each page's controls from its template into a widget the tab widget owns, and routes the
 * controls' text-change notices to handlers by control id. The sheet wraps a QDialog holding the
 * tabs and OK and Cancel; the user's tab changes go through TabChosen, which saves the active page
 * before Activate shows the new one and puts the tab back when the save fails. Tab changes made by
 * the code block the tab widget's signals, so they never re-enter TabChosen. The result is
 * recorded once in ended and read by DoModal after the run.
 */
#include "platform/qt/PropertySheet.h"

#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogParent.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TemplateControls.h"
#include "platform/qt/WindowCaption.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace platform {
// ---- Pages ---------------------------------------------------------------------

struct PropertyPage::Impl {
    Impl()
        : controls([this](const ControlNotice& notice) {
              // Only typing reaches handlers; other notices, and ids without a handler, are
              // ignored.
              if (notice.kind != ControlNotice::Kind::TextChanged) return;
              if (const auto handler = textChanged.find(notice.controlId); handler != textChanged.end())
                  handler->second();
          }) {}

    // The tab widget deletes it with the dialog; destroying the page does not.
    QWidget* widget = nullptr;  // owned by the sheet's tabs
    TemplateControls controls;
    std::map<int, std::function<void()>> textChanged;
};

PropertyPage::PropertyPage(const DialogTemplate& tmpl, QWidget* parent) : m_impl(std::make_unique<Impl>()) {
    m_impl->widget = new QWidget(parent);
    // Template 12 gives the object name "page12".
    m_impl->widget->setObjectName(QStringLiteral("page%1").arg(tmpl.templateId));
    auto* column = new QVBoxLayout(m_impl->widget);
    m_impl->controls.build(tmpl.groups, m_impl->widget, column);
    // The stretch below keeps the controls at the top of the page.
    column->addStretch(1);
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::onTextChanged(int id, std::function<void()> handler) {
    m_impl->textChanged[id] = std::move(handler);
}

bool PropertyPage::UpdateData(bool save) {
    return updateData(save, [this](DataExchange& dx) {
        if (m_exchange) m_exchange(dx);
    });
}

bool PropertyPage::hasControl(int id) const { return m_impl->controls.find(id) != nullptr; }
void PropertyPage::setText(int id, std::string_view text) { m_impl->controls.setText(id, text); }
std::string PropertyPage::text(int id) const { return m_impl->controls.text(id); }
void PropertyPage::setCheck(int id, bool checked) { m_impl->controls.setCheck(id, checked); }
bool PropertyPage::isChecked(int id) const { return m_impl->controls.isChecked(id); }
void PropertyPage::setFocus(int id) { m_impl->controls.setFocus(id); }
void PropertyPage::selectAllText(int id) { m_impl->controls.selectAllText(id); }
QWidget* PropertyPage::qtControl(int id) const { return m_impl->controls.find(id); }

// ---- The sheet -----------------------------------------------------------------

struct PropertySheet::Impl {
    QDialog dialog{dialogParent()};
    QTabWidget* tabs = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    // Empty while the sheet runs; end keeps the first result, so a later click or done cannot
    // change it.
    std::optional<Result> ended;

    void end(Result result) {
        if (ended) return;
        ended = result;
        dialog.done(static_cast<int>(result));
    }
};

PropertySheet::PropertySheet(const PropertySheetTemplate& tmpl) : m_impl(std::make_unique<Impl>()) {
    QDialog& dialog = m_impl->dialog;
    dialog.setWindowTitle(qtString(tmpl.caption));
    auto* column = new QVBoxLayout(&dialog);
    m_impl->tabs = new QTabWidget(&dialog);
    column->addWidget(m_impl->tabs);
    for (const DialogTemplate& page : tmpl.pages) {
        // The constructor is private to the friend sheet, so make_unique cannot reach it.
        m_pages.push_back(std::unique_ptr<PropertyPage>(new PropertyPage(page, m_impl->tabs)));
        m_impl->tabs->addTab(m_pages.back()->m_impl->widget, qtString(page.caption));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_impl->ok = new QPushButton(QStringLiteral("OK"), &dialog);
    m_impl->ok->setDefault(true);
    m_impl->cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    buttons->addWidget(m_impl->ok);
    buttons->addWidget(m_impl->cancel);
    column->addLayout(buttons);
    reserveCaption(*column, dialog.windowTitle());

    QObject::connect(m_impl->tabs, &QTabWidget::currentChanged, &dialog, [this](int index) { TabChosen(index); });
    QObject::connect(m_impl->ok, &QPushButton::clicked, &dialog, [this] { OnOK(); });
    QObject::connect(m_impl->cancel, &QPushButton::clicked, &dialog, [this] { m_impl->end(Result::Cancel); });
    // Esc and the close button cancel, as Cancel does.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [this] {
        // A rejection after end has already recorded a result leaves that result; otherwise Esc or
        // the close button counts as Cancel.
        if (!m_impl->ended) m_impl->ended = Result::Cancel;
    });
}

PropertySheet::~PropertySheet() = default;

void PropertySheet::Activate(int index) {
    // Set first, so a handler or exchange that reads ActivePage already sees this page.
    m_active = index;
    {
        const QSignalBlocker block(m_impl->tabs);
        m_impl->tabs->setCurrentIndex(index);
    }
    PropertyPage& page = Page(index);
    page.m_shown = true;
    if (page.m_onActivate) page.m_onActivate();
    page.UpdateData(false);
}

void PropertySheet::TabChosen(int index) {
    // Choosing the active tab again does nothing, and -1, which QTabWidget reports when it has no
    // tab, is ignored.
    if (index == m_active || index < 0) return;
    if (m_active >= 0 && !Page(m_active).UpdateData(true)) {
        const QSignalBlocker block(m_impl->tabs);
        // The check failed: the tab goes back to the active page with signals blocked, and the
        // chosen page is never activated.
        m_impl->tabs->setCurrentIndex(m_active);
        return;
    }
    Activate(index);
}

void PropertySheet::OnOK() {
    // A failed check keeps the sheet open and no OK handler runs.
    if (m_active >= 0 && !Page(m_active).UpdateData(true)) return;
    for (const auto& page : m_pages)
        if (page->m_shown && page->m_onOK) page->m_onOK();
    m_impl->end(Result::Ok);
}

PropertySheet::Result PropertySheet::DoModal() {
    if (m_pages.empty()) return Result::Cancel;
    // Cleared so a second DoModal cannot return the previous run's result.
    m_impl->ended.reset();
    // With three pages, SetStartPage(5) or SetStartPage(-1) opens page 0.
    Activate(m_startPage >= 0 && m_startPage < PageCount() ? m_startPage : 0);
    RunModal(m_impl->dialog, *this);
    // A driver that leaves the sheet open never sets ended, so the run reads as Cancel.
    return m_impl->ended.value_or(Result::Cancel);
}

QWidget* PropertySheet::qtDialog() const { return &m_impl->dialog; }
QWidget* PropertySheet::qtTabBar() const { return m_impl->tabs->tabBar(); }

QWidget* PropertySheet::qtButton(int id) const {
    if (id == kIdOk) return m_impl->ok;
    if (id == kIdCancel) return m_impl->cancel;
    return nullptr;
}

}  // namespace platform
