#include "app/FileDrop.h"

#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <QFileInfo>

TDropKind DropKindOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("qld")) return TDropKind::Drawing;
    if (suffix == QLatin1String("dxf") || suffix == QLatin1String("emf") || suffix == QLatin1String("wmf"))
        return TDropKind::Import;
    if (suffix == QLatin1String("qlb")) return TDropKind::Block;
    for (const char* picture : {"bmp", "jpg", "jpeg", "png", "gif"})
        if (suffix == QLatin1String(picture)) return TDropKind::Picture;
    return TDropKind::Unknown;
}

int DropFiles(TVexal& drawing, const QStringList& files, const TDoublePoint& at) {
    int taken = 0;
    bool opened = false;
    QStringList refused;
    for (const QString& file : files) {
        const TDropKind kind = DropKindOf(file);
        if (kind == TDropKind::Unknown || !QFileInfo(file).isFile()) {
            refused << QFileInfo(file).fileName();
            continue;
        }
        bool done = false;
        switch (kind) {
        case TDropKind::Drawing:
            // One drawing at a time: the window shows one.
            if (opened) {
                refused << QFileInfo(file).fileName();
                continue;
            }
            opened = true;
            done = drawing.OpenDrawingFile(file);
            break;
        case TDropKind::Import: done = drawing.ImportFile(file); break;
        case TDropKind::Picture: done = drawing.InsertPictureFile(file, at.X, at.Y); break;
        case TDropKind::Block: done = drawing.InsertBlockFile(file, at.X, at.Y); break;
        case TDropKind::Unknown: break;
        }
        if (done) ++taken;
    }
    if (!refused.isEmpty()) {
        UiServices().MessageBox(
            QStringLiteral("Diese Dateien wurden nicht übernommen: %1\n"
                           "Abgelegt werden können Zeichnungen (.qld), Blöcke (.qlb), DXF- und Metadateien "
                           "(.dxf, .emf, .wmf) und Bilder (.bmp, .jpg, .png, .gif).")
                .arg(refused.join(QStringLiteral(", "))),
            QStringLiteral("Ablegen"), TMessageKind::Warning);
    }
    return taken;
}
