# Joins the runtime sources and writes them as a C++ byte array (a raw string literal would hit
# compiler limits on long texts and trip over any character sequence).
string(REPLACE "::" ";" INPUTS "${INPUTS}")
set(text "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} part HEX)
  string(APPEND text "${part}")
endforeach()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${text}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from the runtime sources; do not edit.\n#include \"tarnwick/runtime_text.h\"\n"
  "namespace {\nconst char kText[] = {\n${bytes}0x00};\n}\n"
  "namespace tarnwick {\nstd::string_view RuntimeLibraryText() { return {kText, sizeof(kText) - 1}; }\n}\n")
