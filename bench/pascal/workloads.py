# The four benchmark workloads, written the same way as workloads.pas: each with locals,
# and the ...g form with module-level (global) variables.
import sys
import time


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def w_fib():
    return fib(30)


def w_loop():
    s = 0
    for i in range(1, 10000001):
        s = s + i % 7
    return s


def w_append():
    s = ""
    for i in range(1, 200001):
        s = s + str(i)
    return len(s)


def w_cut():
    total = 0.0
    n = 0
    for i in range(1, 200001):
        line = "abc," + str(i) + ",xyz,2.5,end"
        rest = line
        p = rest.find(","); rest = rest[p + 1:]
        p = rest.find(","); f = rest[:p]; n = n + int(f); rest = rest[p + 1:]
        p = rest.find(","); rest = rest[p + 1:]
        p = rest.find(","); f = rest[:p]; total = total + float(f)
    return n + round(total)


def w_fibg():
    global GI
    GI = 30
    return fib(GI)


def w_loopg():
    global GS, GI
    GS = 0
    for GI in range(1, 10000001):
        GS = GS + GI % 7
    return GS


def w_appendg():
    global GSTR, GI
    GSTR = ""
    for GI in range(1, 200001):
        GSTR = GSTR + str(GI)
    return len(GSTR)


def w_cutg():
    global GTOTAL, GN, GI, GLINE, GREST, GP, GF
    GTOTAL = 0.0
    GN = 0
    for GI in range(1, 200001):
        GLINE = "abc," + str(GI) + ",xyz,2.5,end"
        GREST = GLINE
        GP = GREST.find(","); GREST = GREST[GP + 1:]
        GP = GREST.find(","); GF = GREST[:GP]; GN = GN + int(GF); GREST = GREST[GP + 1:]
        GP = GREST.find(","); GREST = GREST[GP + 1:]
        GP = GREST.find(","); GF = GREST[:GP]; GTOTAL = GTOTAL + float(GF)
    return GN + round(GTOTAL)


WORK = {"fib": w_fib, "loop": w_loop, "append": w_append, "cut": w_cut,
        "fibg": w_fibg, "loopg": w_loopg, "appendg": w_appendg, "cutg": w_cutg}

for name in sys.argv[1:]:
    best = float("inf")
    for _ in range(3):
        t0 = time.process_time()
        WORK[name]()
        best = min(best, (time.process_time() - t0) * 1000)
    print("%s %.3f" % (name, best))
