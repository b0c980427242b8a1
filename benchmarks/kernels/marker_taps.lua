-- Times a benchmark kernel's loop: write taps on its two markers take the emulated time of the
-- first write to the start marker ($FFF100) and of the first write to the end marker ($FFF104)
-- after it. During a memory access MAME's machine time is the 68000's own local time, so the
-- span is exact to the cycle; it is handed back in attoseconds as "span SECONDS ATTOSECONDS".
local marker_space = manager.machine.devices[":maincpu"].spaces["program"]
local marker_start = nil
local marker_end = nil
local marker_tap = marker_space:install_write_tap(0xFFF100, 0xFFF107, "kernel_markers",
  function(offset, data, mask)
    local now = manager.machine.time
    if offset < 0xFFF104 then
      if marker_start == nil then marker_start = now end
    elseif marker_start ~= nil and marker_end == nil then
      marker_end = now
    end
  end)

function test_finish()
  marker_tap:remove()
  if marker_start ~= nil and marker_end ~= nil then
    local span = marker_end - marker_start
    test_log(string.format("span %d %d", span.seconds, span.attoseconds))
  end
end
