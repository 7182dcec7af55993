"""Writes DXF files of several releases with ezdxf for the import's tests.

Usage: make_dxf_corpus.py OUTPUT_FOLDER
Every file holds the same drawing: each entity the import converts and, from
release 2000 on, LWPOLYLINE, ELLIPSE and entities the import skips.
"""
import math
import sys

import ezdxf

VERSIONS = {"R12": "r12", "R2000": "r2000", "R2010": "r2010", "R2018": "r2018"}


def build(version):
    doc = ezdxf.new(version)
    doc.layers.add("L1", color=5)
    doc.header["$EXTMIN"] = (0, 0, 0)
    doc.header["$EXTMAX"] = (0, 0, 0)
    block = doc.blocks.new(name="B1")
    block.add_line((0, 0), (1, 0))
    block.add_circle((0, 0), 1)
    block.add_attdef("TAG", (0, -1), dxfattribs={"height": 1})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "L1"})
    msp.add_circle((20, 20), 5, dxfattribs={"color": 1})
    msp.add_arc((40, 20), 5, 0, 90)
    msp.add_point((1, 1))
    msp.add_text("Hallo", dxfattribs={"height": 2.5, "insert": (5, 30)})
    msp.add_polyline2d([(0, 40), (10, 40), (10, 50)], close=True)
    msp.add_3dface([(0, 60, 0), (10, 60, 0), (10, 70, 0), (0, 70, 0)])
    msp.add_solid([(20, 60), (30, 60), (20, 70), (30, 70)])
    insert = msp.add_blockref("B1", (50, 50), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    insert.add_attrib("TAG", "Wert", (50, 45), dxfattribs={"height": 2})
    mesh = msp.add_polymesh((3, 4))
    for m in range(3):
        for n in range(4):
            mesh.set_mesh_vertex((m, n), (100 + n, m, 0))
    face = msp.add_polyface()
    face.append_face([(0, 80, 0), (10, 80, 0), (10, 90, 0)])
    face.append_face([(20, 80, 0), (30, 80, 0), (30, 90, 0), (20, 90, 0)])
    if version != "R12":
        msp.add_lwpolyline([(60, 0, 0, 0, 1), (70, 0, 0, 0, 0)], format="xyseb")
        msp.add_ellipse((80, 20), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi / 2)
        msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)])
        msp.add_mtext("Mehrzeilig", dxfattribs={"insert": (0, 100)})
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (5, 0), (5, 5)], is_closed=True)
        msp.add_linear_dim(base=(0, 120), p1=(0, 110), p2=(20, 110)).render()
    return doc


def main():
    folder = sys.argv[1]
    for version, name in VERSIONS.items():
        build(version).saveas(f"{folder}/corpus_{name}.dxf")


if __name__ == "__main__":
    main()
