// Every message the compiler reports, one row each: errors that stop the compilation, warnings
// and notes that explain them. The code reports a message only through this table, and the manual's
// list of messages (docs/manual/messages.txt, messages.html) is checked against it. "%s" stands
// where the code inserts a word, a number or a path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

// Each enumerator's value is its position, counting from 0, because no enumerator is given a
// value. The static_assert after the table requires row i of kCompileMessages to carry the
// enumerator whose value is i. So a new enumerator needs its row at the same position in the
// table, and reordering the enumerators means reordering the rows the same way.
enum class Message : std::uint16_t {
    // MissingLeftSide has value 0 and therefore reads row 0. The enumerators on this line and the
    // next three are all Error rows whose texts contain no "%s", so FormatMessage returns their
    // text unchanged.
    MissingLeftSide, MissingRightSide, NoOpenParenthesisFound, NoCloseParenthesisWithOpen,
    StringHasNoClosingQuote, ExtraOpenParentheses, IfWithoutThen, UnexpectedColon, ForWithoutTo,
    MissingStepArgument, DimWithoutAs, TooManyTokens, CloseParenthesisWithoutOpen, LabelAlreadyExists,
    IfThenWithoutEndIf, WhileWithoutWend, ForWithoutNext, CannotIdentifyInstruction,
    // CannotWriteGeneratedFiles, ProgramTextTooLarge and ProgramSymbolsTooMany each take one word.
    // NoWorkFolder and IncludeNested take none.
    CannotWriteGeneratedFiles, NoWorkFolder, ProgramTextTooLarge, ProgramSymbolsTooMany, IncludeNested,
    // CannotReadIncludedFile takes two words, separated by a space in its text, and InvalidName
    // takes one. The other texts on this line have no "%s".
    FileDoesNotExist, CannotReadIncludedFile, InvalidName, LabelDoesNotExistBang, MissingExpression,
    // TwoOperandsWithNothingBetween takes two words, and its text wraps each one in double quotes.
    // A caller passes the two operands bare.
    ConstantExceedsDataWidth, TwoOperandsWithNothingBetween, ExpressionNestedTooDeeply,
    MinusStartsOnlyANumber, ArgumentTypeCannotSupportOperation, ArgumentsInArrayIntegers,
    // The text of CannotFindConstantName holds "\r\n", so it spans two lines when it is shown.
    ArgumentCannotBeFunctionOrArray, CannotIdentifyArgument, CannotIdentifyFunction, CannotFindConstantName,
    DataTypesDoNotMatch, ExpectingLongDataType, ExpectingStringDataType, ExpectingIntegerDataType,
    ExpressionEndsWithOperator, ExpressionStartsWithOperator, FunctionsCannotStartWithNumbers,
    MissingCloseParenthesis, NoParenthesisInStringExpressions, TwoOperatorsInARow, TwoOperatorsPercent,
    // These five ArgumentTypes... enumerators, ending on the next line, differ only in the
    // capitals, apostrophe and final "!" of their texts. Each has its own row, so the wording the
    // user sees depends on which enumerator a call site passes.
    ArgumentTypesDoNotMatchBang, ArgumentTypesDoNotMatchTitle, ArgumentTypesDoNotMatchLower,
    ArgumentTypesDontMatchLower, ArgumentTypesDontMatchTitle, ArgumentTypeDoesNotSupportOperator,
    // The text of ShiftCountRange states the range 1 to 8. That number lives only in the text;
    // nothing in this table enforces it.
    ShiftCountRange, MissingCallName, VariableTypeUnsupported, FirstArgumentInteger, SecondArgumentInteger,
    ArraysPredimensioned, ExpectingVariable, DataTypesDontMatch, ArgumentsInArrayLongsIntegers,
    ConstantNameAlreadyExists, QuestionMark, CannotIdentifyVariableType, CannotUseVariableTypeWithFor,
    ContinueForWithoutFor, ContinueWhileWithoutWhile, ElseAfterElse, ElseWithoutIf, ElseIfAfterElse,
    // The three TooManyNested... texts on this line and the next quote a limit of 20. Their texts
    // are the only place in this header where that limit appears.
    ElseIfWithoutIf, EndIfWithoutIf, ExitForWithoutFor, ExitWhileWithoutWhile, ForMustHaveEndValue,
    FirstArgumentWhileOrFor, ForMustHaveInitialValue, ForMustHaveVariable, NextWithoutFor, TooManyNestedFor,
    TooManyNestedIf, TooManyNestedWhile, WendWithoutWhile, WhatNewbie, ArgumentMissing, MissingLabelName,
    // CannotFindFileAndPath puts its one word on a second line after "\r\n". CannotFindFile has
    // the same first line and takes no word.
    CannotFindFileAndPath, CannotFindFile, DataStatementHasNoData, ReadIntNoStrings, ReadLongNoIntegers,
    ReadLongNoStrings, ReadHasNoVariables, AddressHasToBeEven, AddressOutOfRange, CannotIdentifyDataType,
    CannotIdentifyVariableTypeBang, CannotSwitchTargetsAddScd, CannotSwitchTargetsCd,
    ExpectingVariableOrLongConstant, InvalidSize, LabelNameAlreadyExists, MissingFakeDataLabelName,
    MissingVariable, MissingVariableNameInDim, OptionCannotBeIdentified, MustBeSegaCdProgram,
    MustBeSegaCdOptions, SaveRamSizeOutOfRange, SizeGreaterThanZero, TitleStringConstant, AddressLongConstant,
    SizeIntegerLongConstant, ValueIntegerLongConstant, VariableAlreadyExists, AddScdOnlyBootCd,
    // Of the texts on this line, only AddScdTooLarge takes a word; its text states the one-cluster
    // limit as 262144 bytes.
    AddScdTooLarge, CdPlayOnlyCd, CdPlay2OnlyCd, CdStopOnlyCd, LoadScdOnlyCd, MissingExpressionTitle,
    // LibraryFileNotFound takes one word, appended after "Library File not Found: ".
    AssemblyStringConstant, LibraryFileNotFound, FirstArgumentIntegerOrLong, SecondArgumentIntegerOrLong,
    ThirdArgumentIntegerOrLong, LabelDoesNotExistTitle, CannotIdentifyRegister,
    CannotMoveAddressRegistersByte, CannotMoveAddressRegistersWord, CannotMoveIntegersIntoAddressRegisters,
    ScrollAScrollBOrWindow, ExpectingAnExpression, ExpectingIntegerOrLong, ExpressionIntegerOrLong,
    LocateIntegerOrLong, MissingExpressionBang, VariableOnlyString, DataLabelNotFound, FirstArgumentDirection,
    SetScrollModeFirst, SetScrollPlaneFirst, SetScrollModeSecond, SecondQuantityIntegerOrLong,
    ThirdQuantityIntegerOrLong, ArgumentIntegerOrLong, FirstArgumentIntegerOrLongLower,
    SecondArgumentIntegerOrLongLower, SecondArgumentNotOptional, ThirdArgumentIntegerOrLongLower,
    ThirdArgumentNotOptional, FourthArgumentIntegerOrLongLower, FifthArgumentIntegerOrLongLower,
    SixthArgumentIntegerOrLongLower, CannotFindLabel, FirstArgumentLeftOrRight, SecondArgumentUpOrDown,
    // LabelNamedLikeStatement starts the Warning rows and takes one word. ForMissesEndValue takes
    // six words, in the order its text uses them. ForStepZeroMissesEndValue takes five words and
    // quotes only one reachable end value.
    RegMoveVariableType, RegMoveVariableConstantType, LabelNamedLikeStatement, ForMissesEndValue,
    // ColumnOneLabel, NotAStatement, NotAStatementNearest and IndentedColonWord are Note rows.
    // NotAStatementNearest takes two words, the others one each.
    ForStepZeroMissesEndValue, ColumnOneLabel, NotAStatement, NotAStatementNearest, IndentedColonWord,
    // PlainWordOperator, ArgumentMissingOrEmpty and IncludedHereBy take two words each, and
    // AddressMustBeLong takes none; all four are Notes. DidYouMeanLabel is the table's only Hint,
    // and its text begins with a space so that it reads as a separate sentence when joined to an
    // error's text.
    PlainWordOperator, AddressMustBeLong, ArgumentMissingOrEmpty, IncludedHereBy, DidYouMeanLabel,
    // Rows for these four are Error again, so the kinds are not grouped by position in the enum.
    // PictureOptionUnknown takes no word, PictureOptionsConflict and SongUnusable take one, and
    // PictureFinding takes two. SongUnusable is both the last enumerator and the last row.
    PictureOptionUnknown, PictureOptionsConflict, PictureFinding, SongUnusable,
};

// A hint is added to the end of an error's text.
enum class MessageKind : std::uint8_t { Error, Warning, Note, Hint };

// Ties an enumerator to its manual name, its kind and its text. Every string_view in the table
// points at a string literal, so the rows stay valid for the whole run and the array can be
// constexpr.
struct MessageRow {
    // Must equal the row's index in kCompileMessages; MessagesInEnumOrder checks this field and no
    // other.
    Message id;
    // The static_assert does not compare this string with the enumerator's spelling, so a renamed
    // enumerator needs this string changed by hand.
    std::string_view name;  // the enum's name, the manual's anchor of the message
    // Only classifies the row: MessageText and FormatMessage return the text whatever the kind is.
    MessageKind kind;
    // May contain "%s" placeholders, which FillMessage fills in order, and "\r\n" line breaks,
    // which pass through unchanged. For example, CannotFindFileAndPath puts the filled path on the
    // line after the break.
    std::string_view text;
};

// In the order of the Message enum.
inline constexpr MessageRow kCompileMessages[] = {
    {Message::MissingLeftSide, "MissingLeftSide", MessageKind::Error, "Missing left side of equation"},
    {Message::MissingRightSide, "MissingRightSide", MessageKind::Error, "Missing right side of equation"},
    {Message::NoOpenParenthesisFound, "NoOpenParenthesisFound", MessageKind::Error, "No ( Found"},
    {Message::NoCloseParenthesisWithOpen, "NoCloseParenthesisWithOpen", MessageKind::Error, "No ) with ("},
    {Message::StringHasNoClosingQuote, "StringHasNoClosingQuote", MessageKind::Error, "String has no closing quote"},
    {Message::ExtraOpenParentheses, "ExtraOpenParentheses", MessageKind::Error, "Extra ('s"},
    {Message::IfWithoutThen, "IfWithoutThen", MessageKind::Error, "If without Then"},
    {Message::UnexpectedColon, "UnexpectedColon", MessageKind::Error, "Unexpected Colon"},
    {Message::ForWithoutTo, "ForWithoutTo", MessageKind::Error, "For without To"},
    {Message::MissingStepArgument, "MissingStepArgument", MessageKind::Error, "Missing STEP Argument"},
    {Message::DimWithoutAs, "DimWithoutAs", MessageKind::Error, "Dim without As"},
    {Message::TooManyTokens, "TooManyTokens", MessageKind::Error, "Too many tokens on one line"},
    {Message::CloseParenthesisWithoutOpen, "CloseParenthesisWithoutOpen", MessageKind::Error, ") without ("},
    {Message::LabelAlreadyExists, "LabelAlreadyExists", MessageKind::Error, "Label Already Exists!"},
    {Message::IfThenWithoutEndIf, "IfThenWithoutEndIf", MessageKind::Error, "If...Then without EndIf"},
    {Message::WhileWithoutWend, "WhileWithoutWend", MessageKind::Error, "While without Wend"},
    {Message::ForWithoutNext, "ForWithoutNext", MessageKind::Error, "For without Next"},
    {Message::CannotIdentifyInstruction, "CannotIdentifyInstruction", MessageKind::Error, "Cannot identify instruction!"},
    {Message::CannotWriteGeneratedFiles, "CannotWriteGeneratedFiles", MessageKind::Error, "Cannot write the generated files in %s"},
    {Message::NoWorkFolder, "NoWorkFolder", MessageKind::Error, "No work folder for the generated files"},
    {Message::ProgramTextTooLarge, "ProgramTextTooLarge", MessageKind::Error, "The program is too large: its assembly text has reached the limit of %s MB"},
    {Message::ProgramSymbolsTooMany, "ProgramSymbolsTooMany", MessageKind::Error, "The program is too large: it has reached the limit of %s labels and variables"},
    {Message::IncludeNested, "IncludeNested", MessageKind::Error, "Include programs cannot be nested into other included programs"},
    {Message::FileDoesNotExist, "FileDoesNotExist", MessageKind::Error, "File does not exist!"},
    {Message::CannotReadIncludedFile, "CannotReadIncludedFile", MessageKind::Error, "Cannot read the included file: %s %s"},
    {Message::InvalidName, "InvalidName", MessageKind::Error, "Invalid name: %s (names are plain ASCII: no accented letters or control characters)"},
    {Message::LabelDoesNotExistBang, "LabelDoesNotExistBang", MessageKind::Error, "Label does not exist!"},
    {Message::MissingExpression, "MissingExpression", MessageKind::Error, "Missing expression"},
    {Message::ConstantExceedsDataWidth, "ConstantExceedsDataWidth", MessageKind::Error, "Constant exceeds data width"},
    {Message::TwoOperandsWithNothingBetween, "TwoOperandsWithNothingBetween", MessageKind::Error, "Two operands with nothing between them: \"%s\" and \"%s\" (an operator is missing)"},
    {Message::ExpressionNestedTooDeeply, "ExpressionNestedTooDeeply", MessageKind::Error, "Expression nested too deeply"},
    {Message::MinusStartsOnlyANumber, "MinusStartsOnlyANumber", MessageKind::Error, "A minus sign can only start a number; write 0- before a variable or function"},
    {Message::ArgumentTypeCannotSupportOperation, "ArgumentTypeCannotSupportOperation", MessageKind::Error, "Argument Type Cannot Support This Operation"},
    {Message::ArgumentsInArrayIntegers, "ArgumentsInArrayIntegers", MessageKind::Error, "Arguments in an array have to be integers"},
    {Message::ArgumentCannotBeFunctionOrArray, "ArgumentCannotBeFunctionOrArray", MessageKind::Error, "Arguneric Cannot be a function or array!"},
    {Message::CannotIdentifyArgument, "CannotIdentifyArgument", MessageKind::Error, "Cannot Identify Argument"},
    {Message::CannotIdentifyFunction, "CannotIdentifyFunction", MessageKind::Error, "Cannot Identify Function!"},
    {Message::CannotFindConstantName, "CannotFindConstantName", MessageKind::Error, "Cannot find constant name!\r\nConstant MUST be defined before it is used"},
    {Message::DataTypesDoNotMatch, "DataTypesDoNotMatch", MessageKind::Error, "Data Types Do Not Match!"},
    {Message::ExpectingLongDataType, "ExpectingLongDataType", MessageKind::Error, "Expecting a long data type"},
    {Message::ExpectingStringDataType, "ExpectingStringDataType", MessageKind::Error, "Expecting a string data type"},
    {Message::ExpectingIntegerDataType, "ExpectingIntegerDataType", MessageKind::Error, "Expecting an integer data type"},
    {Message::ExpressionEndsWithOperator, "ExpressionEndsWithOperator", MessageKind::Error, "Expression ends with an operator"},
    {Message::ExpressionStartsWithOperator, "ExpressionStartsWithOperator", MessageKind::Error, "Expression starts with an operator"},
    {Message::FunctionsCannotStartWithNumbers, "FunctionsCannotStartWithNumbers", MessageKind::Error, "Functions cannot start with numbers!"},
    {Message::MissingCloseParenthesis, "MissingCloseParenthesis", MessageKind::Error, "Missing )"},
    {Message::NoParenthesisInStringExpressions, "NoParenthesisInStringExpressions", MessageKind::Error, "No parenthesis in string expressions!"},
    {Message::TwoOperatorsInARow, "TwoOperatorsInARow", MessageKind::Error, "Two operators in a row (an operand is missing between them)"},
    {Message::TwoOperatorsPercent, "TwoOperatorsPercent", MessageKind::Error, "Two operators in a row: inside an expression % is the remainder, not a type suffix"},
    {Message::ArgumentTypesDoNotMatchBang, "ArgumentTypesDoNotMatchBang", MessageKind::Error, "Argument Types Do Not Match!"},
    {Message::ArgumentTypesDoNotMatchTitle, "ArgumentTypesDoNotMatchTitle", MessageKind::Error, "Argument Types Do Not Match"},
    {Message::ArgumentTypesDoNotMatchLower, "ArgumentTypesDoNotMatchLower", MessageKind::Error, "Argument types do not match"},
    {Message::ArgumentTypesDontMatchLower, "ArgumentTypesDontMatchLower", MessageKind::Error, "Argument types don't match!"},
    {Message::ArgumentTypesDontMatchTitle, "ArgumentTypesDontMatchTitle", MessageKind::Error, "Argument Types Don't Match!"},
    {Message::ArgumentTypeDoesNotSupportOperator, "ArgumentTypeDoesNotSupportOperator", MessageKind::Error, "Argument Type Does Not Support Operator!"},
    {Message::ShiftCountRange, "ShiftCountRange", MessageKind::Error, "Shift count must be 1 to 8"},
    {Message::MissingCallName, "MissingCallName", MessageKind::Error, "Missing Call Name"},
    {Message::VariableTypeUnsupported, "VariableTypeUnsupported", MessageKind::Error, "Variable Type Unsupported"},
    {Message::FirstArgumentInteger, "FirstArgumentInteger", MessageKind::Error, "1st Argument Has to be an integer"},
    {Message::SecondArgumentInteger, "SecondArgumentInteger", MessageKind::Error, "2nd Argument Has to be an integer"},
    {Message::ArraysPredimensioned, "ArraysPredimensioned", MessageKind::Error, "Arrays have to be predimensioned!"},
    {Message::ExpectingVariable, "ExpectingVariable", MessageKind::Error, "Expecting a variable"},
    {Message::DataTypesDontMatch, "DataTypesDontMatch", MessageKind::Error, "Data types don't match!"},
    {Message::ArgumentsInArrayLongsIntegers, "ArgumentsInArrayLongsIntegers", MessageKind::Error, "Arguments in an array have to be longs/integers"},
    {Message::ConstantNameAlreadyExists, "ConstantNameAlreadyExists", MessageKind::Error, "Constant Name Already Exists"},
    {Message::QuestionMark, "QuestionMark", MessageKind::Error, "?"},
    {Message::CannotIdentifyVariableType, "CannotIdentifyVariableType", MessageKind::Error, "Cannot identify variable type"},
    {Message::CannotUseVariableTypeWithFor, "CannotUseVariableTypeWithFor", MessageKind::Error, "Cannot use this variable type with the FOR command"},
    {Message::ContinueForWithoutFor, "ContinueForWithoutFor", MessageKind::Error, "Continue For without For"},
    {Message::ContinueWhileWithoutWhile, "ContinueWhileWithoutWhile", MessageKind::Error, "Continue While without While"},
    {Message::ElseAfterElse, "ElseAfterElse", MessageKind::Error, "Else after Else"},
    {Message::ElseWithoutIf, "ElseWithoutIf", MessageKind::Error, "Else without If"},
    {Message::ElseIfAfterElse, "ElseIfAfterElse", MessageKind::Error, "ElseIf after Else"},
    {Message::ElseIfWithoutIf, "ElseIfWithoutIf", MessageKind::Error, "ElseIf without If"},
    {Message::EndIfWithoutIf, "EndIfWithoutIf", MessageKind::Error, "EndIf without If"},
    {Message::ExitForWithoutFor, "ExitForWithoutFor", MessageKind::Error, "Exit For without For"},
    {Message::ExitWhileWithoutWhile, "ExitWhileWithoutWhile", MessageKind::Error, "Exit While without While"},
    {Message::ForMustHaveEndValue, "ForMustHaveEndValue", MessageKind::Error, "FOR statement must have a valid end value!"},
    {Message::FirstArgumentWhileOrFor, "FirstArgumentWhileOrFor", MessageKind::Error, "First Argument has to be While or For"},
    {Message::ForMustHaveInitialValue, "ForMustHaveInitialValue", MessageKind::Error, "For Statement must have a valid initial value!"},
    {Message::ForMustHaveVariable, "ForMustHaveVariable", MessageKind::Error, "For Statement must have a valid variable!"},
    {Message::NextWithoutFor, "NextWithoutFor", MessageKind::Error, "Next without for"},
    {Message::TooManyNestedFor, "TooManyNestedFor", MessageKind::Error, "Too many nested For loops (at most 20)"},
    {Message::TooManyNestedIf, "TooManyNestedIf", MessageKind::Error, "Too many nested If blocks (at most 20)"},
    {Message::TooManyNestedWhile, "TooManyNestedWhile", MessageKind::Error, "Too many nested While loops (at most 20)"},
    {Message::WendWithoutWhile, "WendWithoutWhile", MessageKind::Error, "Wend without While"},
    {Message::WhatNewbie, "WhatNewbie", MessageKind::Error, "What Newbie?"},
    {Message::ArgumentMissing, "ArgumentMissing", MessageKind::Error, "Argument missing!"},
    {Message::MissingLabelName, "MissingLabelName", MessageKind::Error, "Missing label name"},
    {Message::CannotFindFileAndPath, "CannotFindFileAndPath", MessageKind::Error, "Cannot Find File!\r\n%s"},
    {Message::CannotFindFile, "CannotFindFile", MessageKind::Error, "Cannot Find File!"},
    {Message::DataStatementHasNoData, "DataStatementHasNoData", MessageKind::Error, "Data statement has no data!"},
    {Message::ReadIntNoStrings, "ReadIntNoStrings", MessageKind::Error, "READINT does not support strings! Use READ"},
    {Message::ReadLongNoIntegers, "ReadLongNoIntegers", MessageKind::Error, "READLONG does not support integers! Use READ or READINT"},
    {Message::ReadLongNoStrings, "ReadLongNoStrings", MessageKind::Error, "READLONG does not support strings! Use READ"},
    {Message::ReadHasNoVariables, "ReadHasNoVariables", MessageKind::Error, "Read statement has no variables!"},
    {Message::AddressHasToBeEven, "AddressHasToBeEven", MessageKind::Error, "Address has to be even"},
    {Message::AddressOutOfRange, "AddressOutOfRange", MessageKind::Error, "Address out of range (0 to &HFFFFFF)"},
    {Message::CannotIdentifyDataType, "CannotIdentifyDataType", MessageKind::Error, "Cannot Identify Data Type!"},
    {Message::CannotIdentifyVariableTypeBang, "CannotIdentifyVariableTypeBang", MessageKind::Error, "Cannot identify variable type!"},
    {Message::CannotSwitchTargetsAddScd, "CannotSwitchTargetsAddScd", MessageKind::Error, "Cannot switch targets once AddSCD command is used"},
    {Message::CannotSwitchTargetsCd, "CannotSwitchTargetsCd", MessageKind::Error, "Cannot switch targets once Sega CD commands are used!"},
    {Message::ExpectingVariableOrLongConstant, "ExpectingVariableOrLongConstant", MessageKind::Error, "Expecting a variable, or a long constant"},
    {Message::InvalidSize, "InvalidSize", MessageKind::Error, "Invalid Size"},
    {Message::LabelNameAlreadyExists, "LabelNameAlreadyExists", MessageKind::Error, "Label Name Already Exists"},
    {Message::MissingFakeDataLabelName, "MissingFakeDataLabelName", MessageKind::Error, "Missing Fake Data Label Name"},
    {Message::MissingVariable, "MissingVariable", MessageKind::Error, "Missing Variable"},
    {Message::MissingVariableNameInDim, "MissingVariableNameInDim", MessageKind::Error, "Missing variable name in Dim"},
    {Message::OptionCannotBeIdentified, "OptionCannotBeIdentified", MessageKind::Error, "Option cannot be identified"},
    {Message::MustBeSegaCdProgram, "MustBeSegaCdProgram", MessageKind::Error, "Program has to be compiled as a Sega CD Program!"},
    {Message::MustBeSegaCdOptions, "MustBeSegaCdOptions", MessageKind::Error, "Program has to be compiled under Sega CD options"},
    {Message::SaveRamSizeOutOfRange, "SaveRamSizeOutOfRange", MessageKind::Error, "Size out of range: the save RAM must end by &HFFFFFF"},
    {Message::SizeGreaterThanZero, "SizeGreaterThanZero", MessageKind::Error, "Size value must be greater than 0"},
    {Message::TitleStringConstant, "TitleStringConstant", MessageKind::Error, "Title has to be a string constant"},
    {Message::AddressLongConstant, "AddressLongConstant", MessageKind::Error, "<ADDRESS> must be a long constant"},
    {Message::SizeIntegerLongConstant, "SizeIntegerLongConstant", MessageKind::Error, "<SIZE> must be an integer/long constant"},
    {Message::ValueIntegerLongConstant, "ValueIntegerLongConstant", MessageKind::Error, "Value has to be an integer/long constant"},
    {Message::VariableAlreadyExists, "VariableAlreadyExists", MessageKind::Error, "Variable Already Exists!"},
    {Message::AddScdOnlyBootCd, "AddScdOnlyBootCd", MessageKind::Error, "AddSCD Command can only be used in Sega Boot CD's"},
    {Message::AddScdTooLarge, "AddScdTooLarge", MessageKind::Error, "AddSCD program is larger than one cluster (262144 bytes): %s"},
    {Message::CdPlayOnlyCd, "CdPlayOnlyCd", MessageKind::Error, "CDPlay Command can only be used in Sega Boot CD's or Sega CD Programs"},
    {Message::CdPlay2OnlyCd, "CdPlay2OnlyCd", MessageKind::Error, "CDPlay2 Command can only be used in Sega Boot CD's or Sega CD Programs"},
    {Message::CdStopOnlyCd, "CdStopOnlyCd", MessageKind::Error, "CDStop Command can only be used in Sega Boot CD's or Sega CD Programs"},
    {Message::LoadScdOnlyCd, "LoadScdOnlyCd", MessageKind::Error, "LoadSCD Command can only be used in Sega Boot CD's or Sega CD Programs"},
    {Message::MissingExpressionTitle, "MissingExpressionTitle", MessageKind::Error, "Missing Expression"},
    {Message::AssemblyStringConstant, "AssemblyStringConstant", MessageKind::Error, "Assembly Statement must be a String Constant"},
    {Message::LibraryFileNotFound, "LibraryFileNotFound", MessageKind::Error, "Library File not Found: %s"},
    {Message::FirstArgumentIntegerOrLong, "FirstArgumentIntegerOrLong", MessageKind::Error, "1st Argument Has to be an integer or long"},
    {Message::SecondArgumentIntegerOrLong, "SecondArgumentIntegerOrLong", MessageKind::Error, "2nd Argument Has to be an integer or long"},
    {Message::ThirdArgumentIntegerOrLong, "ThirdArgumentIntegerOrLong", MessageKind::Error, "3rd Argument Has to be an integer or long"},
    {Message::LabelDoesNotExistTitle, "LabelDoesNotExistTitle", MessageKind::Error, "Label Does Not Exist"},
    {Message::CannotIdentifyRegister, "CannotIdentifyRegister", MessageKind::Error, "Cannot identify the register!"},
    {Message::CannotMoveAddressRegistersByte, "CannotMoveAddressRegistersByte", MessageKind::Error, "Cannot move address registers using byte lengthed varaibles!"},
    {Message::CannotMoveAddressRegistersWord, "CannotMoveAddressRegistersWord", MessageKind::Error, "Cannot move address registers using word lengthed varaibles!"},
    {Message::CannotMoveIntegersIntoAddressRegisters, "CannotMoveIntegersIntoAddressRegisters", MessageKind::Error, "Cannot move integers into address registers!"},
    {Message::ScrollAScrollBOrWindow, "ScrollAScrollBOrWindow", MessageKind::Error, "Argument has to be SCROLL_A, SCROLL_B, or WINDOW"},
    {Message::ExpectingAnExpression, "ExpectingAnExpression", MessageKind::Error, "Expecting an expression!"},
    {Message::ExpectingIntegerOrLong, "ExpectingIntegerOrLong", MessageKind::Error, "Expecting integer or long"},
    {Message::ExpressionIntegerOrLong, "ExpressionIntegerOrLong", MessageKind::Error, "Expression needs to be an integer or long"},
    {Message::LocateIntegerOrLong, "LocateIntegerOrLong", MessageKind::Error, "LOCATE: Expecting integer or long"},
    {Message::MissingExpressionBang, "MissingExpressionBang", MessageKind::Error, "Missing Expression!"},
    {Message::VariableOnlyString, "VariableOnlyString", MessageKind::Error, "Variable can only be a string"},
    {Message::DataLabelNotFound, "DataLabelNotFound", MessageKind::Error, "Data label not found"},
    {Message::FirstArgumentDirection, "FirstArgumentDirection", MessageKind::Error, "1st argument must be UP/DOWN/LEFT/RIGHT"},
    {Message::SetScrollModeFirst, "SetScrollModeFirst", MessageKind::Error, "First argument in SetScrollMode has to be HSCROLL_OVERALL, HSCROLL_CELL, or HSCROLL_LINE"},
    {Message::SetScrollPlaneFirst, "SetScrollPlaneFirst", MessageKind::Error, "First argument in SetScrollPlane has to be SCROLL_A or SCROLL_B"},
    {Message::SetScrollModeSecond, "SetScrollModeSecond", MessageKind::Error, "Second argument in SetScrollMode has to be VSCROLL_OVERALL, or VSCROLL_2CELL"},
    {Message::SecondQuantityIntegerOrLong, "SecondQuantityIntegerOrLong", MessageKind::Error, "Second argument quantity has to be an integer or long"},
    {Message::ThirdQuantityIntegerOrLong, "ThirdQuantityIntegerOrLong", MessageKind::Error, "Third argument quantity has to be an integer or long"},
    {Message::ArgumentIntegerOrLong, "ArgumentIntegerOrLong", MessageKind::Error, "Argument Has to be an integer or long"},
    {Message::FirstArgumentIntegerOrLongLower, "FirstArgumentIntegerOrLongLower", MessageKind::Error, "1st argument has to be an integer or long"},
    {Message::SecondArgumentIntegerOrLongLower, "SecondArgumentIntegerOrLongLower", MessageKind::Error, "2nd argument has to be an integer or long"},
    {Message::SecondArgumentNotOptional, "SecondArgumentNotOptional", MessageKind::Error, "2nd argument is not optional"},
    {Message::ThirdArgumentIntegerOrLongLower, "ThirdArgumentIntegerOrLongLower", MessageKind::Error, "3rd argument has to be an integer or long"},
    {Message::ThirdArgumentNotOptional, "ThirdArgumentNotOptional", MessageKind::Error, "3rd argument is not optional"},
    {Message::FourthArgumentIntegerOrLongLower, "FourthArgumentIntegerOrLongLower", MessageKind::Error, "4th argument has to be an integer or long"},
    {Message::FifthArgumentIntegerOrLongLower, "FifthArgumentIntegerOrLongLower", MessageKind::Error, "5th argument has to be an integer or long"},
    {Message::SixthArgumentIntegerOrLongLower, "SixthArgumentIntegerOrLongLower", MessageKind::Error, "6th argument has to be an integer or long"},
    {Message::CannotFindLabel, "CannotFindLabel", MessageKind::Error, "Cannot find label!"},
    {Message::FirstArgumentLeftOrRight, "FirstArgumentLeftOrRight", MessageKind::Error, "1st argument has to be LEFT or RIGHT"},
    {Message::SecondArgumentUpOrDown, "SecondArgumentUpOrDown", MessageKind::Error, "2nd argument has to be UP or DOWN"},
    {Message::RegMoveVariableType, "RegMoveVariableType", MessageKind::Error, "'RegMove Variable,Register' cannot be used with this variable type"},
    {Message::RegMoveVariableConstantType, "RegMoveVariableConstantType", MessageKind::Error, "'RegMove Variable/Constant,Register' cannot be used with this variable type"},
    {Message::LabelNamedLikeStatement, "LabelNamedLikeStatement", MessageKind::Warning, "label '%s' has the name of a statement; a word at column 1 is always a label, indent the line to make it a statement"},
    {Message::ForMissesEndValue, "ForMissesEndValue", MessageKind::Warning, "FOR loop misses its end value %s: %s takes %s and the loop ends only when %s equals the end value; an end value of %s or %s would be reached"},
    {Message::ForStepZeroMissesEndValue, "ForStepZeroMissesEndValue", MessageKind::Warning, "FOR loop misses its end value %s: %s stays %s (STEP 0) and the loop ends only when %s equals the end value; an end value of %s would be reached"},
    {Message::ColumnOneLabel, "ColumnOneLabel", MessageKind::Note, "'%s' at column 1 is a label, so the statement starts after it; indent a line that starts with a statement"},
    {Message::NotAStatement, "NotAStatement", MessageKind::Note, "'%s' is not a statement"},
    {Message::NotAStatementNearest, "NotAStatementNearest", MessageKind::Note, "'%s' is not a statement; the nearest statement is %s"},
    {Message::IndentedColonWord, "IndentedColonWord", MessageKind::Note, "'%s:' is indented, and an indented word ending in a colon is not a label; write the label at column 1"},
    {Message::PlainWordOperator, "PlainWordOperator", MessageKind::Note, "'%s' as a plain word is a name here; the dialect writes the operator [%s]"},
    {Message::AddressMustBeLong, "AddressMustBeLong", MessageKind::Note, "the address must be a LONG: a number written as &h... above 65535 (such as &hFF0000) or a variable ending in &"},
    {Message::ArgumentMissingOrEmpty, "ArgumentMissingOrEmpty", MessageKind::Note, "argument %s of %s is missing or empty"},
    {Message::IncludedHereBy, "IncludedHereBy", MessageKind::Note, "%s is included here by %s"},
    {Message::DidYouMeanLabel, "DidYouMeanLabel", MessageKind::Hint, " Did you mean '%s'?"},
    {Message::PictureOptionUnknown, "PictureOptionUnknown", MessageKind::Error,
     "DATAFILE of a picture takes PALETTE label, MAP label, SPRITE WxH, FOLDFLIPS, PRIORITY, INK palette and FIRST pattern"},
    {Message::PictureOptionsConflict, "PictureOptionsConflict", MessageKind::Error, "DATAFILE: %s"},
    {Message::PictureFinding, "PictureFinding", MessageKind::Error, "%s: %s"},
    {Message::SongUnusable, "SongUnusable", MessageKind::Error, "Cannot use the song: %s"},
};

// Checked at compile time by the static_assert below; no run-time code needs to call it. It
// compares each row's id with the row's position and returns false at the first mismatch. For
// example, if a new row were inserted at index 5 while its enumerator sat at value 9, row 5 would
// hold value 9 and the result would be false.
constexpr bool MessagesInEnumOrder() {
    // std::size on the built-in array gives the number of rows, so the loop visits every row
    // exactly once.
    for (std::size_t i = 0; i < std::size(kCompileMessages); ++i)
        if (static_cast<std::size_t>(kCompileMessages[i].id) != i) return false;
    // Reached only when every row's id matched its index.
    return true;
}
// A misordered table fails the build of every file that includes this header. Without this check,
// MessageText would silently return the text of another message at run time.
static_assert(MessagesInEnumOrder());

// Indexes the table directly by the enumerator's value, which takes constant time with no search
// and relies on the order the static_assert proves. For example, Message::MissingRightSide has
// value 1, so the result is row 1's text "Missing right side of equation".
constexpr std::string_view MessageText(Message id) { return kCompileMessages[static_cast<std::size_t>(id)].text; }

// A message text with each "%s" replaced by the next of the words, in order.
template <typename... Words>
std::string FillMessage(std::string_view message, const Words&... words) {
    // A copy the function owns, because each replacement changes the text's length and the table's
    // texts are read-only literals.
    std::string text(message);
    // Where the next search for "%s" starts. It moves past each inserted word, so a word that
    // itself contains "%s" is never treated as a placeholder.
    std::size_t from = 0;
    // Captures text and from by reference so that each call continues where the previous one
    // stopped. The fold below calls it once per word, left to right, so the first word fills the
    // first "%s". Each word must convert to std::string_view, as a std::string or a C string does;
    // a number must be turned into text by the caller.
    const auto put = [&](std::string_view word) {
        // Searches only from `from`, never from the start, which keeps the placeholders in their
        // left-to-right order.
        const std::size_t at = text.find("%s", from);
        // With more words than placeholders, the extra words are dropped. With fewer words, the
        // remaining "%s" stay in the result as written.
        if (at == std::string::npos) return;
        // Replaces exactly the two characters of "%s" with the whole word, which may be empty.
        text.replace(at, 2, word);
        // For example, with "Library File not Found: %s" and the word "x.lib", the placeholder is
        // found at index 24, the text becomes "Library File not Found: x.lib", and from becomes 24
        // + 5 = 29.
        from = at + word.size();
    };
    (void)put;  // no words: nothing to put
    (put(std::string_view(words)), ...);
    // Returned by value; the message argument itself is never modified.
    return text;
}

// The text with each "%s" replaced by the next of the words, in order.
template <typename... Words>
std::string FormatMessage(Message id, const Words&... words) {
    // Looks up the row's text and fills it in one step; the row's kind plays no part. For example,
    // FormatMessage(Message::TwoOperandsWithNothingBetween, "a", "b") gives: Two operands with
    // nothing between them: "a" and "b" (an operator is missing).
    return FillMessage(MessageText(id), words...);
}

}  // namespace tarnwick
