-- The sound driver's cost: read taps on the first instruction of sound_frame and on the
-- instruction after its call in __vblank (addresses from the map, passed in as ENTRY and BACK)
-- take the emulated time of each frame's driver run; x 7,670,453 = 68000 cycles on NTSC.
local space = manager.machine.devices[":maincpu"].spaces["program"]
local started = nil
local total, count, most = 0, 0, 0
entry_tap = space:install_read_tap(ENTRY, ENTRY + 1, "driver_in", function(offset, data, mask)
  started = manager.machine.time:as_double()
end)
back_tap = space:install_read_tap(BACK, BACK + 1, "driver_out", function(offset, data, mask)
  if started ~= nil then
    local cycles = (manager.machine.time:as_double() - started) * 7670453
    total = total + cycles
    count = count + 1
    if cycles > most then most = cycles end
    started = nil
  end
end)
local frames = 0
emu.register_frame_done(function()
  frames = frames + 1
  if frames == FRAMES then
    print(string.format("driver frames %d, mean %.0f cycles, most %.0f cycles", count, total / count, most))
    entry_tap:remove()
    back_tap:remove()
    manager.machine:exit()
  end
end)
