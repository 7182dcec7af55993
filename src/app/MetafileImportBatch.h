#pragma once
// quellin --import-metafile IN OUT: the drawing records of a metafile (.emf
// or .wmf) become the figures of a new drawing, grouped and centred on the
// page as the drawing's import makes them, and the drawing is written as
// --convert writes it (.qld, .qlb, .png or .bmp by OUT's extension).
// Failures print one German line on stderr, give exit status 1 and write
// nothing.

#include <QString>

class QTextStream;

int ImportMetafileFile(const QString& input, const QString& output, QTextStream& err);
