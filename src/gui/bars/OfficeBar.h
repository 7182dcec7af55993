#pragma once
// A tool bar built from a definition. Its controls sit in one strip, in the
// order of the definition's placements; the strip turns with the bar.

#include <QPointer>
#include <QToolBar>

class QBoxLayout;
class QMainWindow;

class TVXOfficeBar : public QToolBar {
    Q_OBJECT

public:
    TVXOfficeBar(const QString& caption, QMainWindow* window);

    // The controls in their order (separators included).
    QList<QWidget*> Controls() const;
    // Puts a control of this bar at `position` (clamped to the list).
    void MoveControl(QWidget* control, int position);
    // The widget that holds the controls (their parent).
    QWidget* Strip() const { return FStrip; }

    // False: the bar stays in the top and bottom docks.
    bool CanDockLeftRight() const { return FCanDockLeftRight; }
    void SetCanDockLeftRight(bool can);

    // In the bottom dock the last status panel or command edit (tag 168 or
    // 169) takes the room the other controls leave; elsewhere it keeps its width.
    void UpdateStretch();
    // The control that grows now, or none.
    QWidget* StretchedControl() const { return FStretched; }

protected:
    bool event(QEvent* event) override;

private:
    void Turn(Qt::Orientation orientation);

    QWidget* FStrip = nullptr;
    QBoxLayout* FLayout = nullptr;
    bool FCanDockLeftRight = true;
    QPointer<QWidget> FStretched;
};
