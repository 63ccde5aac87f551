"""Shapes as distance fields, and their outlines as clean polygons.

A shape is a field f(x, y): negative inside, positive outside, and never
changing faster than the distance it is measured over (a slope of at most 1),
so |f| is at most the distance to the edge. Unions, differences and smooth
blends of circles, ellipses, rounded boxes and polygons and thick curves keep
that bound, and the tracer leans on it to skip the parts of the board that are
far from any edge.

Board units: the blank is 1 x 1, centred on 0, y up.
"""

import math


class Shape:
    """A field with a box outside which it is at least the distance to the box."""

    def __init__(self, fn, box):
        self.fn = fn
        self.box = box  # (x0, y0, x1, y1); None: everywhere

    def __call__(self, x, y):
        return self.fn(x, y)

    def lower_bound(self, x, y):
        """A value the field is at least at (x, y), cheap to work out."""
        if self.box is None:
            return -math.inf
        x0, y0, x1, y1 = self.box
        dx = max(x0 - x, 0.0, x - x1)
        dy = max(y0 - y, 0.0, y - y1)
        if dx == 0.0 and dy == 0.0:
            return -math.inf
        return math.hypot(dx, dy)

    # Operators read like the shapes: a | b, a - b, a & b.
    def __or__(self, other):
        return union(self, other)

    def __sub__(self, other):
        return difference(self, other)

    def __and__(self, other):
        return intersection(self, other)


def _grow(box, r):
    if box is None:
        return None
    return (box[0] - r, box[1] - r, box[2] + r, box[3] + r)


def _join(boxes):
    if any(b is None for b in boxes):
        return None
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


# ---- primitives -----------------------------------------------------------

def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    """An ellipse turned by angle degrees. The field is the scaled radial one,
    times the smaller radius, so its slope stays under 1."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    m = min(rx, ry)

    def fn(x, y):
        dx, dy = x - cx, y - cy
        u, v = c * dx + s * dy, -s * dx + c * dy
        return (math.hypot(u / rx, v / ry) - 1.0) * m

    r = max(rx, ry)
    return Shape(fn, (cx - r, cy - r, cx + r, cy + r))


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    """A box of half sizes hw, hh whose corners are rounded by r (inside the size)."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    r = min(r, hw, hh)
    bw, bh = hw - r, hh - r

    def fn(x, y):
        dx, dy = x - cx, y - cy
        u, v = abs(c * dx + s * dy) - bw, abs(-s * dx + c * dy) - bh
        outside = math.hypot(max(u, 0.0), max(v, 0.0))
        return outside + min(max(u, v), 0.0) - r

    e = math.hypot(hw, hh)
    return Shape(fn, (cx - e, cy - e, cx + e, cy + e))


def polygon(points, r=0.0):
    """A polygon (any winding), grown by r with round corners."""
    pts = [tuple(p) for p in points]
    n = len(pts)

    def fn(x, y):
        best = math.inf
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) / (ex * ex + ey * ey)
            t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
            d = math.hypot(wx - ex * t, wy - ey * t)
            if d < best:
                best = d
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return (-best if inside else best) - r

    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Shape(fn, _grow((min(xs), min(ys), max(xs), max(ys)), r))


def stroke(points, r0, r1=None, closed=False):
    """A thick line along a polyline; its half width goes from r0 to r1."""
    if r1 is None:
        r1 = r0
    pts = [tuple(p) for p in points]
    if closed:
        pts = pts + [pts[0]]
    lengths = [0.0]
    for a, b in zip(pts, pts[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1] or 1.0
    segs = [(pts[i], pts[i + 1], lengths[i] / total, lengths[i + 1] / total) for i in range(len(pts) - 1)]

    def fn(x, y):
        best = math.inf
        for (ax, ay), (bx, by), t0, t1 in segs:
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            ll = ex * ex + ey * ey
            t = (wx * ex + wy * ey) / ll if ll > 0 else 0.0
            t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
            d = math.hypot(wx - ex * t, wy - ey * t) - (r0 + (r1 - r0) * (t0 + (t1 - t0) * t))
            if d < best:
                best = d
        return best

    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Shape(fn, _grow((min(xs), min(ys), max(xs), max(ys)), max(r0, r1)))


def bezier(p0, p1, p2, p3, steps=24):
    """Points along a cubic curve, for stroke() or polygon()."""
    out = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


def arc(cx, cy, r, a0, a1, steps=24):
    """Points along a circle from a0 to a1 degrees."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def ring(cx, cy, r, half_width):
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width,
                 _grow((cx - r, cy - r, cx + r, cy + r), half_width))


def half_plane(nx, ny, d):
    """Where nx*x + ny*y < d ((nx, ny) of length 1)."""
    return Shape(lambda x, y: nx * x + ny * y - d, None)


# ---- combinations ---------------------------------------------------------

def union(*shapes):
    shapes = list(shapes)

    def fn(x, y):
        best = math.inf
        for s in shapes:
            if s.lower_bound(x, y) >= best:
                continue
            v = s.fn(x, y)
            if v < best:
                best = v
        return best

    return Shape(fn, _join([s.box for s in shapes]))


def smooth_union(k, *shapes):
    """A union whose joins are filled in by a blend of width k."""
    shapes = list(shapes)

    def fn(x, y):
        a = math.inf
        for s in shapes:
            if s.lower_bound(x, y) >= a + k:
                continue
            b = s.fn(x, y)
            h = max(k - abs(a - b), 0.0) / k
            a = min(a, b) - h * h * k * 0.25
        return a

    return Shape(fn, _grow(_join([s.box for s in shapes]), k))


def intersection(*shapes):
    shapes = list(shapes)

    def fn(x, y):
        best = -math.inf
        for s in shapes:
            v = s.fn(x, y)
            if v > best:
                best = v
        return best

    boxes = [s.box for s in shapes if s.box is not None]
    if not boxes:
        return Shape(fn, None)
    box_ = (max(b[0] for b in boxes), max(b[1] for b in boxes), min(b[2] for b in boxes), min(b[3] for b in boxes))
    return Shape(fn, box_)


def difference(a, *cuts):
    cuts = list(cuts)

    def fn(x, y):
        v = a.fn(x, y)
        for c in cuts:
            w = -c.fn(x, y)
            if w > v:
                v = w
        return v

    return Shape(fn, a.box)


def smooth_difference(k, a, *cuts):
    """A difference whose inner corners are rounded by a blend of width k."""
    cuts = list(cuts)

    def fn(x, y):
        v = a.fn(x, y)
        for c in cuts:
            w = -c.fn(x, y)
            h = max(k - abs(v - w), 0.0) / k
            v = max(v, w) + h * h * k * 0.25
        return v

    return Shape(fn, a.box)


def offset(s, d):
    """Grown by d (shrunk when d < 0)."""
    return Shape(lambda x, y: s.fn(x, y) - d, _grow(s.box, max(d, 0.0)))


def mirrored(s):
    """The shape's right half (x >= 0) mirrored onto the left: symmetric about x = 0."""
    b = s.box
    box_ = None if b is None else (-max(abs(b[0]), abs(b[2])), b[1], max(abs(b[0]), abs(b[2])), b[3])
    return Shape(lambda x, y: s.fn(abs(x), y), box_)


def moved(s, dx, dy):
    b = s.box
    box_ = None if b is None else (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy)
    return Shape(lambda x, y: s.fn(x - dx, y - dy), box_)


def turned(s, degrees, cx=0.0, cy=0.0):
    c, sn = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def fn(x, y):
        dx, dy = x - cx, y - cy
        return s.fn(cx + c * dx + sn * dy, cy - sn * dx + c * dy)

    b = s.box
    if b is None:
        return Shape(fn, None)
    corners = [(b[0], b[1]), (b[2], b[1]), (b[0], b[3]), (b[2], b[3])]
    xs = [cx + c * (px - cx) - sn * (py - cy) for px, py in corners]
    ys = [cy + sn * (px - cx) + c * (py - cy) for px, py in corners]
    return Shape(fn, (min(xs), min(ys), max(xs), max(ys)))


def around(s, count, cx=0.0, cy=0.0, start=0.0):
    """count copies of s turned evenly about (cx, cy)."""
    return union(*[turned(s, start + 360.0 * i / count, cx, cy) for i in range(count)])


# ---- tracing --------------------------------------------------------------

def trace(shape, cells=320, block=8, extent=0.5):
    """The closed loops where the field is 0, by marching squares over a grid of
    cells x cells on [-extent, extent]^2. Only blocks of block x block cells that
    can hold an edge are looked at. Each loop is a list of points, not closed."""
    step = 2.0 * extent / cells
    nb = cells // block
    bstep = step * block
    diag = bstep * math.sqrt(2.0)
    values = {}

    def value(i, j):
        key = (i, j)
        v = values.get(key)
        if v is None:
            v = shape.fn(-extent + i * step, -extent + j * step)
            if i in (0, cells) or j in (0, cells):
                v = max(v, step)  # the grid's rim is outside, so every loop closes
            if v == 0.0:
                v = 1e-12  # on the edge counts as outside
            values[key] = v
        return v

    active = []
    for bj in range(nb):
        for bi in range(nb):
            corners = [value(bi * block, bj * block), value((bi + 1) * block, bj * block),
                       value(bi * block, (bj + 1) * block), value((bi + 1) * block, (bj + 1) * block)]
            if min(abs(c) for c in corners) <= 1.5 * diag or min(corners) < 0.0 < max(corners):
                active.append((bi, bj))

    def point(edge):
        i, j, horizontal = edge
        a = value(i, j)
        b = value(i + 1, j) if horizontal else value(i, j + 1)
        t = a / (a - b)
        if horizontal:
            return (-extent + (i + t) * step, -extent + j * step)
        return (-extent + i * step, -extent + (j + t) * step)

    links = {}

    def link(e1, e2):
        links.setdefault(e1, []).append(e2)
        links.setdefault(e2, []).append(e1)

    for bi, bj in active:
        for j in range(bj * block, (bj + 1) * block):
            for i in range(bi * block, (bi + 1) * block):
                v00, v10, v01, v11 = value(i, j), value(i + 1, j), value(i, j + 1), value(i + 1, j + 1)
                case = (v00 < 0) | ((v10 < 0) << 1) | ((v11 < 0) << 2) | ((v01 < 0) << 3)
                if case in (0, 15):
                    continue
                bottom, right, top, left = (i, j, True), (i + 1, j, False), (i, j + 1, True), (i, j, False)
                if case in (1, 14):
                    link(left, bottom)
                elif case in (2, 13):
                    link(bottom, right)
                elif case in (3, 12):
                    link(left, right)
                elif case in (4, 11):
                    link(right, top)
                elif case in (6, 9):
                    link(bottom, top)
                elif case in (7, 8):
                    link(left, top)
                else:  # a saddle: the centre decides which corners join
                    centre = shape.fn(-extent + (i + 0.5) * step, -extent + (j + 0.5) * step)
                    if (centre < 0) == (case == 5):
                        link(left, top)
                        link(bottom, right)
                    else:
                        link(left, bottom)
                        link(right, top)

    loops = []
    seen = set()
    for start in links:
        if start in seen:
            continue
        loop = [start]
        seen.add(start)
        prev, cur = None, start
        while True:
            nxt = [e for e in links[cur] if e != prev]
            nxt = nxt[0] if nxt else links[cur][0]
            if nxt == start:
                break
            if nxt in seen:
                raise ValueError("a traced edge does not close into a loop")
            seen.add(nxt)
            loop.append(nxt)
            prev, cur = cur, nxt
        loops.append([point(e) for e in loop])
    return loops


def simplify(loop, tolerance):
    """Douglas-Peucker on a closed loop: the fewest points within tolerance."""
    n = len(loop)
    if n < 4:
        return list(loop)
    # Split at the two points farthest apart so both halves are open chains.
    a = 0
    b = max(range(n), key=lambda k: math.dist(loop[a], loop[k]))
    a = max(range(n), key=lambda k: math.dist(loop[b], loop[k]))
    if a > b:
        a, b = b, a
    keep = {a, b}

    def chain(ids):
        stack = [(0, len(ids) - 1)]
        while stack:
            lo, hi = stack.pop()
            if hi - lo < 2:
                continue
            p, q = loop[ids[lo]], loop[ids[hi]]
            ex, ey = q[0] - p[0], q[1] - p[1]
            ll = math.hypot(ex, ey)
            worst, at = -1.0, -1
            for k in range(lo + 1, hi):
                r = loop[ids[k]]
                if ll > 0:
                    d = abs((r[0] - p[0]) * ey - (r[1] - p[1]) * ex) / ll
                else:
                    d = math.dist(p, r)
                if d > worst:
                    worst, at = d, k
            if worst > tolerance:
                keep.add(ids[at])
                stack.append((lo, at))
                stack.append((at, hi))

    chain(list(range(a, b + 1)))
    chain(list(range(b, n)) + list(range(0, a + 1)))
    return [loop[k] for k in sorted(keep)]


# ---- polygon checks -------------------------------------------------------

def area(poly):
    s = 0.0
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        s += x0 * y1 - x1 * y0
    return 0.5 * s


def _cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _segments_meet(p1, p2, p3, p4):
    d1, d2 = _cross(p3, p4, p1), _cross(p3, p4, p2)
    d3, d4 = _cross(p1, p2, p3), _cross(p1, p2, p4)
    if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 != 0 and d2 != 0 and d3 != 0 and d4 != 0:
        return True

    def on(a, b, c):
        return min(a[0], b[0]) <= c[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= c[1] <= max(a[1], b[1])

    return ((d1 == 0 and on(p3, p4, p1)) or (d2 == 0 and on(p3, p4, p2)) or
            (d3 == 0 and on(p1, p2, p3)) or (d4 == 0 and on(p1, p2, p4)))


def is_simple(poly):
    """No two edges meet except neighbours at their shared corner."""
    n = len(poly)
    if n < 3:
        return False
    edges = [(poly[i], poly[(i + 1) % n]) for i in range(n)]
    boxes = [(min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1])) for a, b in edges]
    order = sorted(range(n), key=lambda i: boxes[i][0])
    for oi, i in enumerate(order):
        for j in order[oi + 1:]:
            if boxes[j][0] > boxes[i][2]:
                break
            if abs(i - j) in (1, n - 1):
                continue
            if boxes[j][1] > boxes[i][3] or boxes[j][3] < boxes[i][1]:
                continue
            if _segments_meet(edges[i][0], edges[i][1], edges[j][0], edges[j][1]):
                return False
    return True


def contains(poly, x, y):
    inside = False
    n = len(poly)
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def distance_to_edges(poly, x, y):
    best = math.inf
    n = len(poly)
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        ll = ex * ex + ey * ey
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / ll)) if ll > 0 else 0.0
        best = min(best, math.hypot(wx - ex * t, wy - ey * t))
    return best


def thin_spots(polys, width, step=0.004, extent=0.5):
    """Groups of points of the even-odd fill of polys that no disc of the given
    width inside the fill covers: parts narrower than width (give or take the
    grid's step). Each group is (centre x, centre y, number of grid points)."""
    n = int(round(2 * extent / step))
    r = width / 2.0 - step / 2.0
    edges = [(poly[i], poly[(i + 1) % len(poly)]) for poly in polys for i in range(len(poly))]
    # Edges by the cells of size r they pass near, so depth asks only a few.
    cell = r
    buckets = {}
    for e in edges:
        (ax, ay), (bx, by) = e
        for cy in range(int(math.floor((min(ay, by) - r) / cell)), int(math.floor((max(ay, by) + r) / cell)) + 1):
            for cx in range(int(math.floor((min(ax, bx) - r) / cell)), int(math.floor((max(ax, bx) + r) / cell)) + 1):
                buckets.setdefault((cx, cy), []).append(e)

    def deep(x, y):
        for (ax, ay), (bx, by) in buckets.get((int(math.floor(x / cell)), int(math.floor(y / cell))), ()):
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            ll = ex * ex + ey * ey
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ll)) if ll > 0 else 0.0
            if math.hypot(wx - ex * t, wy - ey * t) < r:
                return False
        return True

    inside = set()
    core = set()
    for j in range(n + 1):
        y = -extent + j * step
        xs = sorted(ax + (y - ay) * (bx - ax) / (by - ay) for (ax, ay), (bx, by) in edges if (ay > y) != (by > y))
        for k in range(0, len(xs) - 1, 2):
            for i in range(int(math.ceil((xs[k] + extent) / step)), int(math.floor((xs[k + 1] + extent) / step)) + 1):
                key = (i, j)
                if key in inside:
                    inside.remove(key)
                else:
                    inside.add(key)
    for i, j in inside:
        if deep(-extent + i * step, -extent + j * step):
            core.add((i, j))
    covered = set(core)
    k = int(math.ceil(r / step)) + 1
    disc = [(di, dj) for dj in range(-k, k + 1) for di in range(-k, k + 1)
            if math.hypot(di, dj) * step <= r + step]
    # A point near the core is nearest some point on the core's rim.
    for i, j in core:
        if all((i + a, j + b) in core for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            continue
        for di, dj in disc:
            covered.add((i + di, j + dj))
    thin = inside - covered
    groups = []
    while thin:
        seed = thin.pop()
        todo, group = [seed], [seed]
        while todo:
            i, j = todo.pop()
            for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
                q = (i + a, j + b)
                if q in thin:
                    thin.remove(q)
                    todo.append(q)
                    group.append(q)
        gx = sum(g[0] for g in group) / len(group)
        gy = sum(g[1] for g in group) / len(group)
        groups.append((-extent + gx * step, -extent + gy * step, len(group)))
    return sorted(groups, key=lambda g: -g[2])
