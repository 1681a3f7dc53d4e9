/*
 * Builds the frame's status-bar labels from the pane table and finds them again by pane id. A pane
 * with id 0 becomes the stretching message label. Every other pane becomes a sunken, centred,
 * fixed-width permanent label kept in a map. The pane accessors search that map and do nothing, or
 * return an empty value, for an id it lacks.
 */
#include "platform/qt/StatusBar.h"

#include "platform/qt/FrameWindow.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <map>

namespace platform {

struct StatusBar::Impl {
    QStatusBar* bar = nullptr;
    QLabel* message = nullptr;
    std::map<CommandId, QLabel*> panes;
};

StatusBar::StatusBar(FrameWindow& frame, const StatusBarPanes& panes) : m_impl(std::make_unique<Impl>()) {
    QMainWindow* window = frame.qtWindow();
    m_impl->bar = window->statusBar();
    for (const StatusPane& pane : panes) {
        auto* label = new QLabel(m_impl->bar);
        if (pane.id == 0) {
            m_impl->message = label;
            m_impl->bar->addWidget(label, 1);
            continue;
        }
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        const QString sizing = QString::fromStdString(pane.sizingText);
        // The width is the sizing text's advance in the label's own font plus 8 pixels for the
        // panel frame. The text itself is never set, so the pane starts blank.
        label->setFixedWidth(QFontMetrics(label->font()).horizontalAdvance(sizing) + 8);
        // Panes start disabled until setPaneEnabled turns them on.
        label->setEnabled(false);
        m_impl->bar->addPermanentWidget(label);
        m_impl->panes[pane.id] = label;
    }
}

StatusBar::~StatusBar() = default;

void StatusBar::setMessage(std::string_view text) {
    if (m_impl->message) m_impl->message->setText(qtString(text));
}

// This returns an empty string when the table had no id-0 pane.
std::string StatusBar::message() const { return m_impl->message ? m_impl->message->text().toStdString() : ""; }

void StatusBar::setPaneText(CommandId pane, std::string_view text) {
    if (auto it = m_impl->panes.find(pane); it != m_impl->panes.end()) it->second->setText(qtString(text));
}

std::string StatusBar::paneText(CommandId pane) const {
    auto it = m_impl->panes.find(pane);
    return it == m_impl->panes.end() ? "" : it->second->text().toStdString();
}

void StatusBar::setPaneEnabled(CommandId pane, bool enabled) {
    if (auto it = m_impl->panes.find(pane); it != m_impl->panes.end()) it->second->setEnabled(enabled);
}

int StatusBar::paneWidth(CommandId pane) const {
    auto it = m_impl->panes.find(pane);
    return it == m_impl->panes.end() ? 0 : it->second->width();
}

}  // namespace platform
