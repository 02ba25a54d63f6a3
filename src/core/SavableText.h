#pragma once

#include <QString>

namespace gw {

// A text the database would not keep as typed: a lone UTF-16 surrogate
// (stored as a replacement character or "?") or a NUL (refused by the
// server). runQuery binds no such value and fails with this message, so
// every write refuses it before anything is written.
bool IsSavableText(const QString& text);
QString UnsavableTextMessage();

// The window's message for a failed write: the refusal of an unsavable text
// as it is, any other failure as the window's own text.
QString WriteFailureText(const QString& error, const QString& windowText);

} // namespace gw
