// Tool windows: memory report and Sort List, CD program list, colour picker, number texts.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "document/document_window.h"
#include "ide_fixture.h"
#include "test_registry.h"
#include "tools/assembler_output_window.h"
#include "tools/cd_programs_window.h"
#include "tools/color_picker.h"
#include "tools/memory_window.h"

namespace tarnwick::ide::test {
namespace {

// Builds a CompileResult holding only the tables the tool windows read. Index 0 of both tables is
// a blank entry, so the given names start at 1 and the loop skips 0. heapStart is VariableBase
// plus the sizes of names without _EXT_. For sizes {2,4,2} with one _EXT_ name that adds 2+2=4.
// cdProgramFiles keeps only its blank first entry.
CompileResult TablesOf(std::vector<std::string> names, std::vector<std::int32_t> sizes) {
    CompileResult result;
    names.insert(names.begin(), "");
    sizes.insert(sizes.begin(), 0);
    result.variableNames = names;
    result.variableSizes = sizes;
    std::uint32_t heap = result.options.VariableBase;
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i].find("_EXT_") == std::string::npos) heap += sizes[i];
    result.heapStart = heap;
    result.cdProgramFiles = {""};
    return result;
}

// Looks a label up by object name; every caller names a label the window is expected to have.
QString Text(QWidget* window, const char* label) { return window->findChild<QLabel*>(label)->text(); }

}  // namespace

class ToolWindowTests : public QObject {
    Q_OBJECT
private slots:
    void MemoryWindowWithoutVariables() {
        IdeFixture ide;
        MemoryWindow window(TablesOf({}, {}), ide.main.get());
        QCOMPARE(window.windowTitle(), QString("Memory Mapping...."));
        // With no variables, only the header and the HEAPSTART row remain, and that row shows xxxx
        // instead of a size.
        QCOMPARE(window.Lines(), (QStringList{"Variable Name                     Address    Size",
                                              "HEAPSTART                         0xFF002A   xxxx Bytes"}));
        QCOMPARE(Text(&window, "Label3"), QString("42 bytes"));
        QCOMPARE(Text(&window, "Label4"), QString("65494 bytes"));
    }

    void MemoryWindowSortKeepsHeaderFirst() {
        IdeFixture ide;
        // lines[0] is the header. The variables follow at indexes 2 to 4 in table order, and
        // lines[1] is not compared.
        MemoryWindow window(TablesOf({"__INTEGER_Z", "__LONG_EXT_B", "__INTEGER_A"}, {2, 4, 2}), ide.main.get());
        QStringList lines = window.Lines();
        QCOMPARE(lines.size(), 5);
        // The two INTEGER variables take consecutive 2-byte addresses, 0xFF002A and then 0xFF002C.
        // The _EXT_ variable gets 0x200000, apart from them, and does not move them.
        QCOMPARE(lines[2], QString("__INTEGER_Z                       0xFF002A   2 Bytes"));
        QCOMPARE(lines[3], QString("__LONG_EXT_B                      0x200000   4 Bytes"));
        QCOMPARE(lines[4], QString("__INTEGER_A                       0xFF002C   2 Bytes"));
        QCOMPARE(Text(&window, "Label3"), QString("46 bytes"));  // battery RAM does not count
        // Command2 is the Sort List button.
        window.findChild<QPushButton*>("Command2")->click();
        QStringList sorted = window.Lines();
        QCOMPARE(sorted[0], lines[0]);
        // Every row after the header is sorted by character code, HEAPSTART included: 'H' is below
        // '_', and in __INTEGER_A, __INTEGER_Z, __LONG_EXT_B the 'I' is below 'L'. HEAPSTART now
        // shows 0xFF002E, which is 0xFF002A plus the 4 bytes TablesOf counted.
        QCOMPARE(sorted.mid(1), (QStringList{"HEAPSTART                         0xFF002E   xxxx Bytes", lines[4],
                                             lines[2], lines[3]}));
    }

    void QuicksortOrdersByCharacterCode() {
        QStringList lines{"header", "b", "a", "B", "c", "A", "a"};
        // Sorts the inclusive range 1..6 in place and leaves index 0 alone. Uppercase comes before
        // lowercase because its codes are lower, and both "a" entries are kept.
        SortListItems(lines, 1, lines.size() - 1);
        QCOMPARE(lines, (QStringList{"header", "A", "B", "a", "a", "b", "c"}));
    }

    void CdProgramListOfCartridgeProgram() {
        IdeFixture ide;
        // TablesOf leaves OutputTarget at its default, which the window treats as not a boot CD.
        // It then hides the count label Label3.
        CdProgramsWindow window(TablesOf({}, {}), ide.main.get());
        QCOMPARE(window.windowTitle(), QString("View SegaCD Programs List"));
        QCOMPARE(window.Lines(), QStringList{"Source Not Compiled as a Sega Boot CD"});
        QVERIFY(window.findChild<QLabel*>("Label3")->isHidden());
    }

    void CdProgramListOfBootCd() {
        IdeFixture ide;
        CompileResult result = TablesOf({}, {});
        result.options.OutputTarget = Target::BootCD;
        CdProgramsWindow plain(result, ide.main.get());
        // With only the blank first entry, the list is the header plus the rows __BOOT_SCD and
        // __BOOT_BASIC, at clusters 0 and 1.
        QCOMPARE(plain.Lines().size(), 3);
        QCOMPARE(Text(&plain, "Label3"), QString("2"));
        QCOMPARE(Text(&plain, "Label4"), QString("524288"));
        // Entry 0 stays blank as TablesOf made it, and the file at index 1 follows the two boot
        // rows at cluster 2.
        result.cdProgramFiles = {"", "LEVEL1.SCD"};
        CdProgramsWindow window(result, ide.main.get());
        QCOMPARE(window.Lines(), (QStringList{"File Name                         Cluster Number",
                                              "__BOOT_SCD                        0",
                                              "__BOOT_BASIC                      1",
                                              "LEVEL1.SCD                        2"}));
        // The one added file raises Label4 from 524288 by 262144.
        QCOMPARE(Text(&window, "Label4"), QString("786432"));
    }

    // The list after a real check-only compilation of a boot disc that adds a CD program.
    void CdProgramListOfCompiledBootDisc() {
        IdeFixture ide;
        ide.WriteFile("stage2.scd", QByteArray(64, 'x'));
        // CRLF line endings; ADDSCD names the 64-byte file written just before.
        QString path = ide.WriteFile("disc.twk", "\tOPTION SEGACD\r\n\tADDSCD \"stage2.scd\"\r\n\tCDPLAY 2\r\n");
        ide.ui.openNames.push_back(path);
        ide.Item("mnuFileOpen")->trigger();
        // After mnusegacd runs on the opened document, the main window is expected to hold its CD
        // program list as CdPrograms().
        ide.Item("mnusegacd")->trigger();
        QVERIFY(ide.main->CdPrograms());
        QCOMPARE(ide.main->CdPrograms()->Lines(), (QStringList{"File Name                         Cluster Number",
                                                          "__BOOT_SCD                        0",
                                                          "__BOOT_BASIC                      1",
                                                          "stage2.scd                        2"}));
        // Label3 counts every row except the header: the two boot rows and stage2.scd, as 2
        // counted the two boot rows alone.
        QCOMPARE(Text(ide.main->CdPrograms(), "Label3"), QString("3"));
        QCOMPARE(Text(ide.main->CdPrograms(), "Label4"), QString("786432"));
    }

    void ColourPickerCodesAndInsert() {
        IdeFixture ide;
        // mnucolorcode opens the picker, which Picker() returns while it is open.
        ide.Item("mnucolorcode")->trigger();
        ColorPicker* picker = ide.main->Picker();
        QCOMPARE(picker->windowTitle(), QString("Genesis Color Code Encoder"));
        QCOMPARE(Text(picker, "Label2_1"), QString("Sega Color Code: 0x0000"));
        QCOMPARE(Text(picker, "Label1_3"), QString("1F"));
        // HScroll1 at 7 puts E in the lowest digit of the Sega code and FF in the lowest byte of
        // the Windows code. The other two bytes still show 1F, the value Label1_3 showed at the
        // start.
        picker->findChild<QScrollBar*>("HScroll1")->setValue(7);
        QCOMPARE(Text(picker, "Label2_1"), QString("Sega Color Code: 0x000E"));
        QCOMPARE(Text(picker, "Label2_0"), QString("Windows Color Code: 0x001F1FFF"));
        picker->findChild<QScrollBar*>("HScroll2")->setValue(7);
        picker->findChild<QScrollBar*>("HScroll3")->setValue(7);
        QCOMPARE(Text(picker, "Label2_0"), QString("Windows Color Code: 0x00FFFFFF"));
        // With all three bars at 7, each of the three low digits is E and each byte is FF.
        QCOMPARE(Text(picker, "Label2_1"), QString("Sega Color Code: 0x0EEE"));
        ide.Active()->Editor()->setText("\tINK ");
        // Column 5 lies just past the tab and "INK ", so the code is inserted at the end of the
        // line.
        ide.Active()->Editor()->setCursorPosition(0, 5);
        picker->findChild<QPushButton*>("Command1")->click();
        // The code goes into the text with an &h prefix.
        QCOMPARE(ide.ActiveText(), QString("\tINK &h0EEE"));
        QTRY_VERIFY(!ide.main->Picker());  // the picker closes after inserting
    }

    void ColourPickerClosesWhenMainWindowIsActivated() {
        IdeFixture ide;
        ide.Item("mnucolorcode")->trigger();
        // Activating the picker and then the main window is what closes the picker; QTRY_VERIFY
        // polls until it is gone.
        QApplication::setActiveWindow(ide.main->Picker());
        QApplication::setActiveWindow(ide.main.get());
        QTRY_VERIFY(!ide.main->Picker());
    }

    void ColourPickerInsertDisabledWithoutDocument() {
        IdeFixture ide;
        // The fixture starts with a single document, as the two tabs after one File > New show, so
        // this closing leaves none.
        ide.Item("mnuFileClose")->trigger();
        ide.Item("mnucolorcode")->trigger();
        QVERIFY(!ide.main->Picker()->findChild<QPushButton*>("Command1")->isEnabled());
    }

    void MemoryReportWithoutDocumentDoesNothing() {
        IdeFixture ide;
        ide.Item("mnuFileClose")->trigger();
        // Both reports are called directly with no document and must create no window.
        ide.main->MemoryReport();
        ide.main->SegaCdList();
        QVERIFY(!ide.main->Memory());
        QVERIFY(!ide.main->CdPrograms());
    }

    void ToolWindowControlCaptions() {
        IdeFixture ide;
        MemoryWindow memory(TablesOf({}, {}), ide.main.get());
        CompileResult boot = TablesOf({}, {});
        boot.options.OutputTarget = Target::BootCD;
        CdProgramsWindow programs(boot, ide.main.get());
        ide.Item("mnucolorcode")->trigger();
        QWidget* picker = ide.main->Picker();
        // Each row names a window, the object name of one of its children and the caption that
        // child must show.
        struct Row { QWidget* window; const char* name; const char* caption; };
        const Row labels[] = {
            {&memory, "Label1", "Used:"}, {&memory, "Label2", "Free:"},
            {&programs, "Label1", "Tracks Used:"}, {&programs, "Label2", "Bytes Used:"},
            {picker, "Label1_0", "RED"}, {picker, "Label1_1", "GREEN"}, {picker, "Label1_2", "BLUE"},
        };
        for (const Row& row : labels) QCOMPARE(Text(row.window, row.name), QString(row.caption));
        const Row buttons[] = {
            {&memory, "Command1", "Ok"}, {&memory, "Command2", "Sort List"}, {&programs, "Command1", "Ok"},
            {picker, "Command1", "Insert Color Into Code"}, {picker, "Command2", "Close"},
        };
        for (const Row& row : buttons)
            QCOMPARE(row.window->findChild<QPushButton*>(row.name)->text(), QString(row.caption));
        // The assembler output window is checked by title and object name only.
        QCOMPARE(ide.main->AssemblerOutput()->windowTitle(), QString("Snasm68k Error Log"));
        QCOMPARE(ide.main->AssemblerOutput()->objectName(), QString("Form3"));
    }

    void NumberTextForMessages() {
        // NumberText puts a space before a number that is not negative, and a minus sign takes
        // that place for a negative one. A fraction below 1 loses its leading zero, so 0.5 gives "
        // .5".
        QCOMPARE(NumberText(1024), QString(" 1024"));
        QCOMPARE(NumberText(0.5), QString(" .5"));
        QCOMPARE(NumberText(-3), QString("-3"));
        QCOMPARE(NumberText(0), QString(" 0"));
        QCOMPARE(NumberText(1.2), QString(" 1.2"));
    }

    void AboutWindowShowsVersion() {
        IdeFixture ide;
        ide.Item("mnuHelpAbout")->trigger();
        QWidget* about = ide.main->About();
        QCOMPARE(about->windowTitle(), QString("About..."));
        QCOMPARE(Text(about, "lblVersion"), "Tarnwick v" + VersionText());
    }
};

static RegisterTests<ToolWindowTests> registration;

}  // namespace tarnwick::ide::test

#include "test_tools.moc"
