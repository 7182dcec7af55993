#pragma once
// The caption of our frameless tool windows: the title, the roll-up button
// and the close button. Dragging the caption moves its window.
//
// Metrics (pixels): the caption is CaptionHeight high; both buttons are
// ButtonWidth × ButtonHeight, ButtonTop from the caption's top; the close
// button sits ButtonGap from the right edge and the roll-up button ButtonGap
// left of it.

#include <QString>
#include <QWidget>
#include <functional>

// The roll-up button. It keeps the look of the roller: enabled or embossed,
// rolled (the next click moves down) or not, pressed while the mouse is held
// on it after a press.
class TRollerButton : public QWidget {
public:
    explicit TRollerButton(QWidget* parent = nullptr);

    bool Active() const { return FActive; }
    void SetActive(bool value);
    bool Rolled() const { return FRolled; }
    void SetRolled(bool value);
    bool Pressed() const { return FPressed; }
    bool Tracking() const { return FTracking; }

    // A press and a release both on the button.
    std::function<void()> OnClick;

    // The picture of the button as painted (for tests and the caption).
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintOn(QPainter& painter) const;

    bool FActive = false;
    bool FRolled = false;
    bool FPressed = false;
    bool FTracking = false;
};

// The close button: a cross in a push-button frame; a click closes the window.
class TCaptionCloseButton : public QWidget {
public:
    explicit TCaptionCloseButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FPressed = false;
};

class TToolCaption : public QWidget {
public:
    static constexpr int CaptionHeight = 20;
    static constexpr int ButtonWidth = 16;
    static constexpr int ButtonHeight = 16;
    static constexpr int ButtonTop = 2;
    static constexpr int ButtonGap = 2;

    explicit TToolCaption(const QString& title, QWidget* parent = nullptr);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& title);
    TRollerButton* RollButton() const { return FRoll; }
    TCaptionCloseButton* CloseButton() const { return FClose; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FTitle;
    TRollerButton* FRoll;
    TCaptionCloseButton* FClose;
    bool FDragging = false;
    QPoint FDragOffset; // the press point relative to the window's top-left
};
