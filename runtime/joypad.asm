; Joypad reading and pad-driven waits.
