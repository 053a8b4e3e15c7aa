#pragma once

#include <string>

namespace korvane {

enum class MessageKind { information, warning, error };

/// A message box the user is to see: its kind, title and text (UTF-8).
struct Message {
    MessageKind kind = MessageKind::information;
    std::string title;
    std::string text;

    bool operator==(const Message&) const = default;
};

} // namespace korvane
