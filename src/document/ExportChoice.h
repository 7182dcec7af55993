#pragma once
// The export dialog of the control and of the program window: the file name
// and the format, chosen by the dialog's filter or else by the name's own
// extension.

#include <QString>

#include <optional>
#include <span>

class TDrawingDocument;

enum class TExportKind { Metafile, Bitmap, Dxf };

struct TExportFormat {
    QString Filter;
    QString Suffix;
    TExportKind Kind;
};

struct TExportTarget {
    QString FileName;
    TExportKind Kind = TExportKind::Metafile;
};

// Asks for the file ("Zeichnung exportieren") offering the formats in order.
// The chosen filter decides the format; without one the name's extension
// does when it is one of the formats', else the first format. The format's
// extension is appended when the name has another one. None when cancelled.
std::optional<TExportTarget> AskExportTarget(std::span<const TExportFormat> formats, const QString& folder);

// Writes the drawing as the target says (a metafile is old-style for a
// ".wmf" name, enhanced otherwise); failures are reported by the export.
bool ExportToTarget(TDrawingDocument& drawing, const TExportTarget& target);
