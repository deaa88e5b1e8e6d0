-- The four benchmark workloads, written the same way as workloads.pas.
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end

local work = {}
function work.fib() return fib(27) end
function work.loop()
  local s = 0
  for i = 1, 10000000 do s = s + i % 7 end
  return s
end
function work.append()
  local s = ""
  for i = 1, 200000 do s = s .. tostring(i) end
  return #s
end
function work.cut()
  local total, n = 0, 0
  local find, sub = string.find, string.sub
  for i = 1, 200000 do
    local line = "abc," .. tostring(i) .. ",xyz,2.5,end"
    local rest = line
    local p = find(rest, ",", 1, true); rest = sub(rest, p + 1)
    p = find(rest, ",", 1, true); local f = sub(rest, 1, p - 1); n = n + tonumber(f); rest = sub(rest, p + 1)
    p = find(rest, ",", 1, true); rest = sub(rest, p + 1)
    p = find(rest, ",", 1, true); f = sub(rest, 1, p - 1); total = total + tonumber(f)
  end
  return n + math.floor(total + 0.5)
end

for _, name in ipairs(arg) do
  local best = math.huge
  local reps = name == "append" and 1 or 3
  for _ = 1, reps do
    local t0 = os.clock()
    work[name]()
    local t = (os.clock() - t0) * 1000
    if t < best then best = t end
  end
  print(string.format("%s %.3f", name, best))
end
