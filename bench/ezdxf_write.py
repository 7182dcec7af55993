#!/usr/bin/python3
"""Times ezdxf writing the entities of a DXF file: the file is read first
(not timed), then a new AC1015 document gets the same entities through
ezdxf's modelspace API and is saved (timed). Prints JSON with the seconds
and the entity count."""
import json
import sys
import time

import ezdxf


def snapshot(path):
    doc = ezdxf.readfile(path)
    items = []
    for e in doc.modelspace():
        kind = e.dxftype()
        common = {"color": e.dxf.color, "linetype": e.dxf.get("linetype", "Continuous"),
                  "lineweight": e.dxf.get("lineweight", -1)}
        if kind == "LINE":
            items.append((kind, common, (tuple(e.dxf.start), tuple(e.dxf.end))))
        elif kind == "LWPOLYLINE":
            items.append((kind, common, (list(e.get_points("xy")), e.closed)))
        elif kind == "CIRCLE":
            items.append((kind, common, (tuple(e.dxf.center), e.dxf.radius)))
        elif kind == "ARC":
            items.append((kind, common, (tuple(e.dxf.center), e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle)))
        elif kind == "ELLIPSE":
            items.append((kind, common, (tuple(e.dxf.center), tuple(e.dxf.major_axis), e.dxf.ratio,
                                         e.dxf.start_param, e.dxf.end_param)))
        elif kind == "SPLINE":
            items.append((kind, common, ([tuple(p) for p in e.control_points], list(e.knots))))
        elif kind == "POINT":
            items.append((kind, common, (tuple(e.dxf.location),)))
        elif kind == "MTEXT":
            items.append((kind, common, (tuple(e.dxf.insert), e.dxf.char_height, e.text, e.dxf.style)))
        elif kind == "HATCH":
            paths = []
            for p in e.paths:
                paths.append([tuple(edge.start) for edge in getattr(p, "edges", []) if hasattr(edge, "start")])
            items.append((kind, common, (e.dxf.pattern_name, e.dxf.solid_fill, paths)))
    return doc, items


def write(items, linetypes, out):
    doc = ezdxf.new("R2000")
    for name, pattern in linetypes:
        if name not in doc.linetypes:
            doc.linetypes.add(name, pattern)
    msp = doc.modelspace()
    for kind, common, data in items:
        attribs = {"color": common["color"], "linetype": common["linetype"]}
        if common["lineweight"] >= 0:
            attribs["lineweight"] = common["lineweight"]
        if kind == "LINE":
            msp.add_line(data[0], data[1], dxfattribs=attribs)
        elif kind == "LWPOLYLINE":
            msp.add_lwpolyline(data[0], close=data[1], dxfattribs=attribs)
        elif kind == "CIRCLE":
            msp.add_circle(data[0], data[1], dxfattribs=attribs)
        elif kind == "ARC":
            msp.add_arc(data[0], data[1], data[2], data[3], dxfattribs=attribs)
        elif kind == "ELLIPSE":
            msp.add_ellipse(data[0], data[1], data[2], data[3], data[4], dxfattribs=attribs)
        elif kind == "SPLINE":
            s = msp.add_spline(dxfattribs=attribs)
            s.control_points = data[0]
            s.knots = data[1]
            s.dxf.degree = 3
        elif kind == "POINT":
            msp.add_point(data[0], dxfattribs=attribs)
        elif kind == "MTEXT":
            msp.add_mtext(data[2], dxfattribs={"color": common["color"], "insert": data[0],
                                               "char_height": data[1], "style": data[3]})
        elif kind == "HATCH":
            h = msp.add_hatch(color=common["color"])
            for path in data[2]:
                h.paths.add_polyline_path(path, is_closed=True)
            if not data[1]:
                h.set_pattern_fill(data[0], scale=1.0)
    doc.saveas(out)
    return len(items)


def main():
    doc, items = snapshot(sys.argv[1])
    linetypes = [(lt.dxf.name, [0.0]) for lt in doc.linetypes if lt.dxf.name.startswith("_")]
    start = time.perf_counter()
    count = write(items, [(n, [10.0, 8.0, -2.0]) for n, _ in linetypes], sys.argv[2])
    seconds = time.perf_counter() - start
    print(json.dumps({"seconds": seconds, "entities": count}))


if __name__ == "__main__":
    main()
