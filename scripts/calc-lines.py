#!/usr/bin/env python3
"""Writes vartypes-calc command lines to standard output: the same lines on every run, for
comparing the answers of builds for different systems byte for byte.

    calc-lines.py [COUNT]      COUNT lines of each command (default 100000), in turn:
                               div, explain, int, single, double, field

The numbers come from a fixed xorshift generator, not from Python's random module, so the lines
do not depend on the Python version. Edge values (0, +-1, the ends of the 32-bit range, infinities,
NaNs, denormals, unnormals) are drawn often; texts hold every byte but LF, CR and 0x1A included.
"""
import sys

MASK64 = (1 << 64) - 1


class Numbers:
    def __init__(self, seed):
        self.state = seed

    def next(self):  # xorshift64
        x = self.state
        x ^= (x << 13) & MASK64
        x ^= x >> 7
        x ^= (x << 17) & MASK64
        self.state = x
        return x

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]

    def bits(self, n):
        return self.next() & ((1 << n) - 1)


EDGE_INTEGERS = [0, 1, -1, 2, -2, 3, 7, 10, 100000, 2147483647, -2147483648, -2147483647, 1 << 24,
                 (1 << 24) + 1, 16777217, 3 << 29]


def integer(n):
    """A 32-bit integer: an edge value, a small one or any."""
    kind = n.below(4)
    if kind == 0:
        return n.pick(EDGE_INTEGERS)
    if kind == 1:
        return n.below(2001) - 1000
    value = n.bits(32) >> n.below(32)
    return value - (1 << 32) if value >= 1 << 31 else value


def integer_text(n):
    """How a user may type an integer: plainly, in hex, with blanks or signs, or not quite."""
    value = integer(n)
    kind = n.below(10)
    if kind < 6:
        return str(value)
    if kind == 6:
        return ("-" if value < 0 else "") + "$" + format(abs(value), n.pick(["X", "x"]))
    if kind == 7:
        return n.pick([" ", "  ", "\t"]) + str(value)
    if kind == 8:
        return n.pick(["+", "-", "--", "0x", "x", "$"]) + str(abs(value))
    return str(value) + n.pick(["a", " ", ".0", "e1", "\r", "\x1a", "\0"])


TEXT_BYTES = "0123456789+-$xX \t\r\x1a\0aAfFgG.,\x7f\x80\xc3\xa9\xff"


def any_text(n):
    length = n.below(12)
    return "".join(n.pick(TEXT_BYTES) for _ in range(length))


def single_bits(n):
    kind = n.below(8)
    sign = n.bits(1) << 31
    if kind == 0:  # zero, denormal, infinity or NaN
        return sign | n.pick([0, 0xFF << 23]) | n.pick([0, 1, n.bits(23)])
    if kind == 1:  # near one, where the digits change
        return sign | ((127 + n.below(9) - 4) << 23) | n.bits(23)
    return n.bits(32)


def double_bits(n):
    kind = n.below(8)
    sign = n.bits(1) << 63
    if kind == 0:
        return sign | n.pick([0, 0x7FF << 52]) | n.pick([0, 1, n.bits(52)])
    if kind == 1:
        return sign | ((1023 + n.below(33) - 16) << 52) | n.bits(52)
    if kind == 2:  # a single widened: few significant bits
        return sign | ((1023 + n.below(200) - 100) << 52) | (n.bits(23) << 29)
    return n.bits(64)


def extended_bits(n):
    """Sign and exponent, then the 64-bit significand, as 20 hex digits."""
    kind = n.below(8)
    sign = n.bits(1) << 15
    if kind == 0:  # the special exponents, with and without the integer bit
        exponent = n.pick([0, 0x7FFF])
    elif kind == 1:
        exponent = 16383 + n.below(129) - 64
    else:
        exponent = n.bits(15)
    significand = n.bits(64)
    if kind != 2:  # most values normal; kind 2 leaves unnormals and pseudo-denormals in
        significand |= 1 << 63
    if n.below(4) == 0:
        significand &= ~((1 << n.below(64)) - 1) & MASK64  # few significant bits
    return "%04X%016X" % (sign | exponent, significand)


def field_line(n):
    kind = n.pick(["single", "double", "extended"])
    if kind == "single":
        value = "%08X" % single_bits(n)
    elif kind == "double":
        value = "%016X" % double_bits(n)
    else:
        value = extended_bits(n)
    width = n.pick([0, 1, 5, 10, 15, 18, 21, 25, 30, -1, -3, n.below(40)])
    decimals = n.pick([0, 1, 2, 4, 6, 15, 17, 18, 20, -1, -5, 100, n.below(30)])
    return "field\t%s\t%d\t%d\t%s" % (kind, width, decimals, value)


def lines(count):
    n = Numbers(0x9E3779B97F4A7C15)
    for _ in range(count):
        yield "div\t%s\t%s" % (integer_text(n), integer_text(n))
    for _ in range(count):
        yield "explain\t%d\t%d" % (integer(n), integer(n))
    for _ in range(count):
        yield "int\t" + (integer_text(n) if n.below(2) else any_text(n))
    for _ in range(count):
        yield "single\t%08x" % single_bits(n)
    for _ in range(count):
        yield "double\t%016X" % double_bits(n)
    for _ in range(count):
        yield field_line(n)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    out = sys.stdout.buffer
    for line in lines(count):
        out.write(line.encode("latin-1") + b"\n")


if __name__ == "__main__":
    main()
