#pragma once
// quellin --print IN.qld --pdf OUT.pdf [--paper A4|A3|A5|Letter|Legal]
// [--landscape] [--no-tiling] [--crop-marks]: prints the drawing as the
// print command does, on a PDF printer without margins at 600 dots per inch.
// A page larger than the paper is tiled unless --no-tiling is given.

class QTextStream;
struct TBatchCall;

int PrintDrawingFile(const TBatchCall& call, QTextStream& out, QTextStream& err);
