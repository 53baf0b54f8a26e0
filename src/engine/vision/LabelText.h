#pragma once

#include <QString>

#include <optional>

namespace zova::vision {

// A label shows at most this many characters of its text; longer text is cut.
constexpr int maxLabelCharacters = 40;
// What is kept of a cut text, before the ellipsis.
constexpr int cutLabelCharacters = 37;

// "Click ‘…’" around the text: trimmed, line breaks joined by spaces, and cut to
// 37 characters plus "…" when it has 41 or more, counting user-perceived
// characters so that none is cut in two. No value for blank text.
std::optional<QString> formatLabel(const QString& text);

// The number of user-perceived characters of `text`.
int characterCount(const QString& text);

} // namespace zova::vision
