#pragma once
// The buttons that show a command on a bar. Each is one placement's view: it
// shows the command's state (ShowState) and runs the command when clicked.
//
// TCommandButton      plain, tool and toggle commands (glyph or caption)
// TColorCommandButton colour commands: glyph, colour swatch, drop-down box
// TOptionsCommandButton options commands: the current option's picture
// TListCommandButton  command lists: glyph, caption and drop-down triangle

#include "gui/VexalCommand.h"

#include <QAbstractButton>

class TCommandButton : public QAbstractButton, public TInstanceView {
public:
    TCommandButton(TCommandInstance& instance, QWidget* parent);

    void ShowState(const TVexalCommand& command) override;
    // Latching buttons keep their down state (tools, toggles, group members).
    bool Latching() const { return isCheckable(); }

    static constexpr int kHeight = 22;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Paints the flat button face: raised when hovered, sunken when down.
    void PaintFace(QPainter& painter);
    // The placement's glyph and caption as they were when the button was made.
    QImage FGlyph;
    QString FCaption;

private:
    void Run();
};

class TColorCommandButton : public TCommandButton {
public:
    TColorCommandButton(TCommandInstance& instance, QWidget* parent);
    void ShowState(const TVexalCommand& command) override;
    std::int32_t ShownColor() const { return FColor; }
    // The swatch's place in the button.
    QRect SwatchRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t FColor = PaletteColor::LayerDefault;
};

class TOptionsCommandButton : public TCommandButton {
public:
    TOptionsCommandButton(TCommandInstance& instance, QWidget* parent);
    void ShowState(const TVexalCommand& command) override;
    // The picture shown: the current option's, null when the index is beyond the options.
    const QImage& ShownPicture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
};

class TListCommandButton : public TCommandButton {
public:
    // menuBarLook: on the bar with tag 0, drawn like an entry of a menu bar.
    TListCommandButton(TCommandInstance& instance, QWidget* parent, bool menuBarLook);
    bool MenuBarLook() const { return FMenuBarLook; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FMenuBarLook = false;
};

// The separator before a placement that begins a group: 10 × 10, a groove.
class TBarSeparator : public QWidget, public TInstanceView {
public:
    explicit TBarSeparator(QWidget* parent);
    void ShowState(const TVexalCommand& /*command*/) override {}
    // Drawn as a vertical groove in a horizontal bar, else horizontal.
    void SetVertical(bool vertical);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FVertical = true;
};
