// The 68000 assembly line scanner: label, operation, operands, comment.
#include "document/asm_lexer.h"

#include <cctype>

#include <QSet>

#include <tarnwick/assembler_vocabulary.h>

namespace tarnwick::ide {
namespace {

// The assembler's own words, upper-cased as the scanner compares them.
QSet<QByteArray> UpperSet(const std::vector<std::string_view>& words) {
    QSet<QByteArray> set;
    for (std::string_view word : words) set.insert(QByteArray(word.data(), qsizetype(word.size())).toUpper());
    return set;
}

const QSet<QByteArray>& Directives() {
    static const QSet<QByteArray> words = UpperSet(assembler::DirectiveNames());
    return words;
}

const QSet<QByteArray>& Mnemonics() {
    static const QSet<QByteArray> words = UpperSet(assembler::InstructionMnemonics());
    return words;
}

// An operation's style: the assembler also takes a directive written with a leading '.' (".even");
// anything it does not know (a macro, a typing error) stays plain.
int OperationStyle(const QByteArray& operation) {
    int dot = operation.indexOf('.', 1);
    QByteArray bare = dot > 0 ? operation.left(dot) : operation;
    if (Directives().contains(bare) || (bare.startsWith('.') && Directives().contains(bare.mid(1))))
        return AsmLexer::Directive;
    return Mnemonics().contains(bare) ? AsmLexer::Mnemonic : AsmLexer::Default;
}

const QSet<QByteArray>& Registers() {
    static const QSet<QByteArray> words = {
        "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7",
        "SP", "PC", "SR", "CCR", "USP",
    };
    return words;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsSymbolChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@' || c == '\\';
}

}  // namespace

AsmLexer::AsmLexer(QObject* parent)
    : ThemedLexer({kDefaultStyle, kCommentStyle, {"Mnemonic", qRgb(0xFF, 0xFF, 0xFF), true, false},
                   {"Directive", qRgb(0x7F, 0xFF, 0xD4), true, false},
                   {"Register", qRgb(0xD0, 0xB0, 0xFF), false, false}, kStringStyle, kNumberStyle, kLabelStyle},
                  parent) {}

void AsmLexer::StyleLine(const QByteArray& line) {
    const int size = line.size();
    int i = 0;
    if (size > 0 && (line[0] == '*' || line[0] == ';')) {
        StyleRun(size, Comment);
        return;
    }
    if (size > 0 && !IsBlank(line[0])) {  // label at column 1
        while (i < size && !IsBlank(line[i]) && line[i] != ';') ++i;
        StyleRun(i, Label);
    }
    int blanks = i;
    while (i < size && IsBlank(line[i])) ++i;
    StyleRun(i - blanks, Default);
    if (i < size && line[i] == ';') {
        StyleRun(size - i, Comment);
        return;
    }
    int start = i;
    while (i < size && !IsBlank(line[i]) && line[i] != ';') ++i;
    QByteArray operation = line.mid(start, i - start).toUpper();
    StyleRun(i - start, OperationStyle(operation));
    StyleOperands(line, i);
}

void AsmLexer::StyleOperands(const QByteArray& line, int i) {
    const int size = line.size();
    while (i < size) {
        char c = line[i];
        int start = i;
        if (c == ';') {
            StyleRun(size - i, Comment);
            return;
        }
        if (c == '\'' || c == '"') {
            i = StyleQuoted(line, i, String);
        } else if (c == '$' || c == '%' || std::isdigit(static_cast<unsigned char>(c))) {
            ++i;
            while (i < size && std::isxdigit(static_cast<unsigned char>(line[i]))) ++i;
            StyleRun(i - start, Number);
        } else if (IsSymbolChar(c)) {
            while (i < size && IsSymbolChar(line[i])) ++i;
            StyleRun(i - start, Registers().contains(line.mid(start, i - start).toUpper()) ? Register : Default);
        } else {
            ++i;
            StyleRun(1, Default);
        }
    }
}

}  // namespace tarnwick::ide
