// The dialect's word tables and the scan for a program's own labels and variables.
#include "document/basic_words.h"

#include <algorithm>

#include <QHash>

namespace tarnwick::ide {
namespace {

// Keyword or function, and its argument list as the call tip shows it.
struct WordRow {
    const char* word;
    const char* arguments;  // "" for a word without arguments or with a form of its own
};

const WordRow kKeywordRows[] = {
    {"PRINT", "item [; item | , item] ..."}, {"CLS", ""}, {"GOTO", "label"},
    {"FOR", "variable = start TO end [STEP step]"}, {"TO", ""}, {"STEP", ""}, {"NEXT", "[variable]"},
    {"DIM", "name[(size)] AS INTEGER | LONG | STRING"}, {"AS", ""}, {"INTEGER", ""}, {"LONG", ""}, {"STRING", ""},
    {"IF", "condition THEN"}, {"THEN", ""}, {"ELSE", ""}, {"ELSEIF", "condition THEN"}, {"ENDIF", ""},
    {"AND", ""}, {"OR", ""}, {"XOR", ""}, {"MOD", ""}, {"SLEEP", "count"}, {"SLEEP2", "count"},
    {"LOCATE", "row, column"}, {"DATA", "value, value, ..."}, {"DATAINT", "value, value, ..."},
    {"DATALONG", "value, value, ..."}, {"DC.B", "value, value, ..."}, {"DC.W", "value, value, ..."},
    {"DC.L", "value, value, ..."}, {"READ", "variable, variable, ..."}, {"READINT", "variable, ..."},
    {"READLONG", "variable, ..."}, {"RELOAD", "label"}, {"RESTORE", "label"}, {"DATAFILE", "name [, BIN]"},
    {"END", ""}, {"WHILE", "condition"}, {"WEND", ""}, {"GOSUB", "label"}, {"RETURN", ""},
    {"ON", "event GOSUB label"}, {"ENABLE", "event"}, {"DISABLE", "event"}, {"SHLINK", "label"},
    {"INK", "palette"}, {"PALLETTE", "colour, palette, entry"}, {"PALLETTES", "label, palette, first, count"},
    {"LOADTILES", "label, count, first tile"}, {"DRAWTILE", "tile, x, y"},
    {"DRAWTILES", "label, x, y, width, height"}, {"DRAWTILESOVR", "label, x, y, width, height"},
    {"DRAWTILESINC", "first tile, x, y, width, height"}, {"FREESPRITE", "sprite"},
    {"MOVESPRITE", "sprite, x, y"}, {"PROPSPRITE", "sprite, tile, palette"}, {"HIDESPRITE", "sprite"},
    {"SCROLL", "direction [, amount [, line]]"}, {"SCROLL2", "direction [, position [, line]]"},
    {"SHIFTSPRITE", "sprite, dx, dy"}, {"RANDOMIZE", "[seed]"}, {"CDPLAY", "track"}, {"CDPLAY2", "track"},
    {"CDSTOP", ""}, {"OPTION", "name [, value]"}, {"POKE", "address, value"}, {"POKEINT", "address, value"},
    {"POKELONG", "address, value"}, {"BRIGHTEN", "palette, entry, colour step, delay, count"},
    {"DARKEN", "palette, entry, colour step, delay, count"}, {"INVERTINK", ""}, {"HBLANK", "line"},
    {"ASM", "text"}, {"LIBRARY", "name"}, {"CALL", "name [, arguments]"}, {"PSG", "channel, value"},
    {"PSGVOL", "channel, volume"}, {"INPUT", "[prompt {; | ,}] variable"}, {"HALT", ""}, {"VALT", ""},
    {"DALT", ""}, {"WAITPADUP", "controller"}, {"TRAPCPU", ""}, {"BGCOLOR", "palette, entry"},
    {"FREEALLSPRITES", ""}, {"SETTEXTPLANE", "plane"}, {"WINDOWPROP", "x, y"},
    {"PUTS", "position, items"}, {"SETGFXPLANE", "plane"}, {"SETSCROLLMODE", "hmode, vmode"},
    {"WRITE", "expression"}, {"WRITEINT", "expression"}, {"WRITELONG", "expression"}, {"ADDSCD", "file"},
    {"LOADSCD", "name"}, {"SETSCROLLPLANE", "plane"}, {"INCASM", "name"}, {"GETS", "variable"},
    {"REGMOVE.L", "register, variable"}, {"REGMOVE.W", "register, variable"},
    {"REGMOVE.B", "register, variable"}, {"EXIT", "WHILE | FOR"}, {"CONTINUE", "WHILE | FOR"},
    {"TVSET", "mode"}, {"FAKE", ""}, {"VDPRAMWRITE", "address, value"},
    {"MEMCOPY", "source, destination, count"}, {"FASTTILECOPY", "source, destination, count"},
    {"CONST", "#name = value"}, {"INCLUDE", "file"}, {"LET", "variable = expression"},
};

const WordRow kFunctionRows[] = {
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

QSet<QByteArray> WordsOf(const WordRow* rows, int count) {
    QSet<QByteArray> words;
    for (int i = 0; i < count; ++i) words.insert(rows[i].word);
    return words;
}

const QHash<QString, QString>& Tips() {
    static const QHash<QString, QString> tips = [] {
        QHash<QString, QString> table;
        for (const WordRow& row : kKeywordRows)
            if (*row.arguments) table.insert(row.word, QString("%1 %2").arg(row.word, row.arguments));
        // Functions after keywords: CALL, PALLETTE, READ and friends are both; inside an
        // expression the function form is the one meant.
        for (const WordRow& row : kFunctionRows)
            table.insert(QString(row.word) + "(", QString("%1(%2)").arg(row.word, row.arguments));
        return table;
    }();
    return tips;
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '&' || c == '.'; }

// The code part of a line: strings become blanks, a comment ends it.
QByteArray CodeOf(const QByteArray& line) {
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
    return BasicKeywords().contains(upper) || BasicFunctions().contains(upper) || upper == "REM";
}

}  // namespace

const QSet<QByteArray>& BasicKeywords() {
    static const QSet<QByteArray> words = WordsOf(kKeywordRows, int(std::size(kKeywordRows)));
    return words;
}

const QSet<QByteArray>& BasicFunctions() {
    static const QSet<QByteArray> words = WordsOf(kFunctionRows, int(std::size(kFunctionRows)));
    return words;
}

QString CallTipOf(const QString& upperWord) { return Tips().value(upperWord); }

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
        if (line.endsWith('\r')) line.chop(1);
        QByteArray code = CodeOf(line);
        int i = 0;
        if (!code.isEmpty() && IsNameStart(code[0])) {  // a word at column 1 is a label
            while (i < code.size() && IsNameChar(code[i])) ++i;
            QByteArray label = code.left(i);
            if (label.toUpper() == "REM") continue;
            if (!IsDialectWord(label.toUpper())) add(label);
        }
        while (i < code.size()) {
            if (!IsNameStart(code[i]) || (i > 0 && IsNameChar(code[i - 1]))) {
                ++i;
                continue;
            }
            int start = i;
            while (i < code.size() && IsNameChar(code[i])) ++i;
            QByteArray word = code.mid(start, i - start);
            QByteArray upper = word.toUpper();
            if (upper == "REM") break;
            if (!IsDialectWord(upper)) add(word);
        }
    }
    return names;
}

QStringList CompletionWords(const QString& prefix, const QStringList& programNames) {
    QStringList words;
    QSet<QString> seen;
    auto offer = [&](const QString& word) {
        if (word.startsWith(prefix, Qt::CaseInsensitive) && !seen.contains(word)) {
            seen.insert(word);
            words << word;
        }
    };
    for (const WordRow& row : kKeywordRows) offer(row.word);
    for (const WordRow& row : kFunctionRows) offer(row.word);
    for (const QString& name : programNames) offer(name);
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return words;
}

}  // namespace tarnwick::ide
