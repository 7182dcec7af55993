#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and prints what it found as JSON:
{"errors": [...], "fixes": [...], "version": ..., "entities": [...]}.
Each entity: kind, layer, colour number, linetype, lineweight and its
coordinates by kind. Exit status 2 when ezdxf cannot be imported, 3 when the
file cannot be read."""
import json
import re
import sys

try:
    import ezdxf
    from ezdxf import recover
except ImportError as error:  # pragma: no cover
    print(json.dumps({"import_error": str(error)}))
    sys.exit(2)


def xy(v):
    return [float(v[0]), float(v[1])]


def describe(e):
    kind = e.dxftype()
    d = {
        "kind": kind,
        "layer": e.dxf.layer,
        "color": e.dxf.color,
        "linetype": e.dxf.get("linetype", ""),
        "lineweight": e.dxf.get("lineweight", -1),
    }
    if kind == "LINE":
        d["points"] = [xy(e.dxf.start), xy(e.dxf.end)]
    elif kind == "LWPOLYLINE":
        d["points"] = [[float(p[0]), float(p[1])] for p in e.get_points("xy")]
        d["closed"] = bool(e.closed)
    elif kind == "CIRCLE":
        d["points"] = [xy(e.dxf.center)]
        d["radius"] = float(e.dxf.radius)
    elif kind == "ARC":
        d["points"] = [xy(e.dxf.center)]
        d["radius"] = float(e.dxf.radius)
        d["angles"] = [float(e.dxf.start_angle), float(e.dxf.end_angle)]
    elif kind == "ELLIPSE":
        d["points"] = [xy(e.dxf.center), xy(e.dxf.major_axis)]
        d["ratio"] = float(e.dxf.ratio)
        d["params"] = [float(e.dxf.start_param), float(e.dxf.end_param)]
    elif kind == "SPLINE":
        d["points"] = [xy(p) for p in e.control_points]
        d["knots"] = [float(k) for k in e.knots]
        d["degree"] = e.dxf.degree
    elif kind == "POINT":
        d["points"] = [xy(e.dxf.location)]
    elif kind == "MTEXT":
        d["points"] = [xy(e.dxf.insert)]
        d["height"] = float(e.dxf.char_height)
        d["text"] = e.text
        # The text without its codes; \U+XXXX escapes (characters outside the
        # file's code page) as the characters they stand for.
        d["plain"] = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), e.plain_text())
        d["style"] = e.dxf.style
    elif kind == "HATCH":
        d["pattern"] = e.dxf.pattern_name
        d["solid"] = e.dxf.solid_fill
        paths = []
        for path in e.paths:
            edges = []
            for edge in getattr(path, "edges", []):
                t = edge.type.name if hasattr(edge.type, "name") else str(edge.type)
                if t == "LINE":
                    edges.append(["LINE", xy(edge.start), xy(edge.end)])
                elif t == "ARC":
                    edges.append(["ARC", xy(edge.center), float(edge.radius)])
                elif t == "ELLIPSE":
                    edges.append(["ELLIPSE", xy(edge.center), xy(edge.major_axis), float(edge.ratio)])
                else:
                    edges.append([t])
            paths.append(edges)
        d["paths"] = paths
        if e.pattern is not None:
            d["pattern_lines"] = [[float(l.angle), xy(l.base_point), xy(l.offset)] for l in e.pattern.lines]
    return d


def main():
    if len(sys.argv) != 2:
        print("usage: check_dxf.py FILE", file=sys.stderr)
        return 1
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as error:  # ezdxf raises several kinds
        print(json.dumps({"read_error": "%s: %s" % (type(error).__name__, error)}))
        return 3
    auditor = doc.audit()
    result = {
        "version": doc.dxfversion,
        "errors": [str(x.message) for x in auditor.errors],
        "fixes": [str(x.message) for x in auditor.fixes],
        "entities": [describe(e) for e in doc.modelspace()],
        "limmin": xy(doc.header.get("$LIMMIN", (0, 0))),
        "limmax": xy(doc.header.get("$LIMMAX", (0, 0))),
    }
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
