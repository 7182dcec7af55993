#pragma once
// A decoration of the tool windows: a strip in the button colour whose right
// edge is a two-pixel bevel, raised or sunken.

#include <QWidget>

class TEdgeStrip : public QWidget {
public:
    TEdgeStrip(bool raised, QWidget* parent) : QWidget(parent), FRaised(raised) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FRaised;
};
