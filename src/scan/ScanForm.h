#pragma once
// The window "Scannen": a preview of the last scan ("Image1") and three
// buttons. It is made at the program's start and lives as long as the
// program; it connects to the scanner source manager at once, with itself as
// the manager's window (its TW_POSTTARGET), and closes everything when it is
// destroyed.
//   "Scannvorgand beginnen"  opens the chosen (else the default) source and
//                            shows its dialog; the transferred page appears
//                            in the preview. Any error closes the window.
//   "Scanner wählen"         the manager's "Quelle wählen".
//   "In KELDRA übernehmen"   puts the preview into the drawing (ScanTakeOver.h)
//                            and closes the window.
// Errors of the last two are shown in a message box with their text.

#include "scan/ScanEvents.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class TTwain;
class TVXDrawing;

class TFormScann : public QWidget {
public:
    // `workFolder`: where the picture's files are written (its folder "temp").
    TFormScann(TVXDrawing& drawing, const QString& workFolder, QWidget* parent = nullptr);
    // The same with another client (tests).
    TFormScann(TVXDrawing& drawing, const QString& workFolder, TTwain& twain, QWidget* parent = nullptr);
    ~TFormScann() override;

    // The buttons' actions.
    void StartScan();
    void ChooseScanner();
    void TakeOver();

    // The last scanned picture and its resolution.
    const QImage& Picture() const { return FPicture; }
    int PictureDpi() const;
    TTwain& Client() const { return FTwain; }
    TW_POSTTARGET* PostTarget() { return FTarget.Handle(); }
    // The folder the picture's files go to.
    QString TempFolder() const;

protected:
    bool event(QEvent* event) override;

private:
    void ShowPicture();
    // Runs a button's action; an error is shown with its text.
    void Reported(const std::function<void()>& action);

    TVXDrawing& FDrawing;
    QString FWorkFolder;
    TTwain& FTwain;
    TScanPostTarget FTarget;
    QImage FPicture;
    QScrollArea* FScroll = nullptr;
    QLabel* FImage = nullptr;
    QPushButton* FScanButton = nullptr;
    QPushButton* FChooseButton = nullptr;
    QPushButton* FTakeOverButton = nullptr;
};
