// Placeholder so the library has a source until the assembler lands.
namespace tarnwick::assembler_placeholder { int unused = 0; }
