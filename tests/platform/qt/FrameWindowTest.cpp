/*
 * Tests fitPlacementToScreen, which moves, shrinks or grows a stored outer rectangle until it lies
 * within a screen area and meets a minimum size. It also tests FrameWindow, the main window built
 * on a QMainWindow. Three hooks connect the window to the program. The placement hook receives the
 * normal, restored geometry, and the close hook may refuse a close. The drop hook receives each
 * dropped local file path after the drop event has returned. The fixture clears the close hook
 * before closing, so no test's hook can keep the window open into the next test.
 */
#include "platform/qt/FrameWindow.h"
#include "platform/qt/FrameWindowPlacement.h"
#include "tests/support/qt/TestHost.h"

#include <QApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::FrameWindow;
using platform::Rect;
using platform::Size;

TEST(FramePlacement, FitsTheStoredPlacementToTheScreen) {
    const Rect screen{0, 0, 1280, 1024};
    const Size minimum{780, 600};
    struct Case {
        const char* what;
        Rect stored;
        Rect expected;
    };
    // Worked cases. At -4,-4 the rectangle is clamped to 0,0. Off the edges, x 1000 plus 808
    // passes 1280, so x becomes 1280 - 808 = 472, and y 900 plus 608 passes 1024, so y becomes
    // 1024 - 608 = 416. Far off, x 5000 becomes 1280 - 900 = 380 and y -3000 becomes 0.
    const Case cases[] = {
        {"fits as it is", {100, 50, 808, 608}, {100, 50, 808, 608}},
        {"the usual default hangs 4 pixels off the corner", {-4, -4, 808, 608}, {0, 0, 808, 608}},
        {"off the right and bottom edges: moved back", {1000, 900, 808, 608}, {472, 416, 808, 608}},
        {"larger than the screen: shrunk to it", {10, 10, 3000, 2000}, {0, 0, 1280, 1024}},
        {"below the minimum: grown to it", {10, 10, 640, 480}, {10, 10, 780, 600}},
        {"far off on another monitor that is gone", {5000, -3000, 900, 700}, {380, 0, 900, 700}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::fitPlacementToScreen(c.stored, screen, minimum), c.expected) << c.what;
}

TEST(FramePlacement, MinimumWinsOnAScreenSmallerThanIt) {
    // On a 640x480 screen the size is grown to the 780x600 minimum and the origin moves to the
    // screen's corner. The window then reaches past the right and bottom edges.
    const Rect placed = platform::fitPlacementToScreen({50, 50, 808, 608}, {0, 0, 640, 480}, {780, 600});
    EXPECT_EQ(placed, (Rect{0, 0, 780, 600}));
}

TEST(FramePlacement, KeepsToAScreenAreaThatDoesNotStartAtTheOrigin) {
    // The area starts at y 32, so a placement at y 0 moves down to 32, and the height of 608 still
    // fits within 992.
    const Rect placed = platform::fitPlacementToScreen({0, 0, 808, 608}, {0, 32, 1280, 992}, {780, 600});
    EXPECT_EQ(placed, (Rect{0, 32, 808, 608}));
}

class FrameWindowTest : public testing::Test {
protected:
    void TearDown() override {
        // The hook is cleared first, so a hook that returns false cannot keep the window open.
        window.setCloseHook({});
        window.close();
    }
    FrameWindow window;
};

TEST_F(FrameWindowTest, KeepsTitleAndGeometry) {
    window.setTitle("Untitled - Quorvix \xC2\xB5");
    // The geometry set before show is what normalGeometry reports once the window is shown.
    window.setGeometry({20, 30, 790, 610});
    window.show();
    EXPECT_EQ(window.title(), "Untitled - Quorvix \xC2\xB5");
    EXPECT_EQ(window.normalGeometry(), (Rect{20, 30, 790, 610}));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(FrameWindowTest, NormalGeometryStaysWhileMaximisedOrMinimised) {
    std::vector<Rect> reported;
    window.setGeometry({20, 30, 790, 610});
    window.show();
    // The hook is set after show, so only the reports caused by maximising and minimising are
    // collected.
    window.setPlacementHook([&](const Rect& normal) { reported.push_back(normal); });

    window.showMaximized();
    processEventsUntil([&] { return window.isMaximized(); });
    ASSERT_TRUE(window.isMaximized());
    EXPECT_EQ(window.normalGeometry(), (Rect{20, 30, 790, 610}));

    window.showMinimized();
    processEventsUntil([&] { return window.isMinimized(); });
    EXPECT_EQ(window.normalGeometry(), (Rect{20, 30, 790, 610}));
    // Every report made while the window was not normal gives the restored geometry.
    for (const Rect& r : reported) EXPECT_EQ(r, (Rect{20, 30, 790, 610}));

    window.setGeometry({40, 50, 800, 620});  // while not normal: where it restores to
    window.showNormal();
    processEventsUntil([&] { return !window.isMaximized() && !window.isMinimized(); });
    EXPECT_EQ(window.normalGeometry(), (Rect{40, 50, 800, 620}));
}

TEST_F(FrameWindowTest, RefusesToBecomeSmallerThanItsMinimum) {
    window.setMinimumSize({780, 600});
    window.setGeometry({0, 0, 900, 700});
    window.show();
    // Resizing the Qt window directly to less than the minimum still leaves 780x600.
    window.qtWindow()->resize(500, 400);
    const Rect normal = window.normalGeometry();
    EXPECT_EQ(normal.width, 780);
    EXPECT_EQ(normal.height, 600);
}

TEST_F(FrameWindowTest, CloseHookMayKeepTheWindowOpen) {
    int asked = 0;
    bool allow = false;
    window.setCloseHook([&] {
        ++asked;
        return allow;
    });
    window.show();
    // The hook returns false, so this close is refused and the window stays shown.
    window.close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible());
    allow = true;
    window.close();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FrameWindowTest, DroppedFilesReachTheDropHookInOrder) {
    std::vector<std::string> dropped;
    window.setDropHook([&](const std::string& path) { dropped.push_back(path); });
    window.show();

    QMimeData data;
    // The middle URL is not a local file and is left out. The other two keep their order, and the
    // space in the first path arrives decoded.
    data.setUrls({QUrl::fromLocalFile("/tmp/a b.rt1"), QUrl("https://example.org/x.rta"),
                  QUrl::fromLocalFile("/tmp/Project.rta")});
    const QPoint inside(10, 10);
    // The enter event must be accepted, otherwise Qt would not deliver the drop.
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.qtWindow(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.qtWindow(), &drop);
    EXPECT_TRUE(dropped.empty());  // not while the drop is going on
    // The hook runs on a later pass of the event loop, so events are pumped until it has been
    // called.
    processEventsUntil([&] { return !dropped.empty(); });
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/a b.rt1", "/tmp/Project.rta"}));
}

// The program opens what is dropped and never takes it: whatever the source proposes, it
// answers a copy (a link where the source offers no copy), for a source told that its file
// was moved deletes the original.
TEST_F(FrameWindowTest, AcceptsADroppedFileAsACopyWhateverTheSourceProposes) {
    std::vector<std::string> dropped;
    window.setDropHook([&](const std::string& path) { dropped.push_back(path); });
    window.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/Project.rta")});
    struct Case {
        const char* what;
        Qt::DropActions offered;
        Qt::KeyboardModifiers keys;
        Qt::DropAction proposed, accepted;  // IgnoreAction: refused
    };
    const Case cases[] = {
        {"a move, proposed with Shift", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, Qt::MoveAction,
         Qt::CopyAction},
        {"a link, proposed with Ctrl+Shift", Qt::CopyAction | Qt::LinkAction, Qt::ControlModifier | Qt::ShiftModifier,
         Qt::LinkAction, Qt::CopyAction},
        {"a move where no copy is offered", Qt::MoveAction | Qt::LinkAction, Qt::ShiftModifier, Qt::MoveAction,
         Qt::LinkAction},
        {"a move and nothing else", Qt::MoveAction, Qt::NoModifier, Qt::MoveAction, Qt::IgnoreAction},
    };
    const QPoint inside(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dropped.clear();
        // IgnoreAction in a case means the window refuses the drag at every stage and never calls
        // the hook.
        const bool taken = c.accepted != Qt::IgnoreAction;
        QDragEnterEvent enter(inside, c.offered, &data, Qt::LeftButton, c.keys);
        // This confirms that Qt itself proposes the move or link for these keys, so each case
        // really starts from a proposal other than copy.
        ASSERT_EQ(enter.proposedAction(), c.proposed);
        QApplication::sendEvent(window.qtWindow(), &enter);
        EXPECT_EQ(enter.isAccepted(), taken);
        if (taken) {
            EXPECT_EQ(enter.dropAction(), c.accepted);
        }
        // Enter, move and drop are each answered the same way, because Qt asks again at every
        // stage.
        QDragMoveEvent move(inside, c.offered, &data, Qt::LeftButton, c.keys);
        QApplication::sendEvent(window.qtWindow(), &move);
        EXPECT_EQ(move.isAccepted(), taken);
        if (taken) {
            EXPECT_EQ(move.dropAction(), c.accepted);
        }
        QDropEvent drop(QPointF(inside), c.offered, &data, Qt::LeftButton, c.keys);
        QApplication::sendEvent(window.qtWindow(), &drop);
        EXPECT_EQ(drop.isAccepted(), taken);
        if (taken) {
            EXPECT_EQ(drop.dropAction(), c.accepted);
            processEventsUntil([&] { return !dropped.empty(); });
        } else {
            // A refused drop posts nothing, and one pass of the loop shows the hook staying
            // silent.
            QApplication::processEvents();
        }
        EXPECT_EQ(dropped, taken ? std::vector<std::string>{"/tmp/Project.rta"} : std::vector<std::string>{});
    }
}

TEST_F(FrameWindowTest, IgnoresDragsWithoutLocalFiles) {
    window.setDropHook([](const std::string&) {});
    QMimeData data;
    data.setText("just text");
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event starts refused, so the check sees only what the window decided.
    enter.setAccepted(false);
    QApplication::sendEvent(window.qtWindow(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}
