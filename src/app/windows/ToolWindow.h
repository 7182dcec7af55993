#pragma once
// TToolWindow: a small frameless window that stays on top of the program,
// with a caption of our own (TToolCaption) and a one-pixel raised frame.
//
//   +--------------------------------+  FrameWidth
//   | caption (CaptionHeight)   [^][x]|
//   +--------------------------------+
//   | client area (clientSize)        |
//   +--------------------------------+
//
// Closing only hides the window.

#include "app/windows/ToolCaption.h"

#include <QWidget>

class TToolWindow : public QWidget {
public:
    static constexpr int FrameWidth = 1;

    TToolWindow(const QString& title, const QSize& clientSize, QWidget* parent = nullptr);

    TToolCaption* Caption() const { return FCaption; }
    // The area the window's controls live in.
    QWidget* Client() const { return FClient; }
    void SetClientSize(const QSize& size);

    // Shows the lower edge of the rolled window at height `height`, or none (0).
    void SetRolledEdge(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LayOut();

    TToolCaption* FCaption;
    QWidget* FClient;
    QWidget* FRolledEdge;
    int FRolledHeight = 0;
};
