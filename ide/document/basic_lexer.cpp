// The line scanner that colours the BASIC dialect (its words are in basic_words.cpp).
#include "document/basic_lexer.h"

#include <cctype>

#include "document/asm_lexer.h"
#include "document/basic_words.h"

namespace tarnwick::ide {
namespace {

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$' || c == '&' || c == '%';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int NumberEnd(const QByteArray& line, int i) {
    if (line[i] == '&' && i + 1 < line.size() && (line[i + 1] == 'h' || line[i + 1] == 'H' ||
                                                   line[i + 1] == 'o' || line[i + 1] == 'O')) {
        i += 2;
        while (i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i]))) ++i;
        return i;
    }
    while (i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '.')) ++i;
    return i;
}

constexpr int kInAsmBlock = 1;  // line state: the lines below belong to an ASM block

// The block's last line reads ENDASM once blanks are gone, in any letter case ("End Asm").
bool IsEndAsmLine(const QByteArray& line) {
    QByteArray squeezed;
    for (char c : line)
        if (!IsBlank(c)) squeezed += c;
    return squeezed.toUpper() == "ENDASM";
}

// ASM without an argument opens a block: only blanks, a comment or the next statement follow.
bool OpensBlock(const QByteArray& line, int after) {
    while (after < line.size() && IsBlank(line[after])) ++after;
    return after == line.size() || line[after] == ':' || line[after] == '\'';
}

}  // namespace

BasicLexer::BasicLexer(QObject* parent)
    : ThemedLexer({kDefaultStyle, kCommentStyle, {"Keyword", qRgb(0xFF, 0xFF, 0xFF), true, false},
                   {"Function", qRgb(0x7F, 0xFF, 0xD4), false, false}, kStringStyle, kNumberStyle, kLabelStyle,
                   {"Assembly Mnemonic", qRgb(0xFF, 0xFF, 0xFF), true, false},
                   {"Assembly Directive", qRgb(0x7F, 0xFF, 0xD4), true, false},
                   {"Assembly Register", qRgb(0xD0, 0xB0, 0xFF), false, false}},
                  parent) {}

// A line inside an ASM block is assembly; ENDASM closes the block.
bool BasicLexer::StyleAsmBlockLine(const QByteArray& line) {
    if (LineState() != kInAsmBlock) return false;
    if (IsEndAsmLine(line)) {
        StyleRun(line.size(), Keyword);
        SetLineState(0);
        return true;
    }
    static const AsmStyleSet kAsmStyles = {Default, Comment, Mnemonic, Directive, Register, String, Number, Label};
    ScanAssemblyLine(line, kAsmStyles, [this](int length, int style) { StyleRun(length, style); });
    return true;
}

void BasicLexer::StyleLine(const QByteArray& line) {
    if (StyleAsmBlockLine(line)) return;
    int i = 0;
    const int size = line.size();
    // A word at column 1 is always a label.
    if (size > 0 && !IsBlank(line[0]) && line[0] != '\'') {
        while (i < size && !IsBlank(line[i]) && line[i] != ':' && line[i] != '\'') ++i;
        if (i < size && line[i] == ':') ++i;
        StyleRun(i, Label);
    }
    while (i < size) {
        char c = line[i];
        int start = i;
        if (c == '\'') {
            StyleRun(size - i, Comment);
            return;
        }
        if (c == '"') {
            i = StyleQuoted(line, i, String);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '&' && NumberEnd(line, i) > i + 2)) {
            i = NumberEnd(line, i);
            StyleRun(i - start, Number);
        } else if (IsWordChar(c)) {
            while (i < size && IsWordChar(line[i])) ++i;
            QByteArray word = line.mid(start, i - start).toUpper();
            if (word == "REM") {
                StyleRun(size - start, Comment);
                return;
            }
            if (word == "ASM" && OpensBlock(line, i)) SetLineState(kInAsmBlock);
            StyleRun(i - start, BasicKeywords().contains(word) ? Keyword : BasicFunctions().contains(word) ? Function : Default);
        } else {
            ++i;
            StyleRun(1, Default);
        }
    }
}

}  // namespace tarnwick::ide
