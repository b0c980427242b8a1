// Placeholder so the library has a source until the IDE lands.
namespace tarnwick::ide_placeholder { int unused = 0; }
