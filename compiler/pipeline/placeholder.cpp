// Placeholder so the library has a source until the compiler lands.
namespace tarnwick::compiler_placeholder { int unused = 0; }
