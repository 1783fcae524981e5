#pragma once

#include <QString>

// Text from outside the program (a device's reply, a file, another program's name, an argument)
// on its way to a terminal or a one-line label. Control characters (C0, DEL and C1), line and
// paragraph separators and the controls that reorder text from right to left are shown as
// escapes such as "\n", "\x1B" or "\u202E": nothing written can move a terminal's cursor, talk
// to the terminal, split one line into two or make a message read in another order.
namespace zelk::one_line_text {

QString visible(const QString &text);

// visible(text) cut to at most `longest` characters, the last of them "…" when it was cut.
QString elided(const QString &text, qsizetype longest);

} // namespace zelk::one_line_text
