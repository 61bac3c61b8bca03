# Writes src/platform/crypto/DesSboxes.inc: each DES S-box output bit as a tree of multiplexers over three input
# bits whose leaves are functions of the other three, every intermediate function made once (nodes are shared
# by truth table). The variable order with the fewest gates is chosen per S-box.
# Run: python3 tools/desgen/sboxes.py > src/platform/crypto/DesSboxes.inc
import itertools, re, sys

S = [
[14,4,13,1,2,15,11,8,3,10,6,12,5,9,0,7, 0,15,7,4,14,2,13,1,10,6,12,11,9,5,3,8, 4,1,14,8,13,6,2,11,15,12,9,7,3,10,5,0, 15,12,8,2,4,9,1,7,5,11,3,14,10,0,6,13],
[15,1,8,14,6,11,3,4,9,7,2,13,12,0,5,10, 3,13,4,7,15,2,8,14,12,0,1,10,6,9,11,5, 0,14,7,11,10,4,13,1,5,8,12,6,9,3,2,15, 13,8,10,1,3,15,4,2,11,6,7,12,0,5,14,9],
[10,0,9,14,6,3,15,5,1,13,12,7,11,4,2,8, 13,7,0,9,3,4,6,10,2,8,5,14,12,11,15,1, 13,6,4,9,8,15,3,0,11,1,2,12,5,10,14,7, 1,10,13,0,6,9,8,7,4,15,14,3,11,5,2,12],
[7,13,14,3,0,6,9,10,1,2,8,5,11,12,4,15, 13,8,11,5,6,15,0,3,4,7,2,12,1,10,14,9, 10,6,9,0,12,11,7,13,15,1,3,14,5,2,8,4, 3,15,0,6,10,1,13,8,9,4,5,11,12,7,2,14],
[2,12,4,1,7,10,11,6,8,5,3,15,13,0,14,9, 14,11,2,12,4,7,13,1,5,0,15,10,3,9,8,6, 4,2,1,11,10,13,7,8,15,9,12,5,6,3,0,14, 11,8,12,7,1,14,2,13,6,15,0,9,10,4,5,3],
[12,1,10,15,9,2,6,8,0,13,3,4,14,7,5,11, 10,15,4,2,7,12,9,5,6,1,13,14,0,11,3,8, 9,14,15,5,2,8,12,3,7,0,4,10,1,13,11,6, 4,3,2,12,9,5,15,10,11,14,1,7,6,0,8,13],
[4,11,2,14,15,0,8,13,3,12,9,7,5,10,6,1, 13,0,11,7,4,9,1,10,14,3,5,12,2,15,8,6, 1,4,11,13,12,3,7,14,10,15,6,8,0,5,9,2, 6,11,13,8,1,4,10,7,9,5,0,15,14,2,3,12],
[13,2,8,4,6,15,11,1,10,9,3,14,5,0,12,7, 1,15,13,8,10,3,7,4,12,5,6,11,0,14,9,2, 7,11,4,1,9,12,14,2,0,6,10,13,15,3,5,8, 2,1,14,7,4,10,8,13,15,12,9,0,3,5,6,11],
]

def sbox(s, x):
    # x: 6 bits b1..b6, b1 = MSB
    row = ((x >> 5) & 1) << 1 | (x & 1)
    col = (x >> 1) & 15
    return S[s][row * 16 + col]


FULL = (1 << 64) - 1
def var_tt(i):
    t = 0
    for x in range(64):
        if (x >> (5 - i)) & 1: t |= 1 << x
    return t

class Builder:
    def __init__(self):
        self.by_tt = {0: 'ZERO', FULL: 'ONE'}
        for i in range(6): self.by_tt[var_tt(i)] = 'a%d' % i
        self.tt = {v: k for k, v in self.by_tt.items()}
        self.lines = []
        self.ops = 0
    def make(self, tt, expr):
        if tt in self.by_tt: return self.by_tt[tt]
        name = 't%d' % self.ops
        self.ops += 1
        self.by_tt[tt] = name; self.tt[name] = tt
        self.lines.append(f'    const W {name} = {expr};')
        return name
    def NOT(self, a): return self.make(FULL & ~self.tt[a], f'~{a}')
    def AND(self, a, b): return self.make(self.tt[a] & self.tt[b], f'{a} & {b}')
    def OR(self, a, b): return self.make(self.tt[a] | self.tt[b], f'{a} | {b}')
    def XOR(self, a, b): return self.make(self.tt[a] ^ self.tt[b], f'{a} ^ {b}')
    def ANDN(self, a, b): return self.make(FULL & ~self.tt[a] & self.tt[b], f'~{a} & {b}')
    def mux(self, s, a, b):  # s ? b : a
        ts, ta, tb = self.tt[s], self.tt[a], self.tt[b]
        r = (ts & tb) | (FULL & ~ts & ta)
        if r in self.by_tt: return self.by_tt[r]
        if ta == 0: return self.AND(s, b)
        if tb == 0: return self.ANDN(s, a)
        if ta == FULL: return self.OR(self.NOT(s), b) if (FULL & ~ts) in self.by_tt else self.NOT(self.ANDN(b, s))
        if tb == FULL: return self.OR(s, a)
        if tb == FULL & ~ta: return self.XOR(a, s)
        d = self.XOR(a, b)
        return self.XOR(a, self.AND(s, d))
    def fn(self, t):
        # a node for truth table t if one exists already (or its complement)
        if t in self.by_tt: return self.by_tt[t]
        if (FULL & ~t) in self.by_tt: return self.NOT(self.by_tt[FULL & ~t])
        return None

def build(s, sel, mid, p, q):
    B = Builder()
    v = ['a0','a1','a2','a3','a4','a5']
    def tt_of(func):
        t = 0
        for x in range(64):
            if func(x): t |= 1 << x
        return t
    def f2(tt4):
        P, Q = v[p], v[q]
        tp, tq = B.tt[P], B.tt[Q]
        # the function g(p,q) as a 64-bit truth table
        t = 0
        for x in range(64):
            pv = (x >> (5 - p)) & 1; qv = (x >> (5 - q)) & 1
            if tt4[pv * 2 + qv]: t |= 1 << x
        e = B.fn(t)
        if e: return e
        opts = {(0,0,0,1): lambda: B.AND(P,Q), (0,1,1,1): lambda: B.OR(P,Q), (0,1,1,0): lambda: B.XOR(P,Q),
                (0,0,1,0): lambda: B.ANDN(Q,P), (0,1,0,0): lambda: B.ANDN(P,Q)}
        if tt4 in opts: return opts[tt4]()
        inv = tuple(1 - x for x in tt4)
        if inv in opts: return B.NOT(opts[inv]())
        if tt4 == (1,1,0,0): return B.NOT(P)
        if tt4 == (1,0,1,0): return B.NOT(Q)
        raise Exception(tt4)
    def f3(func, fixed):
        g = []
        for m in (0, 1):
            tt = []
            for pv in (0, 1):
                for qv in (0, 1):
                    asg = dict(fixed); asg[mid] = m; asg[p] = pv; asg[q] = qv
                    tt.append(func(asg))
            g.append(tuple(tt))
        return B.mux(v[mid], f2(g[0]), f2(g[1]))
    outs = []
    for o in range(4):
        def func(asg, o=o):
            x = 0
            for i in range(6): x |= asg[i] << (5 - i)
            return (sbox(s, x) >> (3 - o)) & 1
        def tree(level, fixed):
            if level == 3: return f3(func, fixed)
            var = sel[level]
            lo = tree(level + 1, {**fixed, var: 0})
            hi = tree(level + 1, {**fixed, var: 1})
            return B.mux(v[var], lo, hi)
        outs.append(tree(0, {}))
    return B, outs

def best(s):
    bestB = None
    for sel in itertools.permutations(range(6), 3):
        rest = [i for i in range(6) if i not in sel]
        for mid in rest:
            p, q = [i for i in rest if i != mid]
            B, outs = build(s, list(sel), mid, p, q)
            if bestB is None or B.ops < bestB[0].ops: bestB = (B, outs)
    return bestB

out = ['// Generated by tools/desgen/sboxes.py (do not edit): the eight DES S-boxes as gate networks over bit-sliced',
       '// words. Inputs a0..a5 are the six input bits (a0 first, as the standard numbers them); the four outputs, first',
       '// bit first, are XORed into o0..o3. W is a word type with ~, &, |, ^; ZERO and ONE are its all-0 and all-1 words.',
       '']
total = 0
for s in range(8):
    B, outs = best(s)
    # Only what the outputs use.
    live = set(outs)
    for line in reversed(B.lines):
        name = line.split()[2]
        if name in live: live.update(re.findall(r'\bt\d+\b', line.split('=', 1)[1]))
    B.lines = [line for line in B.lines if line.split()[2] in live]
    total += len(B.lines)
    out.append(f'template <class W>')
    out.append(f'[[gnu::always_inline]] inline void SBox{s + 1}(W a0, W a1, W a2, W a3, W a4, W a5, W& o0, W& o1, W& o2, W& o3, W ZERO, W ONE) {{')
    out.append('    (void)ZERO; (void)ONE;')
    out += B.lines
    for o in range(4): out.append(f'    o{o} ^= {outs[o]};')
    out.append('}')
    out.append('')
sys.stderr.write(f'total ops {total}\n')
print('\n'.join(out))
