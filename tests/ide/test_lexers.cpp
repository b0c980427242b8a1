// Syntax colouring: the style each part of a BASIC or an assembly line gets.
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include <tarnwick/assembler_vocabulary.h>
#include <tarnwick/vocabulary.h>

#include "document/asm_lexer.h"
#include "document/basic_lexer.h"
#include "document/basic_words.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// The style of the first character of each listed word of the (single-line) text.
std::vector<int> StylesOf(ThemedLexer* lexer, const QString& text, const QStringList& words) {
    // The editor is local, so each call colours the text from scratch with the given lexer and
    // nothing carries over between calls.
    QsciScintilla edit;
    edit.setLexer(lexer);
    edit.setText(text);
    // Scintilla normally styles text only as it is displayed, so this forces the whole text, from
    // position 0 to the end (-1), to be styled now, before any style is read back.
    edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    std::vector<int> styles;
    for (const QString& word : words) {
        // indexOf finds the first occurrence, so each listed word must first appear where its
        // style is wanted. For example, "it" alone would match inside "it's", which is why the
        // quoted-apostrophe test asks for "\"it" instead.
        int at = text.indexOf(word);
        styles.push_back(static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at)));
    }
    // Detaching the lexer lets the editor drop the caller's lexer before the editor is destroyed.
    // The same lexer can then be passed to a later call, as BasicWordsFromCompilerTables does.
    edit.setLexer(nullptr);
    return styles;
}

}  // namespace

// Each slot builds its own lexer and checks styles through StylesOf, except the last, which reads
// colours straight from the lexer.
class LexerTests : public QObject {
    Q_OBJECT
private slots:
    void BasicLine() {
        BasicLexer lexer;
        // Only the variable a$ is expected as Default, so plain names get no colour. &h1F is a
        // number, and the apostrophe starts a comment that runs to the end of the line.
        QString line = "start: PRINT LEFT$(a$, 2); \"HI\" + &h1F ' note";
        std::vector<int> expected = {BasicLexer::Label, BasicLexer::Keyword, BasicLexer::Function,
                                     BasicLexer::Default, BasicLexer::String, BasicLexer::Number,
                                     BasicLexer::Comment};
        QCOMPARE(StylesOf(&lexer, line, {"start", "PRINT", "LEFT$", "a$", "\"HI\"", "&h1F", "' note"}), expected);
    }

    void BasicRemAndQuotedApostrophe() {
        BasicLexer lexer;
        // The apostrophe inside "it's" does not start a comment: both halves of the quoted text
        // stay String. After REM, the rest of the line is Comment.
        QCOMPARE(StylesOf(&lexer, "\tPUTS \"it's\" : REM all of this", {"\"it", "s\"", "REM", "all"}),
                 (std::vector<int>{BasicLexer::String, BasicLexer::String, BasicLexer::Comment, BasicLexer::Comment}));
    }

    void AssemblyLine() {
        AsmLexer lexer;
        // The label ends at its colon, and the size suffix stays part of the mnemonic. The
        // register is found inside "(a0)+", and the number after "#" is styled without the "#".
        QString line = "loop:\tmove.l\t#$1F,(a0)+ ; copy";
        QCOMPARE(StylesOf(&lexer, line, {"loop", "move.l", "$1F", "a0", "; copy"}),
                 (std::vector<int>{AsmLexer::Label, AsmLexer::Mnemonic, AsmLexer::Number, AsmLexer::Register,
                                   AsmLexer::Comment}));
        QCOMPARE(StylesOf(&lexer, "\tinclude \"x.s\"", {"include", "\"x.s\""}),
                 (std::vector<int>{AsmLexer::Directive, AsmLexer::String}));
    }

    // The operation's style comes from the assembler's own tables; what it does not know stays plain.
    void AssemblyOperationsFromAssemblerTables() {
        // Each row gives a line, the operation word in it and the style expected for that word.
        struct Row { const char* line; const char* operation; int style; };
        // The rows cover mnemonics in upper case with a size suffix, and directives with and
        // without a leading dot. They also cover words the tables don't know, such as section, a
        // macro name and a misspelling of move.l, which stay Default.
        const Row rows[] = {
            {"\tdbra\td0,loop", "dbra", AsmLexer::Mnemonic},   {"\tBHS.S\tdone", "BHS.S", AsmLexer::Mnemonic},
            {"\tdc.w\t1", "dc.w", AsmLexer::Directive},        {"\tifne\tDEBUG", "ifne", AsmLexer::Directive},
            {"\tENDC", "ENDC", AsmLexer::Directive},            {"\t.even", ".even", AsmLexer::Directive},
            {"\tinform\t0,'x'", "inform", AsmLexer::Directive}, {"\tsection\tcode", "section", AsmLexer::Default},
            {"\tmymacro\t1", "mymacro", AsmLexer::Default},     {"\tmvoe.l\td0,d1", "mvoe.l", AsmLexer::Default},
        };
        for (const Row& row : rows) {
            AsmLexer lexer;
            QCOMPARE(StylesOf(&lexer, row.line, {row.operation}), std::vector<int>{row.style});
        }
        // Every name in the assembler's instruction list, standing alone after a tab, must be a
        // Mnemonic, so the lexer and the assembler agree on the whole list.
        for (std::string_view word : assembler::InstructionMnemonics()) {
            AsmLexer lexer;
            QString name = QString::fromLatin1(word.data(), qsizetype(word.size()));
            QCOMPARE(StylesOf(&lexer, "\t" + name, {name}), std::vector<int>{AsmLexer::Mnemonic});
        }
    }

    // Keywords and functions are the compiler's; a keyword that is also a function stays a keyword.
    void BasicWordsFromCompilerTables() {
        // Every statement keyword and function name of the compiler must be in the IDE's word
        // sets, which are looked up as byte arrays.
        for (std::string_view word : StatementKeywords())
            QVERIFY(BasicKeywords().contains(QByteArray(word.data(), qsizetype(word.size()))));
        for (std::string_view word : FunctionNames())
            QVERIFY(BasicFunctions().contains(QByteArray(word.data(), qsizetype(word.size()))));
        BasicLexer lexer;
        // READ stays a Keyword even when followed by a parenthesis, and PEEKLONG& keeps its type
        // suffix as a Function. The operator MOD stays Default.
        QCOMPARE(StylesOf(&lexer, "\tx = READ(1) + PEEKLONG&(2) MOD 3", {"READ", "PEEKLONG&", "MOD"}),
                 (std::vector<int>{BasicLexer::Keyword, BasicLexer::Function, BasicLexer::Default}));
        QCOMPARE(StylesOf(&lexer, "\tFOR i = 1 TO 9 STEP 2", {"FOR", "TO", "STEP"}),
                 (std::vector<int>{BasicLexer::Keyword, BasicLexer::Keyword, BasicLexer::Keyword}));
        // Every call tip names a word the compiler knows.
        for (const QString& word : CallTipWords())
            QVERIFY2(BasicKeywords().contains(word.toLatin1()) || BasicFunctions().contains(word.toLatin1()),
                     qPrintable(word));
    }

    void SettingsColoursAreTheDefaultStyle() {
        BasicLexer lexer;
        // The colours read as 0xBBGGRR. So 0x00FFFF gives red 255, green 255, blue 0 (yellow), and
        // 0x7F0000 gives blue 0x7F. The background also applies to the Keyword style, not just
        // Default.
        lexer.SetBaseColours(0x00FFFF, 0x7F0000);
        QCOMPARE(lexer.color(BasicLexer::Default), QColor(255, 255, 0));
        QCOMPARE(lexer.paper(BasicLexer::Keyword), QColor(0, 0, 0x7F));
    }
};

// A static instance, so its constructor runs before main, which walks TestClasses().
static RegisterTests<LexerTests> registration;

}  // namespace tarnwick::ide::test

#include "test_lexers.moc"
