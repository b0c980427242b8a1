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
    // Each word is upper-cased so it can be looked up with an upper-cased token.
    for (std::string_view word : words) set.insert(QByteArray(word.data(), qsizetype(word.size())).toUpper());
    return set;
}

const QSet<QByteArray>& Directives() {
    // The set is built once, on first use, from the assembler's own table.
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
    // The search for the size suffix starts at position 1, so a leading '.' is not taken as one.
    // "MOVE.L" gives "MOVE". ".EVEN" finds no dot, stays ".EVEN" and is then checked as "EVEN".
    // ".DC.W" gives ".DC" and is checked as "DC".
    int dot = operation.indexOf('.', 1);
    QByteArray bare = dot > 0 ? operation.left(dot) : operation;
    if (Directives().contains(bare) || (bare.startsWith('.') && Directives().contains(bare.mid(1))))
        return AsmLexer::Directive;
    return Mnemonics().contains(bare) ? AsmLexer::Mnemonic : AsmLexer::Default;
}

const QSet<QByteArray>& Registers() {
    // These names are upper-case to match the upper-cased token that ScanOperands looks up.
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

// The caller must pass i on a quote. The result is one past the closing quote, or the line's end
// if the string is unclosed, so an unclosed string takes the rest of the line.
int QuotedEnd(const QByteArray& line, int i) {
    const char quote = line[i++];
    while (i < line.size() && line[i] != quote) ++i;
    return i < line.size() ? i + 1 : i;
}

// The operands after the operation: strings, numbers, registers, a trailing comment.
void ScanOperands(const QByteArray& line, int i, const AsmStyleSet& styles, const std::function<void(int, int)>& run) {
    const int size = line.size();
    while (i < size) {
        char c = line[i];
        int start = i;
        if (c == ';') {
            run(size - i, styles[AsmLexer::Comment]);
            return;
        }
        int style = AsmLexer::Default;
        if (c == '\'' || c == '"') {
            i = QuotedEnd(line, i);
            style = AsmLexer::String;
        } else if (c == '$' || c == '%' || std::isdigit(static_cast<unsigned char>(c))) {
            ++i;
            while (i < size && std::isxdigit(static_cast<unsigned char>(line[i]))) ++i;
            style = AsmLexer::Number;
        } else if (IsSymbolChar(c)) {
            while (i < size && IsSymbolChar(line[i])) ++i;
            if (Registers().contains(line.mid(start, i - start).toUpper())) style = AsmLexer::Register;
        } else {
            // Any other byte, such as ',', '(', '#' or '+', gets a Default run of one byte.
            ++i;
        }
        run(i - start, styles[style]);
    }
}

}  // namespace

void ScanAssemblyLine(const QByteArray& line, const AsmStyleSet& styles, const std::function<void(int, int)>& run) {
    const int size = line.size();
    int i = 0;
    // A '*' or ';' in column 1 makes the whole line a comment.
    if (size > 0 && (line[0] == '*' || line[0] == ';')) {
        run(size, styles[AsmLexer::Comment]);
        return;
    }
    if (size > 0 && !IsBlank(line[0])) {  // label at column 1
        while (i < size && !IsBlank(line[i]) && line[i] != ';') ++i;
        run(i, styles[AsmLexer::Label]);
    }
    // The run for the blanks is emitted even when it has no length. For "loop: dbra d0,loop" the
    // runs are Label "loop:" (5 bytes), Default " " (1 byte), Mnemonic "dbra", then the operands.
    int blanks = i;
    while (i < size && IsBlank(line[i])) ++i;
    run(i - blanks, styles[AsmLexer::Default]);
    if (i < size && line[i] == ';') {
        run(size - i, styles[AsmLexer::Comment]);
        return;
    }
    int start = i;
    while (i < size && !IsBlank(line[i]) && line[i] != ';') ++i;
    run(i - start, styles[OperationStyle(line.mid(start, i - start).toUpper())]);
    ScanOperands(line, i, styles, run);
}

AsmLexer::AsmLexer(QObject* parent)
    : ThemedLexer({kDefaultStyle, kCommentStyle, {"Mnemonic", qRgb(0xFF, 0xFF, 0xFF), true, false},
                   {"Directive", qRgb(0x7F, 0xFF, 0xD4), true, false},
                   {"Register", qRgb(0xD0, 0xB0, 0xFF), false, false}, kStringStyle, kNumberStyle, kLabelStyle},
                  parent) {}

void AsmLexer::StyleLine(const QByteArray& line) {
    // These are AsmLexer's own style numbers in AsmStyleSet order. BasicLexer passes its own
    // numbers to the same scanner.
    static const AsmStyleSet kOwnStyles = {Default, Comment, Mnemonic, Directive, Register, String, Number, Label};
    ScanAssemblyLine(line, kOwnStyles, [this](int length, int style) { StyleRun(length, style); });
}

}  // namespace tarnwick::ide
