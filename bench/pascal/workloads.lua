-- The four benchmark workloads, written the same way as workloads.pas: each with locals,
-- and the ...g form with global variables (and a global fib).
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end

local work = {}
function fibg(n) if n < 2 then return n end return fibg(n - 1) + fibg(n - 2) end
function work.fib() return fib(30) end
function work.fibg() GI = 30; return fibg(GI) end
function work.loopg()
  GS = 0
  for i = 1, 10000000 do GS = GS + i % 7 end
  return GS
end
function work.appendg()
  GSTR = ""
  for i = 1, 200000 do GSTR = GSTR .. tostring(i) end
  return #GSTR
end
function work.cutg()
  GTOTAL, GN = 0, 0
  for i = 1, 200000 do
    GLINE = "abc," .. tostring(i) .. ",xyz,2.5,end"
    GREST = GLINE
    GP = string.find(GREST, ",", 1, true); GREST = string.sub(GREST, GP + 1)
    GP = string.find(GREST, ",", 1, true); GF = string.sub(GREST, 1, GP - 1); GN = GN + tonumber(GF); GREST = string.sub(GREST, GP + 1)
    GP = string.find(GREST, ",", 1, true); GREST = string.sub(GREST, GP + 1)
    GP = string.find(GREST, ",", 1, true); GF = string.sub(GREST, 1, GP - 1); GTOTAL = GTOTAL + tonumber(GF)
  end
  return GN + math.floor(GTOTAL + 0.5)
end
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
  local reps = (name == "append" or name == "appendg") and 1 or 3
  for _ = 1, reps do
    local t0 = os.clock()
    work[name]()
    local t = (os.clock() - t0) * 1000
    if t < best then best = t end
  end
  print(string.format("%s %.3f", name, best))
end
