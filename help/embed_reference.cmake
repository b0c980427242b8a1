# Writes the reference data file as a C++ byte array (see runtime/embed_runtime.cmake for why not a
# raw string literal).
file(READ ${INPUT} text HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${text}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from docs/manual/reference.txt; do not edit.\n#include \"tarnwick/manual_entries.h\"\n"
  "namespace {\nconst unsigned char kText[] = {\n${bytes}0x00};\n}\n"
  "namespace tarnwick {\nstd::string_view ManualReferenceText() { return {reinterpret_cast<const char*>(kText), sizeof(kText) - 1}; }\n}\n")
