#pragma once
// Files dragged onto the main window are opened wherever on it they are dropped: on the
// plot, on a bar, docked or floating, or on a text field, which never takes their names as
// text. A drag of anything else (a text from one field to another) goes on to the widget
// under the cursor.

#include <QObject>

#include <functional>
#include <string>

class QMainWindow;

namespace platform {

class FileDrops : public QObject {
public:
    using Open = std::function<void(const std::string& path)>;

    // Sees every drag of the application before the widget under the cursor does. `open`
    // runs once per local file dropped, in the order dropped, from the event loop once the
    // drop is over.
    FileDrops(QMainWindow& window, Open open);
    ~FileDrops() override;
    FileDrops(const FileDrops&) = delete;
    FileDrops& operator=(const FileDrops&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QMainWindow& m_window;
    Open m_open;
};

}  // namespace platform
