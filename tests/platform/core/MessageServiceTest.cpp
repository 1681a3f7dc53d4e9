/*
 * Checks the message service layer: a parser that turns a bar-separated filter string into
 * description and pattern pairs, and a scripted service that records each message box and file
 * dialog and answers from queues. A scoped guard makes a service the one that showMessage and
 * messageService() use, and puts back the previous one when it ends. Each test therefore installs
 * its own service before making any call.
 */
#include "platform/core/MessageService.h"
#include "tests/support/ScriptedMessageService.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MessageService, ParsesTheFrameworkFilterForm) {
    // Descriptions and pattern lists alternate between single bars, and patterns are split at
    // semicolons. The trailing double bar ends the list without adding a third entry.
    const auto filters = parseFileFilter("Kelb Project files (*.tzz)|*.tzz;*.zk4|All Files (*.*)|*.*||");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Kelb Project files (*.tzz)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.tzz", "*.zk4"}));
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.*"}));
    // Without the closing bars, and with nothing at all.
    EXPECT_EQ(parseFileFilter("Text (*.txt)|*.txt").size(), 1u);
    EXPECT_TRUE(parseFileFilter("").empty());
}

TEST(MessageService, ScriptedServiceRecordsAndAnswersInOrder) {
    ScriptedMessageService script;
    // The guard must outlive every call below, since showMessage goes to whichever service is
    // installed.
    ScopedMessageService installed(script);
    // The caption set here is recorded with every later message, as the check on the first message
    // shows.
    setMessageCaption("Quorvix");
    script.queueAnswer(MsgAnswer::No);
    script.queueAnswer(MsgAnswer::Ok);

    EXPECT_EQ(showMessage("Save?", MsgButtons::YesNoCancel, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(showMessage("Done."), MsgAnswer::Ok);
    // Queue empty: the answer of a dismissed box.
    EXPECT_EQ(showMessage("Again?", MsgButtons::YesNo), MsgAnswer::No);
    // For OkCancel the dismissed answer is Cancel, while YesNo gave No.
    EXPECT_EQ(showMessage("Go on?", MsgButtons::OkCancel), MsgAnswer::Cancel);

    // Every call is recorded, including the two answered from the empty queue.
    ASSERT_EQ(script.messages().size(), 4u);
    const auto& first = script.messages()[0];
    EXPECT_EQ(first.text, "Save?");
    EXPECT_EQ(first.caption, "Quorvix");
    EXPECT_EQ(first.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    // A message shown with its text alone is recorded with the Warning icon.
    EXPECT_EQ(script.messages()[1].icon, MsgIcon::Warning);

    // An answer the box cannot give is a broken script.
    script.queueAnswer(MsgAnswer::Yes);
    // The default buttons offer only OK, as "Done." showed, so the queued Yes cannot be an answer.
    EXPECT_THROW(showMessage("Only OK"), std::logic_error);
}

TEST(MessageService, ScriptedFileDialogsReturnQueuedPathsOrCancel) {
    ScriptedMessageService script;
    ScopedMessageService installed(script);
    script.queueFile("/tmp/a.rta");
    script.queueFile(std::nullopt);

    FileDialogRequest request{"", "rta", "Untitled Project.rta", "Project files (*.rta)|*.rta||"};
    EXPECT_EQ(messageService().saveFileDialog(request), "/tmp/a.rta");
    EXPECT_EQ(messageService().openFileDialog(request), std::nullopt);
    EXPECT_EQ(messageService().openFileDialog(request), std::nullopt);  // queue empty

    // The call answered from the empty queue is recorded too, which makes three entries.
    ASSERT_EQ(script.fileDialogs().size(), 3u);
    // The save flag is what tells a save dialog from an open dialog in the record.
    EXPECT_TRUE(script.fileDialogs()[0].save);
    EXPECT_FALSE(script.fileDialogs()[1].save);
    EXPECT_EQ(script.fileDialogs()[0].request.initialFileName, "Untitled Project.rta");
}

TEST(MessageService, ScopedServiceRestoresThePreviousOne) {
    ScriptedMessageService outer;
    ScopedMessageService outerScope(outer);
    {
        ScriptedMessageService inner;
        ScopedMessageService innerScope(inner);
        // While both guards live, the innermost service is the one returned.
        EXPECT_EQ(&messageService(), &inner);
    }
    // Leaving the inner scope put the outer service back, rather than leaving no service
    // installed.
    EXPECT_EQ(&messageService(), &outer);
}

}  // namespace
}  // namespace platform
