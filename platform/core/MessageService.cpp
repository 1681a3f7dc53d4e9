/*
 * Routes messages and file dialogs to the installed service, kept in a global pointer. While none
 * is installed, a fallback prints messages to stderr and cancels dialogs. ScopedMessageService
 * installs a service for a scope and puts back the pointer it replaced. The file also splits
 * "|"-separated filter strings into descriptions and patterns, and tells which answer suits a set
 * of buttons.
 */
#include "platform/core/MessageService.h"

#include <cstdio>

namespace platform {
namespace {

// Used while no real service is installed (command-line tools, early start-up):
// the message still reaches the user, and nothing is chosen on their behalf.
class FallbackMessageService : public MessageService {
public:
    MsgAnswer messageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon) override {
        // %.* prints the views by length, since they need not end in a null character.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return safeAnswer(buttons);
    }
    // No dialog can be shown, so the result is the same as a cancelled dialog.
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
};

FallbackMessageService g_fallback;
// Setting this back to null makes messageService return the fallback again.
MessageService* g_service = nullptr;
std::string g_caption;

}  // namespace

MessageService& messageService() { return g_service ? *g_service : g_fallback; }

void setMessageService(MessageService* service) { g_service = service; }

void setMessageCaption(std::string caption) { g_caption = std::move(caption); }

const std::string& messageCaption() { return g_caption; }

MsgAnswer showMessage(std::string_view text, MsgButtons buttons, MsgIcon icon) {
    return messageService().messageBox(text, g_caption, buttons, icon);
}

// The answer that changes nothing: Ok when Ok is the only button, No for Yes/No, and Cancel
// otherwise.
MsgAnswer safeAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            break;
    }
    return MsgAnswer::Cancel;
}

bool answerFits(MsgButtons buttons, MsgAnswer answer) {
    switch (buttons) {
        case MsgButtons::Ok:
            return answer == MsgAnswer::Ok;
        case MsgButtons::OkCancel:
            return answer == MsgAnswer::Ok || answer == MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
        case MsgButtons::YesNoCancel:
            return answer != MsgAnswer::Ok;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

std::vector<FileFilter> parseFileFilter(std::string_view filter) {
    std::vector<std::string_view> fields;
    // The text is split at each "|". "Data|*.dvr;*.txt||" gives the fields "Data", "*.dvr;*.txt"
    // and "", so the final bar adds no further field.
    while (!filter.empty()) {
        const std::size_t bar = filter.find('|');
        fields.push_back(filter.substr(0, bar));
        filter = bar == std::string_view::npos ? std::string_view() : filter.substr(bar + 1);
    }
    std::vector<FileFilter> entries;
    // Pairs of description and patterns; an empty description ends the list ("||").
    for (std::size_t i = 0; i + 1 < fields.size() && !fields[i].empty(); i += 2) {
        FileFilter entry{std::string(fields[i]), {}};
        std::string_view patterns = fields[i + 1];
        while (!patterns.empty()) {
            const std::size_t semicolon = patterns.find(';');
            // Empty patterns, as between ";;", are skipped.
            if (std::string_view one = patterns.substr(0, semicolon); !one.empty()) entry.patterns.emplace_back(one);
            patterns = semicolon == std::string_view::npos ? std::string_view() : patterns.substr(semicolon + 1);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Nested scopes restore in reverse order, each putting back what it replaced.
ScopedMessageService::ScopedMessageService(MessageService& service) : m_previous(g_service) { g_service = &service; }

ScopedMessageService::~ScopedMessageService() { g_service = m_previous; }

std::string filterExtension(const FileFilter& entry) {
    if (entry.patterns.empty()) return {};
    const std::string_view pattern = entry.patterns.front();
    // Only a first pattern of the form "*.ext" with no further wildcard yields an extension:
    // "*.dvr" gives "dvr", while "*.*" and "*" give none.
    if (!pattern.starts_with("*.") || pattern.find_first_of("*?", 2) != std::string_view::npos) return {};
    return std::string(pattern.substr(2));
}

}  // namespace platform
