#!/usr/bin/env python3
# A stand-in for the user's loader script in the C conversion's tests (never shipped): reads a
# raw image and writes numbered POKE lines (or LET lines of 16-bit words at address 0).
import argparse

p = argparse.ArgumentParser()
p.add_argument("-a", default="0x700")
p.add_argument("-s", default="10")
p.add_argument("-d", default="10")
p.add_argument("-o", default="hex")
p.add_argument("-c", default="16")
p.add_argument("bin")
p.add_argument("bas")
a = p.parse_args()

data = open(a.bin, "rb").read()
address = int(a.a, 0)
line, step, count = int(a.s), int(a.d), max(1, int(a.c))


def text(v, bits):
    if a.o == "bin":
        return "`" + format(v, "0%db" % bits)
    if a.o == "dec":
        return str(v)
    return "#" + format(v, "X")


lines = []
if address == 0:
    if len(data) % 2:
        data += b"\0"
    words = [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]
    for k in range(0, len(words), count):
        lines.append("%d LET[%d],%s" % (line, k, ",".join(text(w, 16) for w in words[k:k + count])))
        line += step
elif address > 0:
    for k in range(0, len(data), count):
        lines.append("%d POKE#%X,%s" % (line, address + k, ",".join(text(b, 8) for b in data[k:k + count])))
        line += step
open(a.bas, "w").write("\n".join(lines))
