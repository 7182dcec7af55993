// The client against the real source manager (libacqmgr_32.so) with the
// manager's test sources: the posted announcement comes back through the
// event loop, the page is transferred, and a scan without a window lands in
// the drawing.
#include "support/ScanTestPlaces.h"

#include "document/VXDrawing.h"
#include "scan/ScanBatch.h"
#include "scan/ScanEvents.h"
#include "scan/Scanners.h"
#include "scan/Twain.h"
#include "twaindsm/protocol/Identity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Hands every announcement to the client.
class TRoundTripReceiver : public QObject {
public:
    explicit TRoundTripReceiver(TTwain& twain) : FTwain(twain) {}
    QString Error;
    int Events = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != TScanEvent::Kind()) return QObject::event(event);
        ++Events;
        try {
            DeliverScanEvent(FTwain, static_cast<const TScanEvent&>(*event), this);
        } catch (const ETwainError& error) {
            Error = error.Message();
        }
        return true;
    }

private:
    TTwain& FTwain;
};

class ManagerRoundTrip : public ::testing::Test {
protected:
    ManagerRoundTrip() : Places({QStringLiteral(KELDRA_TWAIN_FIXTURES "/alpha.ds"),
                                 QStringLiteral(KELDRA_TWAIN_FIXTURES "/bad_dib.ds")}) {
        Client.SetLibraryPath(QStringLiteral(KELDRA_ACQMGR));
    }
    ~ManagerRoundTrip() override { Client.Shutdown(); }
    void WaitWhileSourceOpen() {
        QElapsedTimer timer;
        timer.start();
        while (Client.SourceOpen() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TScanTestPlaces Places;
    TTwain Client;
};

} // namespace

TEST_F(ManagerRoundTrip, PostedAnnouncementBringsThePage) {
    TRoundTripReceiver receiver(Client);
    TScanPostTarget target(&receiver);
    QImage picture;
    Client.SetTarget(&picture);
    Client.OpenDSM(target.Handle());
    EXPECT_NE(Client.AppIdentity().Id, 0u);
    QStringList names = ScannerNames(Client);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha Scanner"), QStringLiteral("Bad Bitmap")}));
    Client.ChooseSource(QStringLiteral("Alpha Scanner"));
    Client.OpenDS();
    EXPECT_EQ(acq::TextOf(Client.OpenedSource().ProductName), "Alpha Scanner");
    Client.SetXferMech(0);
    Client.EnableDS(false);
    WaitWhileSourceOpen();
    EXPECT_TRUE(receiver.Error.isEmpty()) << receiver.Error.toStdString();
    EXPECT_EQ(receiver.Events, 1);
    EXPECT_EQ(picture.size(), QSize(4, 2));
    EXPECT_EQ(Client.LastDpi(), 300);
    EXPECT_FALSE(Client.SourceOpen());
    Client.CloseDSM();
    EXPECT_FALSE(Client.LibraryLoaded());
}

TEST_F(ManagerRoundTrip, BitmapTheManagerRefusesClosesTheSource) {
    TRoundTripReceiver receiver(Client);
    TScanPostTarget target(&receiver);
    QImage picture;
    Client.SetTarget(&picture);
    Client.OpenDSM(target.Handle());
    Client.ChooseSource(QStringLiteral("Bad Bitmap"));
    Client.OpenDS();
    Client.SetXferMech(0);
    Client.EnableDS(false);
    WaitWhileSourceOpen();
    EXPECT_EQ(receiver.Error, QStringLiteral("DS Error at Native Transfer:\rGeneral failure. Unload Source immediately."));
    EXPECT_TRUE(picture.isNull());
    EXPECT_FALSE(Client.SourceOpen());
}

TEST_F(ManagerRoundTrip, ScanWithoutAWindowIntoTheDrawing) {
    TVXDrawing drawing;
    TScanRequest request;
    request.Source = QStringLiteral("Alpha Scanner");
    request.WorkFolder = Places.Folder(QStringLiteral("work"));
    EXPECT_EQ(ScanIntoDrawing(drawing, request, Client), QString());
    ASSERT_EQ(drawing.FigureCount(), 1);
    const TFigure& figure = *drawing.GetFigure(0);
    EXPECT_NEAR(figure.GetPoint(2).X - figure.GetPoint(1).X, 4 * 25.4 / 300, 1e-6);
    EXPECT_FALSE(Client.ManagerOpen());
    // A name no source has: the sources there are.
    request.Source = QStringLiteral("Gamma Scanner");
    const QString message = ScanIntoDrawing(drawing, request, Client);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Quelle \"Gamma Scanner\" gibt es nicht; vorhanden: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Alpha Scanner")));
    EXPECT_TRUE(message.contains(QStringLiteral("Bad Bitmap")));
    EXPECT_EQ(drawing.FigureCount(), 1);
    EXPECT_FALSE(Client.ManagerOpen());
}
