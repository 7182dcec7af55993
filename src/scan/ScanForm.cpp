/*
 * Builds the "Scannen" window and wires its buttons to a TTwain client. The constructor lays out a
 * scrollable preview and three buttons, makes OnTransferred refresh the preview, and tries to
 * connect the manager with the window's own post target. Scan events that reach event() go to
 * DeliverScanEvent. StartScan makes FPicture the transfer target, and TakeOver passes FPicture
 * with the client's last dpi to TakeScanIntoDrawing. The destructor clears the callback and target
 * before shutting the client down.
 */
#include "scan/ScanForm.h"

#include "document/VXDrawing.h"
#include "platform/UiServices.h"
#include "scan/ScanTakeOver.h"
#include "scan/Twain.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

namespace {

// The client's texts break lines with "\r"; a message box breaks them with "\n".
QString ScanMessageText(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

} // namespace

TFormScann::TFormScann(TVXDrawing& drawing, const QString& workFolder, QWidget* parent)
    : TFormScann(drawing, workFolder, Twain(), parent) {}

TFormScann::TFormScann(TVXDrawing& drawing, const QString& workFolder, TTwain& twain, QWidget* parent)
    : QWidget(parent, Qt::Window), FDrawing(drawing), FWorkFolder(workFolder), FTwain(twain), FTarget(this) {
    setObjectName(QStringLiteral("FormScann"));
    setWindowTitle(QStringLiteral("Scannen"));
    FImage = new QLabel;
    FImage->setObjectName(QStringLiteral("Image1"));
    FImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FScroll = new QScrollArea;
    FScroll->setWidget(FImage);
    // Not resizable: the label keeps the picture's size and the area scrolls.
    FScroll->setWidgetResizable(false);
    FScanButton = new QPushButton(QStringLiteral("Scannvorgand beginnen"));
    FScanButton->setObjectName(QStringLiteral("Button1"));
    FChooseButton = new QPushButton(QStringLiteral("Scanner wählen"));
    FChooseButton->setObjectName(QStringLiteral("Button2"));
    FTakeOverButton = new QPushButton(QStringLiteral("In KELDRA übernehmen"));
    FTakeOverButton->setObjectName(QStringLiteral("Button3"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FScanButton);
    buttons->addWidget(FChooseButton);
    buttons->addWidget(FTakeOverButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FScroll, 1);
    layout->addLayout(buttons);
    resize(640, 520);
    // StartScan is not wrapped in Reported; it catches its own errors.
    connect(FScanButton, &QPushButton::clicked, this, [this] { StartScan(); });
    connect(FChooseButton, &QPushButton::clicked, this, [this] { Reported([this] { ChooseScanner(); }); });
    connect(FTakeOverButton, &QPushButton::clicked, this, [this] { Reported([this] { TakeOver(); }); });
    // OnTransferred captures this, which is why the destructor clears it.
    FTwain.OnTransferred = [this] { ShowPicture(); };
    // Connected from the start; a manager that cannot be loaded now is
    // tried again by the first scan, which then tells why.
    try {
        // A failure here is swallowed; StartScan and ChooseScanner call OpenDSM again.
        FTwain.OpenDSM(FTarget.Handle());
    } catch (const ETwainError&) {
    }
}

TFormScann::~TFormScann() {
    // Cleared first, so Shutdown cannot call back into a window being destroyed.
    FTwain.OnTransferred = nullptr;
    FTwain.SetTarget(nullptr);
    FTwain.Shutdown();
}

int TFormScann::PictureDpi() const { return FTwain.LastDpi(); }

// A work folder "w" gives "w/temp".
QString TFormScann::TempFolder() const { return QDir(FWorkFolder).filePath(QStringLiteral("temp")); }

void TFormScann::StartScan() {
    try {
        // The target is set before the source opens, so a transfer lands in FPicture.
        FTwain.SetTarget(&FPicture);
        FTwain.OpenDSM(FTarget.Handle());
        FTwain.OpenDS();
        FTwain.SetXferMech(0);
        FTwain.EnableDS(true);
    } catch (...) {
        close();
    }
}

void TFormScann::ChooseScanner() {
    FTwain.OpenDSM(FTarget.Handle());
    FTwain.SelectDS();
}

void TFormScann::TakeOver() {
    // An empty picture throws before close, so the window stays open and Reported shows the text;
    // a null result still closes it.
    TakeScanIntoDrawing(FDrawing, FPicture, PictureDpi(), TempFolder());
    close();
}

void TFormScann::ShowPicture() {
    FImage->setPixmap(QPixmap::fromImage(FPicture));
    // Sizes the label to the new pixmap so the scroll area's scroll bars match the picture.
    FImage->adjustSize();
}

void TFormScann::Reported(const std::function<void()>& action) {
    try {
        action();
    } catch (const ETwainError& error) {
        UiServices().MessageBox(ScanMessageText(error.Message()), QStringLiteral("KELDRA"), TMessageKind::Error);
    } catch (const std::exception& error) {
        // Other standard exceptions show what() as local 8-bit text.
        UiServices().MessageBox(QString::fromLocal8Bit(error.what()), QStringLiteral("KELDRA"), TMessageKind::Error);
    }
}

bool TFormScann::event(QEvent* event) {
    if (event->type() != TScanEvent::Kind()) return QWidget::event(event);
    // A transfer's error reaches the user as the buttons' errors do.
    Reported([&] { DeliverScanEvent(FTwain, static_cast<const TScanEvent&>(*event), this); });
    return true;
}
