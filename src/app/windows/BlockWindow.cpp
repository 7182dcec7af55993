// The block window: libraries, block list, preview and the library menu.

#include "app/windows/BlockWindow.h"

#include "app/windows/BlockDialog.h"
#include "app/windows/BlockLibrary.h"
#include "app/windows/EdgeStrip.h"
#include "app/windows/Roller.h"
#include "document/BlockFile.h"
#include "document/VXDrawing.h"
#include "metafile/MetafileRecorder.h"
#include "metafile/WmfWriter.h"
#include "model/figures/Group.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolButton>
#include <cmath>

namespace {

const QString kCaption = QStringLiteral("Blocks");
// The pixels per millimetre of an exported block metafile (the screen's at 100 %).
constexpr double kMetafileScale = 4.0;

QFont WindowFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    return font;
}


// The block drawn into an enhanced metafile, one millimetre to four units.
TMetafile BlockAsMetafile(const QString& fileName) {
    std::unique_ptr<TBlock> block = ReadBlockFigure(fileName);
    if (!block) return {};
    const TDoubleRect bounds = block->GetBoundsRect();
    const double minX = std::min(bounds.Left, bounds.Right);
    const double maxX = std::max(bounds.Left, bounds.Right);
    const double minY = std::min(bounds.Top, bounds.Bottom);
    const double maxY = std::max(bounds.Top, bounds.Bottom);
    const double spanX = (maxX - minX) * kMetafileScale;
    const double spanY = (maxY - minY) * kMetafileScale;
    if (!std::isfinite(spanX) || !std::isfinite(spanY) || spanX > 30000 || spanY > 30000) return {};
    const int width = static_cast<int>(std::ceil(spanX)) + 3;
    const int height = static_cast<int>(std::ceil(spanY)) + 3;
    const bool flipY = block->FVertZero == static_cast<std::uint8_t>(TVertZero::vzBottom);
    const bool flipX = block->FHorzZero == static_cast<std::uint8_t>(THorzZero::vzRight);
    TVXDrawEngine engine;
    engine.SetSkipRegions(true);
    engine.SetConversions(
        [=](double& x, double& y, double&) {
            x = (flipX ? maxX - x : x - minX) * kMetafileScale + 1;
            y = (flipY ? maxY - y : y - minY) * kMetafileScale + 1;
        },
        [](double& d) { d *= kMetafileScale; },
        [=](double& x, double& y, double&) {
            x = (x - 1) / kMetafileScale;
            y = (y - 1) / kMetafileScale;
            x = flipX ? maxX - x : x + minX;
            y = flipY ? maxY - y : y + minY;
        },
        [](double& d) { d /= kMetafileScale; });
    TMetafileRecorder recorder(width, height, kMetafileScale * 25.4);
    engine.SetCanvas(&recorder);
    block->Draw(engine, false);
    engine.SetCanvas(nullptr);
    return recorder.Finish();
}

} // namespace

// --- TBlockBox ---

TBlockBox::TBlockBox(TBlockPreview& preview, QWidget* parent) : QWidget(parent), FPreview(preview) {
    setObjectName(QStringLiteral("BlockBox"));
    setFixedSize(237, 106);
}

void TBlockBox::paintEvent(QPaintEvent*) {
    if (!FPreview.Figure() && OnNeedPreview) OnNeedPreview();
    QPainter painter(this);
    painter.drawImage(0, 0, FPreview.Render(size()));
}

void TBlockBox::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
    FPressAt = event->position().toPoint();
}

void TBlockBox::mouseMoveEvent(QMouseEvent* event) {
    if (!FPressed || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - FPressAt).manhattanLength() < QApplication::startDragDistance()) return;
    FPressed = false;
    const QString file = toolTip();
    if (file.isEmpty()) return;
    // The drawing takes the file from the source's tool tip; the mime data
    // serves other programs.
    auto* mime = new QMimeData;
    mime->setText(file);
    mime->setData(QStringLiteral("application/x-keldra-block-file"), file.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap::fromImage(FPreview.Render(size())).scaled(size() / 2));
    drag->exec(Qt::CopyAction);
}

// --- TBlockForm ---

TBlockForm::TBlockForm(TVXBlockDlg* dialog, QWidget* parent)
    : TToolWindow(QStringLiteral("Blocks"), QSize(ClientWidth, ClientHeight), parent), FDialog(dialog) {
    setObjectName(QStringLiteral("BlockForm"));
    FScrollBox = new QWidget(Client());
    FScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    FScrollBox->setGeometry(0, 0, ClientWidth, ClientHeight);
    FScrollBox->setFont(WindowFont());
    FScrollBox->installEventFilter(this);

    auto* strip = new TEdgeStrip(false, FScrollBox);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setGeometry(0, 0, 16, ClientHeight);

    FLibraries = new QComboBox(FScrollBox);
    FLibraries->setObjectName(QStringLiteral("ComboBox1"));
    FLibraries->setGeometry(24, 8, 193, 21);
    connect(FLibraries, &QComboBox::activated, this, [this] { FillBlockList(); });

    FBlocks = new QListWidget(FScrollBox);
    FBlocks->setObjectName(QStringLiteral("BlockLBox"));
    FBlocks->setGeometry(24, 40, 241, 153);
    FBlocks->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FBlocks, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FFilling) ChooseBlock(row);
    });
    connect(FBlocks, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseBlock(FBlocks->row(item)); });

    auto* frame = new QWidget(FScrollBox);
    frame->setObjectName(QStringLiteral("ScrollBox2"));
    frame->setGeometry(24, 208, 241, 110);
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    frame->setPalette(white);
    FBox = new TBlockBox(FPreview, frame);
    FBox->move(2, 2);
    FBox->OnNeedPreview = [this] {
        const QString file = BlockLibrary::BlockFileOf(FFolder, ChosenBlock());
        if (file.isEmpty() || file == FTriedFile) return;
        FTriedFile = file;
        LoadPreview();
    };

    auto* line = new TEdgeStrip(false, FScrollBox);
    line->setObjectName(QStringLiteral("Bevel2"));
    line->setGeometry(20, 326, 2, 52);

    FInsert = new QToolButton(FScrollBox);
    FInsert->setObjectName(QStringLiteral("SpeedButton1"));
    FInsert->setText(QStringLiteral("Einfügen"));
    FInsert->setAutoRaise(true);
    FInsert->setGeometry(24, 326, 110, 24);
    connect(FInsert, &QToolButton::clicked, this, [this] {
        if (FDialog) FDialog->BlockAction(1, PreviewFile());
    });

    FMakeBlock = new QToolButton(FScrollBox);
    FMakeBlock->setObjectName(QStringLiteral("SpeedButton2"));
    FMakeBlock->setText(QStringLiteral("Selektion als Block"));
    FMakeBlock->setAutoRaise(true);
    FMakeBlock->setGeometry(140, 326, 125, 24);
    connect(FMakeBlock, &QToolButton::clicked, this, [this] {
        if (FDialog) FDialog->BlockAction(2);
    });

    FScale = new QCheckBox(QStringLiteral("Maßstab anpassen"), FScrollBox);
    FScale->setObjectName(QStringLiteral("CheckBox1"));
    FScale->setGeometry(24, 356, 200, 20);
    FScale->setChecked(true);
    connect(FScale, &QCheckBox::clicked, this, [this] { SetBlockAdjustScale(FScale->isChecked()); });

    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const QString& objectName, const QString& caption, void (TBlockForm::*run)()) {
        QAction* action = FMenu->addAction(caption);
        action->setObjectName(objectName);
        if (run) QObject::connect(action, &QAction::triggered, FMenu, [this, run] { (this->*run)(); });
    };
    item(QStringLiteral("NewLibrary1"), QStringLiteral("Neue Bibliothek"), &TBlockForm::NewLibrary);
    item(QStringLiteral("AddBlocksToLibrary1"), QStringLiteral("in Bibliothek einfügen "),
         &TBlockForm::AddBlocksToLibrary);
    item(QStringLiteral("RemoveFromLibrary1"), QStringLiteral("aus der Bibliothek entfernen"),
         &TBlockForm::RemoveFromLibrary);
    FMenu->addSeparator();
    item(QStringLiteral("Cancel1"), QStringLiteral("Zurück"), nullptr);
    connect(FBlocks, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FMenu->popup(FBlocks->viewport()->mapToGlobal(at)); });

    FRoller = new TVXRoller(this);
    FRoller->SetEnabled(true);
    SetBlockAdjustScale(true);
}

TBlockForm::~TBlockForm() = default;

bool TBlockForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FScrollBox && event->type() == QEvent::MouseButtonDblClick) ExportMetafile();
    return TToolWindow::eventFilter(watched, event);
}

QString TBlockForm::ChosenLibrary() const {
    return FLibraries->currentIndex() >= 0 ? FLibraries->currentText() : QString();
}

QString TBlockForm::ChosenBlock() const {
    const QListWidgetItem* item = FBlocks->currentItem();
    return item ? item->text() : QString();
}

QString TBlockForm::PreviewFile() const {
    return FBox->toolTip();
}

QString TBlockForm::ChosenLibraryFile() const {
    if (FLibraries->currentIndex() < 0) return {};
    return BlockLibrary::LibraryFileOf(FFolder, ChosenLibrary());
}

void TBlockForm::ShowError(const QString& text) {
    UiServices().MessageBox(text, kCaption, TMessageKind::Error);
}

void TBlockForm::RefreshLibraries(TVXDrawing* control, const QString& folder) {
    if (!control) return;
    FControl = control;
    FFolder = folder;
    FLibraries->clear();
    if (!FFolder.isEmpty() && QDir(FFolder).exists()) {
        FLibraries->addItems(BlockLibrary::LibraryNames(FFolder));
        FLibraries->addItem(BlockLibrary::kAllLibraries);
        FLibraries->setCurrentIndex(0);
    }
    FillBlockList();
}

void TBlockForm::FillBlockList() {
    FFilling = true;
    FBlocks->clear();
    QStringList names;
    if (FLibraries->currentIndex() >= 0 && !FFolder.isEmpty() && QDir(FFolder).exists()) {
        if (FLibraries->currentIndex() == FLibraries->count() - 1) {
            names = BlockLibrary::BlockNames(FFolder);
        } else if (const QString file = ChosenLibraryFile(); !file.isEmpty()) {
            QString error;
            if (!BlockLibrary::ReadLibrary(file, names, error)) ShowError(error);
        }
    }
    BlockLibrary::SortNames(names);
    FBlocks->addItems(names);
    if (!names.isEmpty()) FBlocks->setCurrentRow(0);
    FLastIndex = FBlocks->currentRow();
    FFilling = false;
    FTriedFile.clear();
    if (!names.isEmpty() && isVisible()) {
        LoadPreview();
    } else {
        FPreview.Clear();
        FBox->setToolTip(QString());
        FBox->update();
    }
}

void TBlockForm::ChooseBlock(int index) {
    if (index == -1 || index == FLastIndex) return;
    FLastIndex = index;
    LoadPreview();
}

void TBlockForm::LoadPreview() {
    FPreview.Clear();
    FBox->setToolTip(QString());
    const QString file = BlockLibrary::BlockFileOf(FFolder, ChosenBlock());
    if (!file.isEmpty() && FPreview.Load(file)) FBox->setToolTip(file);
    FBox->update();
}

QString TBlockForm::EntryNameForNewBlock(const QString& name) const {
    if (ChosenLibraryFile().isEmpty()) return name;
    QStringList list;
    for (int i = 0; i < FBlocks->count(); ++i) list << FBlocks->item(i)->text();
    return BlockLibrary::EntryName(list, name, BlockLibrary::DayCount(QDateTime::currentDateTime()));
}

void TBlockForm::SaveList(const QString& libraryFile) {
    QStringList names;
    for (int i = 0; i < FBlocks->count(); ++i) names << FBlocks->item(i)->text();
    QString error;
    if (!BlockLibrary::WriteLibrary(libraryFile, names, error)) ShowError(error);
}

void TBlockForm::AddBlockToCurrentLib(const QString& name) {
    const QString libraryFile = ChosenLibraryFile();
    if (libraryFile.isEmpty()) return;
    FFilling = true;
    FBlocks->addItem(EntryNameForNewBlock(name));
    QStringList names;
    for (int i = 0; i < FBlocks->count(); ++i) names << FBlocks->item(i)->text();
    BlockLibrary::SortNames(names);
    FBlocks->clear();
    FBlocks->addItems(names);
    FFilling = false;
    SaveList(libraryFile);
}

void TBlockForm::NewLibrary() {
    QString name;
    if (!UiServices().InputText(QStringLiteral("Create New Library"), QStringLiteral("Enter a name for the new library"),
                                name))
        return;
    if (FLibraries->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        UiServices().MessageBox(name + QStringLiteral(" already exists"), kCaption, TMessageKind::Error);
        return;
    }
    const QString file = BlockLibrary::LibraryFileOf(FFolder, name);
    if (file.isEmpty()) {
        ShowError(QStringLiteral("Ungültiger Name für eine Bibliothek: \"%1\"").arg(name));
        return;
    }
    if (QFileInfo::exists(file)) {
        // Another spelling of an existing library (a file system that ignores case).
        UiServices().MessageBox(name + QStringLiteral(" already exists"), kCaption, TMessageKind::Error);
        return;
    }
    QString error;
    if (!BlockLibrary::WriteLibrary(file, {}, error)) {
        ShowError(error);
        return;
    }
    if (FDialog) FDialog->BlockAction(0);
    const int index = FLibraries->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) FLibraries->setCurrentIndex(index);
    FillBlockList();
}

void TBlockForm::AddBlocksToLibrary() {
    const QString libraryFile = ChosenLibraryFile();
    if (libraryFile.isEmpty()) return;
    const QStringList files = UiServices().OpenFileNames(QStringLiteral("Blöcke zur Bibliothek hinzufügen"),
                                                         QStringLiteral("Keldra Blocks (*.qlb)"), FFolder);
    if (files.isEmpty()) return;
    QStringList names;
    for (int i = 0; i < FBlocks->count(); ++i) names << FBlocks->item(i)->text();
    const QString folder = QFileInfo(FFolder).canonicalFilePath();
    for (const QString& file : files) {
        const QFileInfo info(file);
        QString name = info.fileName();
        name.chop(4);
        const QString target = BlockLibrary::BlockFileOf(FFolder, name);
        if (target.isEmpty()) continue;
        if (!names.contains(name)) names << name;
        // A block from elsewhere is copied in, never over a block of that name.
        if (info.absoluteDir().canonicalPath() != folder && !QFileInfo::exists(target)) QFile::copy(file, target);
    }
    BlockLibrary::SortNames(names);
    FFilling = true;
    FBlocks->clear();
    FBlocks->addItems(names);
    FFilling = false;
    SaveList(libraryFile);
}

void TBlockForm::RemoveFromLibrary() {
    const QString libraryFile = ChosenLibraryFile();
    const int row = FBlocks->currentRow();
    if (libraryFile.isEmpty() || row < 0) return;
    FFilling = true;
    delete FBlocks->takeItem(row);
    if (FBlocks->count() > 0) FBlocks->setCurrentRow(0);
    FLastIndex = FBlocks->currentRow();
    FFilling = false;
    SaveList(libraryFile);
    LoadPreview();
}

QString TBlockForm::MetafileFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return folder;
}

QString TBlockForm::ExportMetafile() {
    const QString name = ChosenBlock();
    const QString file = BlockLibrary::BlockFileOf(FFolder, name);
    if (file.isEmpty() || !FControl) return {};
    const TMetafile picture = BlockAsMetafile(file);
    if (picture.IsEmpty()) return {};
    Wmf::TOldStyleFile wmf;
    QString error;
    if (!Wmf::FromEnhanced(picture, wmf, &error)) {
        ShowError(error);
        return {};
    }
    // Where to: the user chooses, starting with the block's name in the
    // documents folder.
    QString target = UiServices().SaveFileName(QStringLiteral("Block als Metafile speichern"),
                                               QStringLiteral("Windows Meta File (*.wmf *.WMF)"),
                                               QDir(MetafileFolder()).filePath(name + QStringLiteral(".wmf")));
    if (target.isEmpty()) return {};
    if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".wmf");
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(wmf.Bytes.data()), static_cast<qint64>(wmf.Bytes.size())) < 0 ||
        !out.commit()) {
        ShowError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(target));
        return {};
    }
    UiServices().MessageBox(QStringLiteral("Der Block \"%1\" wurde als %2 gespeichert.").arg(name, target),
                            QStringLiteral("Shapemanager"), TMessageKind::Information);
    return target;
}
