#include "app/PrintPreview.h"

#include "app/PrintCommands.h"
#include "document/PrintLayout.h"
#include "document/PrintMarks.h"
#include "document/VXDrawing.h"
#include "platform/QtCanvas.h"
#include "render/ScreenMapping.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kShadow = 0x808080;
constexpr int kShadowOffset = 4;
constexpr int kMinimumInset = 3;

int Whole(double v) { return static_cast<int>(std::nearbyint(v)); }

// The grid of sheets the print would use, for the marks of the first one.
PrintLayout::TTileGrid SheetGrid(const TVXDrawing& drawing, const TPrinterMetrics& printer) {
    if (!drawing.AutoTilePrint()) return PrintLayout::SingleSheet();
    const int width = PrintLayout::PaperMillimetres(printer.Paper.width(), printer.DpiX);
    const int height = PrintLayout::PaperMillimetres(printer.Paper.height(), printer.DpiY);
    if (!PrintLayout::NeedsTiling(drawing.WorkWidth(), drawing.WorkHeight(), width, height))
        return PrintLayout::SingleSheet();
    return PrintLayout::TileGrid(drawing.WorkWidth(), drawing.WorkHeight(), width, height);
}

} // namespace

TPreviewGeometry PreviewGeometry(const TPrinterMetrics& printer, const QSize& box) {
    TPreviewGeometry g;
    if (!printer.Valid() || box.width() <= 10 || box.height() <= 10) return g;
    g.Scale = std::min((box.width() - 10.0) / printer.Paper.width(), (box.height() - 10.0) / printer.Paper.height());
    const int width = Whole(printer.Paper.width() * g.Scale);
    const int height = Whole(printer.Paper.height() * g.Scale);
    g.Paper = QRect((box.width() - width) / 2, (box.height() - height) / 2, width, height);
    const QRect& p = printer.Printable;
    const int left = std::max(kMinimumInset, Whole(p.left() * g.Scale));
    const int top = std::max(kMinimumInset, Whole(p.top() * g.Scale));
    const int right = std::max(kMinimumInset, Whole((printer.Paper.width() - p.left() - p.width()) * g.Scale));
    const int bottom = std::max(kMinimumInset, Whole((printer.Paper.height() - p.top() - p.height()) * g.Scale));
    g.Printable = g.Paper.adjusted(left, top, -right, -bottom);
    return g;
}

class TfrmPrv::TPaintBox : public QWidget {
public:
    TPaintBox(TfrmPrv& form, QWidget* parent) : QWidget(parent), FForm(form) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, FForm.Render());
    }

private:
    TfrmPrv& FForm;
};

TfrmPrv::TfrmPrv(TVXDrawing& drawing, QWidget* parent) : QDialog(parent), FDrawing(drawing) {
    setObjectName(QStringLiteral("frmPrv"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setFixedSize(kClientWidth, kClientHeight);

    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("prnLabel"));
    FLabel->setGeometry(8, 8, kClientWidth - 16, 18);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("ScrollBox1"));
    FScroll->setGeometry(8, 32, kClientWidth - 16, 482);
    FScroll->setWidgetResizable(true);
    FBox = new TPaintBox(*this, FScroll);
    FBox->setObjectName(QStringLiteral("pbox"));
    FScroll->setWidget(FBox);

    FCropMarks = new QCheckBox(QStringLiteral("Schnittmarken und Überlappung drucken"), this);
    FCropMarks->setObjectName(QStringLiteral("cbCropMarks"));
    FCropMarks->setGeometry(8, 520, kClientWidth - 16, 22);
    FCropMarks->setChecked(drawing.PrintCropMarks());
    connect(FCropMarks, &QCheckBox::toggled, this, [this](bool on) {
        FDrawing.SetPrintCropMarks(on);
        FBox->update();
    });

    auto* setup = new QPushButton(QStringLiteral("Einstellungen"), this);
    setup->setObjectName(QStringLiteral("btnSetup"));
    setup->setGeometry(kClientWidth - 8 - 3 * 104 + 4, 550, 100, 28);
    connect(setup, &QPushButton::clicked, this, [this] { Setup(); });
    auto* print = new QPushButton(QStringLiteral("Drucken"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setGeometry(kClientWidth - 8 - 2 * 104 + 4, 550, 100, 28);
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setGeometry(kClientWidth - 8 - 104 + 4, 550, 100, 28);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    ReadPrinter();
}

void TfrmPrv::ReadPrinter() {
    FPrinter = PrinterMetrics(CurrentPrinter());
    FLabel->setText(QStringLiteral("Selected Printer: ") + FPrinter.Name);
    FBox->update();
}

void TfrmPrv::Setup() {
    SetupPrinterWithDialog(this);
    ReadPrinter();
}

void TfrmPrv::Print() { PrintWithDialog(FDrawing, this); }

QImage TfrmPrv::Render() const {
    const QSize size = FBox->size();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    const TPreviewGeometry g = PreviewGeometry(FPrinter, size);
    QPainter painter(&image);
    if (g.Paper.isEmpty()) {
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Kein Drucker verfügbar."));
        return image;
    }
    painter.fillRect(g.Paper.translated(kShadowOffset, kShadowOffset), QColor::fromRgb(kShadow));
    painter.fillRect(g.Paper, Qt::white);

    // The sheet as printed: device point (0, 0) is the printable area's corner.
    QImage sheet(g.Paper.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        TQtCanvas canvas(&sheet);
        const double dx = FPrinter.Printable.left() * g.Scale;
        const double dy = FPrinter.Printable.top() * g.Scale;
        // The paper's width in preview pixels over its width in printer dots.
        const double pixelsPerMm = g.Paper.width() * FPrinter.DpiX / FPrinter.Paper.width() / 25.4;
        const bool marks = FDrawing.PrintCropMarks();
        const PrintLayout::TTileGrid grid = SheetGrid(FDrawing, FPrinter);
        const PrintLayout::TTile first;
        const TOutputMapping mapping = FDrawing.OutputMapping(pixelsPerMm, dx, dy);
        const QRect area(Whole(dx), Whole(dy), Whole(FPrinter.Printable.width() * g.Scale),
                         Whole(FPrinter.Printable.height() * g.Scale));
        const PrintMarks::TSheetPaper paper{FPrinter.Printable.width() / FPrinter.DpiX * 25.4,
                                            FPrinter.Printable.height() / FPrinter.DpiY * 25.4};
        if (marks) PrintMarks::DrawBands(canvas, mapping, area, grid, first, paper);
        FDrawing.DrawToCanvas(canvas, dx, pixelsPerMm / TScreenMapping::BaseFactor, dy);
        if (marks) PrintMarks::DrawCropMarks(canvas, mapping, area, grid, first);
    }
    painter.save();
    painter.setClipRect(g.Printable);
    painter.drawImage(g.Paper.topLeft(), sheet);
    painter.restore();

    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(g.Paper.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::red);
    const QRect& p = g.Printable;
    painter.drawLine(p.left(), g.Paper.top(), p.left(), g.Paper.bottom());
    painter.drawLine(p.right(), g.Paper.top(), p.right(), g.Paper.bottom());
    painter.drawLine(g.Paper.left(), p.top(), g.Paper.right(), p.top());
    painter.drawLine(g.Paper.left(), p.bottom(), g.Paper.right(), p.bottom());
    return image;
}
