// DATA-type lines in the data file, and the code of RESTORE, READ and WRITE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {


// Each DATA or DC.B line becomes one dc.b line in the data area, and no code is generated. The
// word and long forms (DATAINT, DC.W, DATALONG, DC.L) are preceded by an EVEN line. The cases show
// that &h hex is written as $ hex. They also show that an apostrophe inside a quoted string splits
// it so the apostrophe is stored as the byte 39: "It's" becomes 'It',39,'s'.
TEST(DataStatements, WriteDataLines) {
    struct DataCase {
        std::string source;
        std::vector<std::string> data;
    };
    const std::vector<DataCase> cases = {
        {"\tDATA 1,&hFF,\"AB\"", {"\tdc.b\t1, $FF,'AB'"}},
        {"\tDC.B \"HI\",0", {"\tdc.b\t'HI',0"}},
        {"\tDATA \"It's\",0", {"\tdc.b\t'It',39,'s',0"}},
        {"\tDATAINT 1,2", {"\tEVEN", "\tdc.w\t1,2"}},
        {"\tDC.W -1, label", {"\tEVEN", "\tdc.w\t-1,label"}},
        {"\tDATALONG 100000,&h12345678", {"\tEVEN", "\tdc.l\t100000, $12345678"}},
        {"\tDC.L 7", {"\tEVEN", "\tdc.l\t7"}},
    };
    for (const DataCase& c : cases) {
        // Puts the source line into any failure message, so a failing case in the loop can be told
        // apart from the others.
        SCOPED_TRACE(c.source);
        const auto out = CompileLines({c.source});
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.data, c.data);
        EXPECT_TRUE(out.code.empty());
    }
}

// A label on a DATA line is written twice. It appears as __DATA_P<name> in the data area, before
// its bytes, and as __LABEL_<name> in the code area. RESTORE with an offset loads a6 with the data
// label and then adds the offset through d0, so with tbl, 4 the next read starts 4 bytes past tbl.
TEST(DataStatements, LabelsMarkTheDataThatFollows) {
    const auto out = CompileLines({"tbl: DATA 1,2", "\tRESTORE tbl, 4"});
    EXPECT_EQ(out.data, (std::vector<std::string>{"__DATA_Ptbl:", "\tdc.b\t1,2"}));
    EXPECT_EQ(out.code, (std::vector<std::string>{"__LABEL_tbl:", "\tmove.l\t#__DATA_Ptbl,a6", "\tmove.l\t#4,d0",
                                                  "\tadd.l\td0,a6"}));
}

// A label after an odd number of DATA bytes sits behind a conditional EVEN; the equate that
// switches it on is written only for labels that words or longs are read from.
TEST(DataStatements, LabelsAfterOddBytesStartEvenOnlyForWordReaders) {
    // data is the whole expected data text, and equates is only the __EVEN_P lines taken from the
    // code text, one per line, each ending in a newline.
    struct EvenCase {
        std::string name;
        std::string source;
        std::string data;      // basicdat.s
        std::string equates;   // the __EVEN_P lines of basic.s
    };
    // The block a label gets after an odd byte count, keyed on that label's own __EVEN_P symbol;
    // the CRLF line ends match the generated text.
    const std::string ifTiles = "\tifd\t__EVEN_Ptiles\r\n\tEVEN\r\n\tendc\r\n";
    const std::string ifBytes = "\tifd\t__EVEN_Pbytes\r\n\tEVEN\r\n\tendc\r\n";
    // In the first case, 'ABC' leaves three bytes, so tiles gets its block. bytes also gets one
    // after the conditional EVEN, although 3+1 bytes precede it, but only tiles gets an equate
    // because only LOADTILES reads from it. PALLETTES and READINT switch the equate on, while
    // plain READ does not. In the last case, 1 + 2 + 3 + 3 bytes = 9 plus... no: 1 + 5 = 6 bytes,
    // so tiles gets no block.
    const std::vector<EvenCase> cases = {
        {"LOADTILES after a three-byte string", "\tDATA \"ABC\"\ntiles:\n\tDATA 1\nbytes:\n\tDATA 2\n\tLOADTILES tiles, 1, 256\n",
         "__DATASTART:\r\n\tdc.b\t'ABC'\r\n" + ifTiles + "__DATA_Ptiles:\r\n\tdc.b\t1\r\n" + ifBytes +
             "__DATA_Pbytes:\r\n\tdc.b\t2\r\n",
         "__EVEN_Ptiles\tEQU\t1\r\n"},
        {"PALLETTES after one byte", "\tDATA 7\ntiles: DATA 0, 14\n\tPALLETTES tiles, 0, 0, 1\n",
         "__DATASTART:\r\n\tdc.b\t7\r\n" + ifTiles + "__DATA_Ptiles:\r\n\tdc.b\t0,14\r\n", "__EVEN_Ptiles\tEQU\t1\r\n"},
        {"RESTORE and READINT", "\tDATA 7\ntiles: DATA 0, 14\n\tRESTORE tiles\n\tREADINT w\n",
         "__DATASTART:\r\n\tdc.b\t7\r\n" + ifTiles + "__DATA_Ptiles:\r\n\tdc.b\t0,14\r\n", "__EVEN_Ptiles\tEQU\t1\r\n"},
        {"RESTORE and READ only", "\tDATA 7\ntiles: DATA 0, 14\n\tRESTORE tiles\n\tREAD w\n",
         "__DATASTART:\r\n\tdc.b\t7\r\n" + ifTiles + "__DATA_Ptiles:\r\n\tdc.b\t0,14\r\n", ""},
        {"after an even number of bytes nothing changes", "\tDATA \"AB\"\ntiles:\n\tDATA 1\n\tLOADTILES tiles, 1, 256\n",
         "__DATASTART:\r\n\tdc.b\t'AB'\r\n__DATA_Ptiles:\r\n\tdc.b\t1\r\n", ""},
        {"after odd bytes made even", "\tDATA 1\n\tDATA 2, 3, \"ABC\"\ntiles:\n\tDATA 1\n\tLOADTILES tiles, 1, 256\n",
         "__DATASTART:\r\n\tdc.b\t1\r\n\tdc.b\t2,3,'ABC'\r\n__DATA_Ptiles:\r\n\tdc.b\t1\r\n", ""},
    };
    for (const EvenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A whole compilation, unlike CompileLines, so the data text starts with __DATASTART: and
        // the equates appear in the code text.
        const auto compiled = CompileSource(c.source);
        // ASSERT ends the whole test at the first failing compile, since comparing the output of a
        // failed compile would only add noise.
        ASSERT_EQ(compiled->Error(), "");
        EXPECT_EQ(compiled->text.data, c.data);
        std::string equates;
        std::istringstream code(compiled->text.code);
        for (std::string line; std::getline(code, line);)
            if (line.rfind("__EVEN_P", 0) == 0) equates += line + "\n";
        EXPECT_EQ(equates, c.equates);
    }
}

// a6 is the data pointer: RESTORE alone points it at __DATASTART, and RELOAD points it at a label.
// READ clears d0 once and then takes one byte per variable through (a6)+, so each byte reaches the
// word or long store zero-extended. The suffix picks the target: no suffix gives __INTEGER, &
// gives __LONG and $ gives __STRING. Strings go through popdatastring with the destination in a0.
// WRITE stores through (a6)+ in the same way.
TEST(DataStatements, GenerateExactCode) {
    const std::vector<CodeCase> cases = {
        {"RESTORE alone", {"\tRESTORE"}, {"\tmove.l\t#__DATASTART,a6"}},
        {"RELOAD with a label", {"\tRELOAD lbl"}, {"\tmove.l\t#__DATA_Plbl,a6"}},
        {"READ bytes into two variables",
         {"\tREAD a, b&"},
         {"\tclr.l\td0", "\tmove.b\t(a6)+,d0", "\tmove.w\td0,(__INTEGER_a)", "\tmove.b\t(a6)+,d0",
          "\tmove.l\td0,(__LONG_b)"}},
        {"READ a string",
         {"\tREAD s$"},
         {"\tclr.l\td0", "\tmove.l\t#__STRING_s,a0", "\tjsr\tpopdatastring"}},
        {"READINT",
         {"\tREADINT a, x&"},
         {"\tclr.l\td0", "\tmove.w\t(a6)+,d0", "\tmove.w\td0,(__INTEGER_a)", "\tmove.w\t(a6)+,d0",
          "\tmove.l\td0,(__LONG_x)"}},
        {"READLONG", {"\tREADLONG x&"}, {"\tclr.l\td0", "\tmove.l\t(a6)+,d0", "\tmove.l\td0,(__LONG_x)"}},
        {"WRITE a string",
         {"\tWRITE \"AB\""},
         {"\tmove.l\t#__DATA_0,a0", "\tjsr\tpush_string", "\tjsr\tpushdatastring"}},
        {"WRITE a number", {"\tWRITE 65"}, {"\tmove.l\t#65,d0", "\tmove.b\td0,(a6)+"}},
        {"WRITEINT", {"\tWRITEINT a"}, {"\tclr.l\td0", "\tmove.w\t(__INTEGER_a),d0", "\tmove.w\td0,(a6)+"}},
        {"WRITELONG", {"\tWRITELONG x&"}, {"\tmove.l\t(__LONG_x),d0", "\tmove.l\td0,(a6)+"}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = CompileLines(c.source);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.code, c.code);
    }
}

// Index 0 of both tables is an empty placeholder of size 0. After it come a (2 bytes), s$ (128)
// and l& (4), in the order they are read.
TEST(DataStatements, ReadDeclaresItsVariables) {
    compile_test::CaptureFixture compiler;
    compiler.Compile({"\tREAD a, s$", "\tREADLONG l&"});
    EXPECT_EQ(compiler.state.symbols.VariableNames.Entries(),
              (std::vector<std::string>{"", "__INTEGER_a", "__STRING_s", "__LONG_l"}));
    EXPECT_EQ(compiler.state.symbols.VariableSizes, (std::vector<std::int32_t>{0, 2, 128, 4}));
}

// The exact message the single source line must fail with.
struct ErrorCase {
    std::string source;
    std::string message;
};

// READ only takes plain variable names, so a number or an array element is refused. READINT and
// READLONG refuse strings, and READLONG also refuses suffix-less integers.
TEST(DataStatements, ReportTheirMessages) {
    const std::vector<ErrorCase> cases = {
        {"\tDATA", "Data statement has no data!"},
        {"\tDATAFILE", "Data statement has no data!"},
        {"\tREAD", "Read statement has no variables!"},
        {"\tREADLONG", "Read statement has no variables!"},
        {"\tREAD 5", "Expecting a variable"},
        {"\tREAD a(1)", "Expecting a variable"},
        {"\tREADINT s$", "READINT does not support strings! Use READ"},
        {"\tREADLONG s$", "READLONG does not support strings! Use READ"},
        {"\tREADLONG x", "READLONG does not support integers! Use READ or READINT"},
        {"\tWRITE", "Missing Expression"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(CompileLines({c.source}).error, c.message);
    }
    // The alignment line is written before the statement fails.
    EXPECT_EQ(CompileLines({"\tDATAINT"}).data, (std::vector<std::string>{"\tEVEN"}));
}

// The label is only checked when LabelsPrechecked is set; without it an unknown label compiles
// with no error.
TEST(DataStatements, RestoreChecksItsLabel) {
    auto checked = [](CompileState& state) { state.LabelsPrechecked = true; };
    EXPECT_EQ(CompileLines({"\tRESTORE nowhere"}, checked).error, "Label does not exist!");
    EXPECT_EQ(CompileLines({"\tRESTORE nowhere"}).error, "");
}

// The file is looked up at SourceFolder plus its name. BIN gives incbin and no mode gives include,
// both after EVEN. A missing file reports CRLF and then the full path. The checks are EXPECTs, so
// remove_all still runs after a failure.
TEST(DataStatements, DataFileIncludesOrEmbedsAFileBesideTheSource) {
    const auto folder = std::filesystem::temp_directory_path() / "tarnwick_datafile_test";
    std::filesystem::create_directories(folder);
    // Only the file's existence matters here; the expected lines do not depend on its contents.
    std::ofstream(folder / "tiles.bin") << "xyz";
    // The trailing slash is needed because the path is built by plain concatenation, as in prefix
    // + "tiles.bin".
    const std::string prefix = folder.string() + "/";
    auto inFolder = [&](CompileState& state) {
        state.SourceFolder = prefix;
        state.SourceFolderShort = prefix;
    };
    EXPECT_EQ(CompileLines({"\tDATAFILE tiles.bin, BIN"}, inFolder).data,
              (std::vector<std::string>{"\tEVEN", "\tincbin\t" + prefix + "tiles.bin"}));
    EXPECT_EQ(CompileLines({"\tDATAFILE tiles.bin"}, inFolder).data,
              (std::vector<std::string>{"\tEVEN", "\tinclude\t" + prefix + "tiles.bin"}));
    EXPECT_EQ(CompileLines({"\tDATAFILE missing.bin"}, inFolder).error,
              "Cannot Find File!\r\n" + prefix + "missing.bin");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarnwick::compile_test
