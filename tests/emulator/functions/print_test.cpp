// BASIC programs that print what the built-in functions return, compiled with the tarnwick
// command and run in MAME; the text screen is read back row by row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

// One PRINT per row from row 0; the expected rows follow the program.
constexpr const char* kProgram = R"(  a$ = "HELLO"
  n = 300
  PRINT LEFT$(a$,2)
  PRINT RIGHT$(a$,3)
  PRINT MID$(a$,1,3)
  PRINT MID$(a$,2)
  PRINT MID$(a$,3,10)+"|"
  PRINT CHR$(72)+CHR$(73)
  PRINT HEX$(n)
  PRINT BIN$(5)
  PRINT STR$(n)+"!"
  PRINT STRING$("*",LEN(a$))
  PRINT LEFT$("BOB"+STR$(120),4)
  PRINT LEN("X"+STR$(5))
  PRINT VAL("1,234")+1
  PRINT ASC(a$)
  PRINT NOT(0)
  PRINT RGB(7,3,1)
  PRINT PEEKINT(VARPTR&(n))
  PRINT READ$()
  PRINT READ()
  READ x
  READ padding
  PRINT READINT()
  READINT y
  PRINT x
  PRINT y
  PRINT DATAPTR&()-LBLPTR&(tbl)
tbl: DATA "HI",0,7,9,0
  DATAINT 4660,700
  LOCATE 23,7
  INK 2
  px = POSX()
  py = POSY()
  pc = CURINK()
  INK 0
  LOCATE 23,0
  PRINT py*100+px*10+pc
)";

const std::vector<std::string> kRows = {
    "HE",
    "LLO",
    "ELL",
    "LLO",
    "LO|",
    "HI",
    "0000012C",
    "00000000000000000000000000000101",
    "300!",
    "*****",
    "BOB1",
    "2",
    "1235",
    "72",
    "65535",
    "622",
    "300",
};

class FunctionsPrinted : public SharedRun<FunctionsPrinted> {
public:
    static ProgramRun BuildAndRun() {
        return RunBasic(kProgram, ForFrames(60));
    }
};

TEST_F(FunctionsPrinted, EachRowShowsItsFunctionsValue) {
    for (std::size_t y = 0; y < kRows.size(); ++y) EXPECT_EQ(Row(static_cast<int>(y)), kRows[y]) << "row " << y;
}

TEST_F(FunctionsPrinted, ReadFunctionsWalkTheDataStatements) {
    const std::vector<std::string> rows = {"HI", "7", "4660", "9", "700", "10"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Row(static_cast<int>(kRows.size() + i)), rows[i]) << run_->ScreenDump();
    }
}

// LOCATE 23,7 and INK 2, read back before anything moves them; printed as
// (POSY * 100 + POSX) * 10 + CURINK, the dialect working from left to right.
TEST_F(FunctionsPrinted, CursorAndInkFunctionsFollowLocateAndInk) {
    EXPECT_EQ(Row(23), "23072") << run_->ScreenDump();
}

}  // namespace
}  // namespace tarnwick::emulator
