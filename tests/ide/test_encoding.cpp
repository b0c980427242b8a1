// Files are bytes: whatever a file holds comes back byte for byte, apart from what was edited.
#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>
#include <Qsci/qsciscintilla.h>

#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"

namespace tarnwick::ide::test {
namespace {

// A file that cannot be opened reads as an empty array.
QByteArray FileContent(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct EncodingCase {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    QString secondLine;  // as the editor shows it, line end included
};

QList<EncodingCase> Cases() {
    return {
        {"latin1", QByteArray("\tPRINT \"caf\xE9\"\r\n\tPRINT \"\xA9 1989\"\r\n\tCLS\r\n"), TextEncoding::Latin1,
         QString::fromUtf8("\tPRINT \"\xC2\xA9 1989\"\r\n")},
        {"utf8", QByteArray("\tPRINT \"na\xC3\xAFve\"\n\tPRINT \"\xE2\x82\xAC 5\"\n\tCLS\n"), TextEncoding::Utf8,
         QString::fromUtf8("\tPRINT \"\xE2\x82\xAC 5\"\n")},
        {"utf8 with nul", QByteArray("\tCLS\n\tDATA \"a\0b\"\n\tEND\n", 22), TextEncoding::Utf8,
         QString::fromUtf8("\tDATA \"a\0b\"\n", 12)},
        {"binary", QByteArray("\x00\x01\xFF\xFE\r\n\x80\x00\x7F\r\nend", 14), TextEncoding::Latin1,
         QString::fromLatin1("\x80\x00\x7F\r\n", 5)},
        {"utf8 bom", QByteArray("\xEF\xBB\xBF\tCLS\r\n\tEND\r\n"), TextEncoding::Utf8, QString("\tEND\r\n")},
        {"mixed line ends", QByteArray("\tCLS\r\n\tEND\n\tCLS\r\tEND"), TextEncoding::Utf8, QString("\tEND\n")},
        {"overlong utf8", QByteArray("\xC0\xAF\n\tCLS\n"), TextEncoding::Latin1, QString("\tCLS\n")},
    };
}

}  // namespace

class EncodingTests : public QObject {
    Q_OBJECT
private slots:
    void OpenAndSaveKeepsEveryByte() {
        for (const EncodingCase& c : Cases()) {
            IdeFixture ide;
            QString path = ide.WriteFile("file.twk", c.bytes);
            QVERIFY(ide.main->OpenInDocument(path));
            QCOMPARE(ide.Active()->Encoding(), c.encoding);
            // The editor's line reader stops at a NUL byte: compare up to it.
            QCOMPARE(ide.Active()->Editor()->text(1), c.secondLine.section(QChar(0), 0, 0));
            // Marking the document modified makes Save write the file even though nothing was
            // edited.
            ide.Active()->Editor()->setModified(true);
            ide.Item("mnuFileSave")->trigger();
            // Byte equality covers the byte-order mark, CRLF, lone CR, mixed line ends and NUL
            // bytes, all written back unchanged.
            QVERIFY2(FileContent(path) == c.bytes, c.name);
        }
    }

    void EditElsewhereChangesOnlyTheEditedBytes() {
        for (const EncodingCase& c : Cases()) {
            IdeFixture ide;
            QString path = ide.WriteFile("file.twk", c.bytes);
            QVERIFY(ide.main->OpenInDocument(path));
            QsciScintilla* edit = ide.Active()->Editor();
            int last = edit->lines() - 1;
            // This is the end of the last line. For a file ending in a line break that line is
            // empty, so the X goes after the final line end; in the binary case it follows "end".
            edit->setCursorPosition(last, edit->text(last).size());
            QTest::keyClicks(edit, "X");
            ide.Item("mnuFileSave")->trigger();
            // Only the typed X may differ: every byte before it must match the original file.
            QVERIFY2(FileContent(path) == c.bytes + "X", c.name);
            // After the save the caption is the bare path, without the modified mark.
            QCOMPARE(ide.Active()->Caption(), path);
        }
    }

    void CompilerAndAssemblerGetTheFileBytes() {
        IdeFixture ide;
        QByteArray latin1("\tnop\n; caf\xE9\n");
        QString path = ide.WriteFile("code.asm", latin1);
        QVERIFY(ide.main->OpenInDocument(path));
        ide.Item("mnuAssemble")->trigger();
        // The assembler's input file must hold the file's bytes unchanged, with "\r\n" added at
        // the end.
        QCOMPARE(FileContent(ide.Path("basic.s")), latin1 + "\r\n");
    }

    // A FIFO would block the window for good, a device or a huge file would fill the memory.
    void OnlyRegularFilesOfASourcesSizeOpen() {
        IdeFixture ide;
        const QString fifo = ide.Path("pipe.twk");
        // mkfifo returns 0 on success. Opening a FIFO for reading would wait for a writer.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString huge = ide.WriteFile("huge.twk", "\tCLS\n");
        // 64 << 20 is 67108864, so the file is one byte over the size the message names.
        QCOMPARE(truncate(QFile::encodeName(huge).constData(), (64 << 20) + 1), 0);  // sparse: costs no disk
        struct Case { QString path; const char* reason; };
        const Case cases[] = {
            {fifo, "is not a regular file"}, {"/dev/zero", "is not a regular file"}, {ide.Path(""), "is not a regular file"},
            {huge, "is larger than 67108864 bytes"}, {ide.Path("missing.twk"), "does not exist"},
        };
        for (const Case& c : cases) {
            // One fixture serves every case, so the recorded messages are cleared before each
            // refused open.
            ide.ui.messages.clear();
            // Each path must be refused with exactly one message that names both the path and the
            // reason.
            QVERIFY(!ide.main->OpenInDocument(c.path));
            QCOMPARE(ide.ui.messages.size(), size_t(1));
            QVERIFY2(ide.ui.messages[0].text.contains(c.path) && ide.ui.messages[0].text.contains(c.reason),
                     qPrintable(ide.ui.messages[0].text));
        }
    }

    void CharacterLatin1CannotHoldIsNotSaved() {
        IdeFixture ide;
        QByteArray latin1("\tPRINT \"caf\xE9\"\n");
        QString path = ide.WriteFile("file.twk", latin1);
        QVERIFY(ide.main->OpenInDocument(path));
        QsciScintilla* edit = ide.Active()->Editor();
        edit->setCursorPosition(0, 0);
        // The test expects the inserted text to hold a character that Latin-1 cannot encode.
        edit->insert(QString::fromUtf8("' \xE2\x82\xAC"));
        edit->setModified(true);
        ide.Item("mnuFileSave")->trigger();
        QCOMPARE(ide.ui.messages.size(), size_t(1));
        QVERIFY2(ide.ui.messages[0].text.contains("Latin-1"), qPrintable(ide.ui.messages[0].text));
        // The save is refused: the file keeps its original bytes and the caption still shows "
        // (Modified)".
        QCOMPARE(FileContent(path), latin1);
        QVERIFY(ide.Active()->Caption().endsWith(" (Modified)"));
    }
};

static RegisterTests<EncodingTests> registration;

}  // namespace tarnwick::ide::test

#include "test_encoding.moc"
