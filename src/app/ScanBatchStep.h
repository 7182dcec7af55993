#pragma once
// quellin [IN.qld] --scan [--source NAME] [--dpi N] --save OUT.qld: one page
// from a scanner, without a window, into the drawing (scan/ScanBatch.h); the
// picture's files go to the folder "temp" of the program's folder, as the
// window "Scannen" writes them.

class QTextStream;
class TDrawingDocument;
struct TBatchCall;

// False (and one German line on err) when nothing was scanned.
bool ScanPageIntoDrawing(TDrawingDocument& drawing, const TBatchCall& call, QTextStream& err);
