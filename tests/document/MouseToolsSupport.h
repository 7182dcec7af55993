/*
 * Sets up a drawing control of 640 by 480 pixels under a scripted UI services scope, and feeds it
 * mouse events through helpers that take world millimetres. Each helper maps the world point to
 * the nearest device pixel with WorldToDevice and passes it to the surface push, move or pull
 * handler. Click and Drag build these into the event sequences the paint box delivers. SavedBytes
 * writes the drawing to a fresh numbered file and reads it back, so a test can compare whole saved
 * states.
 */
#pragma once
// A drawing control of a fixed size driven by mouse input in pixels, as the
// paint box hands it on, with helpers that take world millimetres.

#include "document/Vexal.h"
#include "platform/UiServices.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

class MouseToolsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so Ui exists before Scope binds to it. The resize
    // and ReLocate fix the pixel size, and with it the world-to-device mapping, before any test
    // body runs.
    MouseToolsTest() : Scope(Ui) {
        Doc.resize(640, 480);
        Doc.ReLocate();
    }

    // Rounding to nearest makes a world point land on the pixel the mouse would report; for
    // example, a device point of 99.6 gives pixel 100.
    QPoint Pixel(double x, double y) const {
        const TDoublePoint p = Doc.WorldToDevice(x, y);
        return {static_cast<int>(std::nearbyint(p.X)), static_cast<int>(std::nearbyint(p.Y))};
    }
    // The shift state of a press also carries the bit of the button being pressed, as it reads
    // with the button down. Release passes only the given shift, because the button is already up
    // by then.
    void Press(double x, double y, TShiftState shift = 0, TMouseButton button = TMouseButton::mbLeft) {
        const QPoint p = Pixel(x, y);
        Doc.DoSurfacePush(button, shift | ButtonBit(button), p.x(), p.y());
    }
    void Move(double x, double y, TShiftState shift = 0) {
        const QPoint p = Pixel(x, y);
        Doc.DoSurfaceMove(shift, p.x(), p.y());
    }
    void Release(double x, double y, TShiftState shift = 0, TMouseButton button = TMouseButton::mbLeft) {
        const QPoint p = Pixel(x, y);
        Doc.DoSurfacePull(button, shift, p.x(), p.y());
    }
    // Press, release: one click.
    void Click(double x, double y, TShiftState shift = 0, TMouseButton button = TMouseButton::mbLeft) {
        Move(x, y, shift);
        Press(x, y, shift, button);
        Release(x, y, shift, button);
    }
    // Press, drag in steps with the button down, release.
    void Drag(double x1, double y1, double x2, double y2, TShiftState shift = 0) {
        Move(x1, y1, shift);
        Press(x1, y1, shift);
        // Four equal steps with the left-button bit set, so the control sees held-button moves.
        // The last step lands on the end point just before the release. Drag always uses the left
        // button.
        for (int i = 1; i <= 4; ++i)
            Move(x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4, shift | Shift::ssLeft);
        Release(x2, y2, shift);
    }
    // Gives the held-state bit of a button, and 0 for any value the switch does not name.
    static TShiftState ButtonBit(TMouseButton button) {
        switch (button) {
        case TMouseButton::mbLeft:
            return Shift::ssLeft;
        case TMouseButton::mbRight:
            return Shift::ssRight;
        case TMouseButton::mbMiddle:
            return Shift::ssMiddle;
        }
        return 0;
    }
    // Returns the figure added last, or nullptr when the drawing holds no figures.
    TFigure* Last() const { return Doc.FigureCount() ? Doc.GetFigure(Doc.FigureCount() - 1) : nullptr; }
    // The drawing file's bytes as saved now.
    QByteArray SavedBytes() {
        // The incremented counter gives every call a new file name, so an earlier save is never
        // overwritten. EXPECT is used rather than ASSERT because ASSERT cannot be used in a
        // function that returns a value.
        const QString path = Dir.filePath(QStringLiteral("d%1.qld").arg(++Saves));
        EXPECT_TRUE(Doc.SaveToFile(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    TScriptedUiServices Ui;
    TUiServicesScope Scope;
    TVexal Doc;
    // Removed together with its contents when the fixture is destroyed, so every file SavedBytes
    // wrote goes with it.
    QTemporaryDir Dir;
    int Saves = 0;
};
