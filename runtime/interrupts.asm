; Interrupt dispatch, exception screens, TRAP and breakpoint screens.
