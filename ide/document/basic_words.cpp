// The dialect's word tables and the scan for a program's own labels and variables.
#include "document/basic_words.h"

#include <algorithm>

#include <QHash>

#include <tarnwick/vocabulary.h>

namespace tarnwick::ide {
namespace {

// A word and its argument list as the call tip shows it; the words themselves come from the
// compiler's tables.
struct TipRow {
    const char* word;
    // An empty argument list makes the tip just the word.
    const char* arguments;
};

// Statement tips are keyed under the bare word in Tips.
const TipRow kStatementTips[] = {
    {"PRINT", "item [; item | , item] ..."}, {"GOTO", "label"}, {"FOR", "variable = start TO end [STEP step]"},
    {"NEXT", "[variable]"}, {"DIM", "name[(size)] AS INTEGER | LONG | STRING"}, {"IF", "condition THEN"},
    {"ELSEIF", "condition THEN"}, {"SLEEP", "count"}, {"SLEEP2", "count"}, {"LOCATE", "row, column"},
    {"DATA", "value, value, ..."}, {"DATAINT", "value, value, ..."}, {"DATALONG", "value, value, ..."},
    {"DC.B", "value, value, ..."}, {"DC.W", "value, value, ..."}, {"DC.L", "value, value, ..."},
    {"READ", "variable, variable, ..."}, {"READINT", "variable, ..."}, {"READLONG", "variable, ..."},
    {"RELOAD", "label"}, {"RESTORE", "label"}, {"DATAFILE", "name [, BIN]"}, {"WHILE", "condition"},
    {"GOSUB", "label"}, {"ON", "event GOSUB label"}, {"ENABLE", "event"}, {"DISABLE", "event"},
    {"SHLINK", "label"}, {"INK", "palette"}, {"PALLETTE", "colour, palette, entry"},
    {"PALLETTES", "label, palette, first, count"}, {"LOADTILES", "label, count, first tile"},
    {"DRAWTILE", "tile, x, y"}, {"DRAWTILES", "label, x, y, width, height"},
    {"DRAWTILESOVR", "label, x, y, width, height"}, {"DRAWTILESINC", "first tile, x, y, width, height"},
    {"FREESPRITE", "sprite"}, {"MOVESPRITE", "sprite, x, y"}, {"PROPSPRITE", "sprite, tile, palette"},
    {"HIDESPRITE", "sprite"}, {"SCROLL", "direction [, amount [, line]]"},
    {"SCROLL2", "direction [, position [, line]]"}, {"SHIFTSPRITE", "sprite, dx, dy"}, {"RANDOMIZE", "[seed]"},
    {"CDPLAY", "track"}, {"CDPLAY2", "track"}, {"OPTION", "name [, value]"}, {"POKE", "address, value"},
    {"POKEINT", "address, value"}, {"POKELONG", "address, value"},
    {"BRIGHTEN", "palette, entry, colour step, delay, count"},
    {"DARKEN", "palette, entry, colour step, delay, count"}, {"HBLANK", "line"}, {"ASM", "text"},
    {"LIBRARY", "name"}, {"CALL", "name [, arguments]"}, {"PSG", "channel, value"},
    {"PSGVOL", "channel, volume"}, {"DATAMUSIC", "file"}, {"MUSICPLAY", "label"}, {"MUSICSTOP", ""},
    {"MUSICPAUSE", ""}, {"MUSICRESUME", ""}, {"MUSICVOL", "volume"}, {"SFXPLAY", "label, channel"},
    {"FMPATCH", "channel, label"}, {"FMNOTE", "channel, note, frames"}, {"INPUT", "[prompt {; | ,}] variable"}, {"WAITPADUP", "controller"},
    {"BGCOLOR", "palette, entry"}, {"SETTEXTPLANE", "plane"}, {"WINDOWPROP", "x, y"},
    {"PUTS", "position, items"}, {"SETGFXPLANE", "plane"}, {"SETSCROLLMODE", "hmode, vmode"},
    {"WRITE", "expression"}, {"WRITEINT", "expression"}, {"WRITELONG", "expression"}, {"ADDSCD", "file"},
    {"LOADSCD", "name"}, {"SETSCROLLPLANE", "plane"}, {"INCASM", "name"}, {"GETS", "variable"},
    {"REGMOVE.L", "register, variable"}, {"REGMOVE.W", "register, variable"},
    {"REGMOVE.B", "register, variable"}, {"EXIT", "WHILE | FOR"}, {"CONTINUE", "WHILE | FOR"},
    {"TVSET", "mode"}, {"VDPRAMWRITE", "address, value"}, {"MEMCOPY", "source, destination, count"},
    {"FASTTILECOPY", "source, destination, count"}, {"CONST", "#name = value"}, {"INCLUDE", "file"},
    {"LET", "variable = expression"},
};

// Function tips are keyed under the word followed by "(", so they do not clash with a statement of
// the same name.
const TipRow kFunctionTips[] = {
    {"CHR$", "code"}, {"CHRW$", "word"}, {"CHRL$", "long"}, {"LEFT$", "text, count"},
    {"RIGHT$", "text, count"}, {"MID$", "text, start [, length]"}, {"HEX$", "value"}, {"BIN$", "value"},
    {"STR$", "value"}, {"STRING$", "text, count"}, {"READ$", ""}, {"JOYPAD", "[controller]"},
    {"RGB", "red, green, blue"}, {"ADDSPRITE", "height, width"}, {"COLLISION", "sprite, sprite"},
    {"RND", "range"}, {"SPRITEPOSX", "sprite"}, {"SPRITEPOSY", "sprite"}, {"LEN", "text"}, {"VAL", "text"},
    {"PEEK", "address"}, {"PEEKINT", "address"}, {"TVSCANX", ""}, {"TVSCANY", ""}, {"NOT", "value"},
    {"ASC", "text"}, {"ASCW", "text"}, {"HFLIPTILE", "flag"}, {"VFLIPTILE", "flag"},
    {"ROTATETILE", "turns"}, {"PRIORITY", "flag"}, {"VDPRAMREAD", "address"}, {"TVTYPE", ""},
    {"UNITTYPE", ""}, {"READTILE", "x, y"}, {"POSX", ""}, {"POSY", ""}, {"CURINK", ""},
    {"CALL&", "name [, arguments]"}, {"VARPTR&", "variable"}, {"PEEKLONG&", "address"}, {"DATAPTR&", ""},
    {"LBLPTR&", "label"}, {"NOT&", "value"}, {"ASCL&", "text"}, {"ENDCODE&", ""}, {"STARTCODE&", ""},
    {"READLONG&", ""},
};

// Words written inside statements that no compiler table lists: the clauses of IF, FOR and DIM,
// the type names and the operators written in brackets ("[AND]").
const char* const kClauseWords[] = {"THEN", "TO", "STEP", "AS", "INTEGER", "LONG", "STRING", "AND", "OR", "XOR"};

// The words keep the spelling of the compiler's tables with no case change, so callers must look
// up an upper-cased word.
QSet<QByteArray> WordSet(const std::vector<std::string_view>& words) {
    QSet<QByteArray> set;
    for (std::string_view word : words) set.insert(QByteArray(word.data(), qsizetype(word.size())));
    return set;
}

// "GOTO" is stored as "GOTO label", and "LEFT$" is stored under key "LEFT$(" as "LEFT$(text,
// count)". A statement with empty arguments, such as MUSICSTOP, gets a tip with a trailing blank.
const QHash<QString, QString>& Tips() {
    static const QHash<QString, QString> tips = [] {
        QHash<QString, QString> table;
        for (const TipRow& row : kStatementTips) table.insert(row.word, QString("%1 %2").arg(row.word, row.arguments));
        // Functions after keywords: CALL, PALLETTE, READ and friends are both; inside an
        // expression the function form is the one meant.
        for (const TipRow& row : kFunctionTips)
            table.insert(QString(row.word) + "(", QString("%1(%2)").arg(row.word, row.arguments));
        return table;
    }();
    return tips;
}

// '#' may start a name, as in CONST's "#name".
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '&' || c == '.'; }

// The code part of a line: strings become blanks, a comment ends it.
QByteArray CodeOf(const QByteArray& line) {
    // Blanking string contents keeps the column positions and stops a quote from being read as a
    // comment. `PRINT "it's" ' x` becomes `PRINT "    " `. An unclosed string is blanked to the
    // end of the line.
    QByteArray code = line;
    bool inString = false;
    for (int i = 0; i < code.size(); ++i) {
        if (code[i] == '"') inString = !inString;
        else if (inString) code[i] = ' ';
        else if (code[i] == '\'') return code.left(i);
    }
    return code;
}

bool IsDialectWord(const QByteArray& upper) {
    // REM counts as a dialect word, so it is never offered as a program name.
    return BasicKeywords().contains(upper) || BasicFunctions().contains(upper) || upper == "REM";
}

}  // namespace

const QSet<QByteArray>& BasicKeywords() {
    static const QSet<QByteArray> words = [] {
        // The compiler's statement keywords are joined by the clause words, which no compiler
        // table lists.
        QSet<QByteArray> set = WordSet(StatementKeywords());
        for (const char* word : kClauseWords) set.insert(word);
        return set;
    }();
    return words;
}

const QSet<QByteArray>& BasicFunctions() {
    static const QSet<QByteArray> words = WordSet(FunctionNames());
    return words;
}

// Statement words come first, then function words, each in table order, bare and without "(".
QStringList CallTipWords() {
    QStringList words;
    for (const TipRow& row : kStatementTips) words << row.word;
    for (const TipRow& row : kFunctionTips) words << row.word;
    return words;
}

// The caller must pass an upper-cased word, and for a function must append "(". A word that is not
// in the table yields an empty string.
QString CallTipOf(const QString& upperWord) { return Tips().value(upperWord); }

// Each label and variable appears once, in order of first appearance, spelled as it first
// appeared. The seen check is case-sensitive, so "Score" and "SCORE" are both kept.
QStringList ProgramNames(const QByteArray& text) {
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QByteArray& name) {
        QString word = QString::fromLatin1(name);
        if (!word.isEmpty() && !seen.contains(word)) {
            seen.insert(word);
            names << word;
        }
    };
    for (QByteArray line : text.split('\n')) {
        // Removing the '\r' makes CRLF text scan the same as LF text.
        if (line.endsWith('\r')) line.chop(1);
        QByteArray code = CodeOf(line);
        int i = 0;
        if (!code.isEmpty() && IsNameStart(code[0])) {  // a word at column 1 is a label
            while (i < code.size() && IsNameChar(code[i])) ++i;
            QByteArray label = code.left(i);
            // A line that starts with REM is all comment, so the rest of it is skipped.
            if (label.toUpper() == "REM") continue;
            if (!IsDialectWord(label.toUpper())) add(label);
        }
        while (i < code.size()) {
            // Skips any byte that cannot start a name, and any name start that follows a name
            // character. "10X" therefore yields no "X", and "&HFF" yields no "HFF", because '&' is
            // a name character.
            if (!IsNameStart(code[i]) || (i > 0 && IsNameChar(code[i - 1]))) {
                ++i;
                continue;
            }
            int start = i;
            while (i < code.size() && IsNameChar(code[i])) ++i;
            QByteArray word = code.mid(start, i - start);
            QByteArray upper = word.toUpper();
            // REM later on a line, as in "X = 1 : REM note", ends the scan of that line.
            if (upper == "REM") break;
            if (!IsDialectWord(upper)) add(word);
        }
    }
    return names;
}

// Keywords, clause words, functions and then program names are offered when they start with the
// prefix in any letter case. Each exact spelling appears once, and an empty prefix offers every
// word.
QStringList CompletionWords(const QString& prefix, const QStringList& programNames) {
    QStringList words;
    QSet<QString> seen;
    auto offer = [&](const QString& word) {
        if (word.startsWith(prefix, Qt::CaseInsensitive) && !seen.contains(word)) {
            seen.insert(word);
            words << word;
        }
    };
    for (std::string_view word : StatementKeywords()) offer(QString::fromLatin1(word.data(), qsizetype(word.size())));
    for (const char* word : kClauseWords) offer(word);
    for (std::string_view word : FunctionNames()) offer(QString::fromLatin1(word.data(), qsizetype(word.size())));
    for (const QString& name : programNames) offer(name);
    // Sorting ignores case first and breaks ties by exact comparison, so "LOOP" sorts before
    // "Loop" because 'O' is below 'o'.
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return words;
}

}  // namespace tarnwick::ide
