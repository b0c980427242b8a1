; PSG sound and frame timing.
