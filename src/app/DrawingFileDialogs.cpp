#include "app/DrawingFileDialogs.h"

#include "app/DocumentIO.h"
#include "app/RecentFiles.h"
#include "document/DrawingFile.h"
#include "document/VXDrawing.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

namespace {

const QString kOpenCaption = QStringLiteral("KELDRA-Zeichnung öffnen");
const QString kSaveCaption = QStringLiteral("KELDRA-Zeichnung speichern");
const QString kFilter = QStringLiteral("KELDRA-Zeichnung (*.qld)");
// The stored preview is the first section: this much of the file holds it.
constexpr qint64 kPreviewBytes = 4 * 1024 * 1024;
// Drawings saved without a preview are drawn small only up to this size.
constexpr qint64 kMaxDrawnSize = 32 * 1024 * 1024;

bool ProgramDialogsInUse() { return dynamic_cast<TQtUiServices*>(&UiServices()) != nullptr; }

} // namespace

QImage DrawingFilePreview(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(kPreviewBytes);
    file.close();
    const QImage stored = DrawingFile::ReadPreview(std::vector<std::uint8_t>(head.begin(), head.end()));
    if (!stored.isNull()) return stored;
    if (info.size() > kMaxDrawnSize) return {};
    TVXDrawing drawing;
    if (!ReadDrawingFile(drawing, path).isEmpty()) return {};
    return DrawingFile::RenderPreview(drawing);
}

TVXOpenDialog::TVXOpenDialog(QWidget* parent) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowTitle(kOpenCaption);
    setNameFilter(kFilter);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    setLabelText(QFileDialog::Accept, QStringLiteral("Öffnen"));
    setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    // The folders of the recent drawings: in the dialog's history and beside
    // the places of its side bar.
    const QStringList recentFolders = RecentFiles::Folders();
    setHistory(recentFolders);
    QList<QUrl> places = sidebarUrls();
    for (const QString& folder : recentFolders)
        if (!places.contains(QUrl::fromLocalFile(folder))) places << QUrl::fromLocalFile(folder);
    setSidebarUrls(places);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PicturePanel"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFixedSize(kPanelWidth, kPanelHeight);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    FLabel = new QLabel(panel);
    FLabel->setObjectName(QStringLiteral("PictureLabel"));
    FButton = new QToolButton(panel);
    FButton->setObjectName(QStringLiteral("PreviewButton"));
    FButton->setCheckable(true);
    FButton->setChecked(false);
    FButton->setAutoRaise(true);
    FButton->setToolTip(QStringLiteral("Vorschau"));
    FButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    top->addWidget(FLabel, 1);
    top->addWidget(FButton);
    column->addLayout(top);
    auto* paintPanel = new QFrame(panel);
    paintPanel->setObjectName(QStringLiteral("PaintPanel"));
    paintPanel->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(paintPanel);
    inner->setContentsMargins(1, 1, 1, 1);
    FPaintBox = new QLabel(paintPanel);
    FPaintBox->setObjectName(QStringLiteral("PaintBox"));
    FPaintBox->setAlignment(Qt::AlignCenter);
    FPaintBox->setMinimumSize(1, 1);
    inner->addWidget(FPaintBox);
    column->addWidget(paintPanel, 1);

    // Beside the standard controls, over all their rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);

    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { ShowPreviewOf(path); });
    connect(FButton, &QToolButton::toggled, this, [this](bool) { ShowPreviewOf(FPath); });
}

bool TVXOpenDialog::PreviewShown() const { return FButton->isChecked(); }

void TVXOpenDialog::SetPreviewShown(bool shown) { FButton->setChecked(shown); }

void TVXOpenDialog::ShowPreviewOf(const QString& path) {
    FPath = path;
    const QFileInfo info(path);
    FLabel->setText(info.isFile() ? info.fileName() : QString());
    FImage = PreviewShown() ? DrawingFilePreview(path) : QImage();
    ShowImage();
}

void TVXOpenDialog::ShowImage() {
    if (FImage.isNull()) {
        FPaintBox->clear();
        return;
    }
    FPaintBox->setPixmap(QPixmap::fromImage(
        FImage.scaled(FPaintBox->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TVXOpenDialog::resizeEvent(QResizeEvent* event) {
    QFileDialog::resizeEvent(event);
    ShowImage();
}

TVXSaveDialog::TVXSaveDialog(QWidget* parent) : TVXOpenDialog(parent) {
    setWindowTitle(kSaveCaption);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(QStringLiteral("qld"));
    // The question about replacing a file comes in German from the caller.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
}

QString ChooseDrawingToOpen(QWidget* parent, const QString& folder) {
    if (!ProgramDialogsInUse()) return UiServices().OpenFileName(kOpenCaption, kFilter, folder);
    TVXOpenDialog dialog(parent);
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

QString ChooseDrawingToSave(QWidget* parent, const QString& preset) {
    if (!ProgramDialogsInUse()) return UiServices().SaveFileName(kSaveCaption, kFilter, preset);
    TVXSaveDialog dialog(parent);
    if (QFileInfo(preset).isDir())
        dialog.setDirectory(preset);
    else if (!preset.isEmpty())
        dialog.selectFile(preset);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return {};
        const QString path = dialog.selectedFiles().value(0);
        if (path.isEmpty() || !QFileInfo::exists(path)) return path;
        const TAnswer answer = UiServices().Question(
            QStringLiteral("Die Datei \"%1\" ist bereits vorhanden. Soll sie ersetzt werden?")
                .arg(QFileInfo(path).fileName()),
            kSaveCaption, TQuestionButtons::YesNo);
        if (answer == TAnswer::Yes) return path;
    }
}
