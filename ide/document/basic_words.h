// The BASIC dialect's words as the editor knows them: statement keywords, built-in functions and
// the argument list of each, for colouring, completion lists and call tips.
#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tarnwick::ide {

const QSet<QByteArray>& BasicKeywords();
const QSet<QByteArray>& BasicFunctions();

// The call tip of a keyword or function (upper case, with suffix): "LOCATE row, column",
// "MID$(text, start, length)"; "" when the word has none.
QString CallTipOf(const QString& upperWord);
// The words the call tips describe (each a keyword or function of the compiler's tables).
QStringList CallTipWords();

// The program's own names: labels (a word at column 1) and variables (assigned, DIMmed, read
// or counted in FOR), in order of first appearance, each once.
QStringList ProgramNames(const QByteArray& text);

// Every word a completion list may offer for the prefix (without regard to case): keywords,
// functions and the program's own names, sorted, each once.
QStringList CompletionWords(const QString& prefix, const QStringList& programNames);

}  // namespace tarnwick::ide
