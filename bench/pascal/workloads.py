# The four benchmark workloads, written the same way as workloads.pas.
import sys
import time


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def w_fib():
    return fib(27)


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


WORK = {"fib": w_fib, "loop": w_loop, "append": w_append, "cut": w_cut}

for name in sys.argv[1:]:
    best = float("inf")
    for _ in range(3):
        t0 = time.process_time()
        WORK[name]()
        best = min(best, (time.process_time() - t0) * 1000)
    print("%s %.3f" % (name, best))
