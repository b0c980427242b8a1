# Writes a data file of the manual (reference.txt, messages.txt) as a C++ byte array returned by
# FUNCTION (default ManualReferenceText) (see runtime/embed_runtime.cmake for why not a
# raw string literal).
if(NOT FUNCTION)
  set(FUNCTION ManualReferenceText)
endif()
if(NOT HEADER)
  set(HEADER manual_entries.h)
endif()
get_filename_component(name ${INPUT} NAME)
file(READ ${INPUT} text HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${text}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from docs/manual/${name}; do not edit.\n#include \"tarnwick/${HEADER}\"\n"
  "namespace {\nconst unsigned char kText[] = {\n${bytes}0x00};\n}\n"
  "namespace tarnwick {\nstd::string_view ${FUNCTION}() { return {reinterpret_cast<const char*>(kText), sizeof(kText) - 1}; }\n}\n")
