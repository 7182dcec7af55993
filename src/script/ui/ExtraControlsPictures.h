#pragma once
// Paint boxes and images of scripts: controls that show a picture. A paint
// box keeps what a script draws on it in a picture of its own size; an image
// shows a picture file.

#include "script/ui/ScriptControl.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class TExtraPaintBoxWidget : public QWidget {
public:
    TExtraPaintBoxWidget();

    // What has been drawn, transparent where nothing was; as large as the
    // widget (it grows with it and keeps what is drawn).
    QImage& Picture();
    // Called before the picture is shown (the box's OnPaint).
    std::function<void()> OnPaint;
    // Draws onto the picture and shows the change.
    void Draw(const std::function<void(QPainter&)>& draw);

    QPoint PenPos;
    std::int32_t PenColor = 0;
    std::int32_t BrushColor = 0xFFFFFF;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
    bool FPainting = false;
};

class TScriptPaintBox : public TScriptControl {
public:
    TScriptPaintBox();
    TExtraPaintBoxWidget& Box() const;
    std::string EventType(std::string_view name) const override;

    void MoveTo(std::int32_t x, std::int32_t y);
    // A line in the pen colour from the pen position; the pen moves there.
    void LineTo(std::int32_t x, std::int32_t y);
    // Filled with the brush colour, outlined with the pen colour; the right
    // and bottom edges are outside (Rectangle(0, 0, 10, 10) covers 10 × 10).
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // The text in the control's font with its top left corner at (x, y).
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
};

class TExtraImageWidget : public QWidget {
public:
    TExtraImageWidget();
    void SetImage(const QImage& image);
    const QImage& Image() const { return FImage; }
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    // Transparent: the colour of the bottom left pixel is not drawn, as with
    // the bitmaps of Pascal programs.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);
    // Sets the widget to the picture's size when AutoSize is on.
    void FitToPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MakePixmap();
    QImage FImage;
    QPixmap FPixmap;
    bool FTransparent = false;
};

class TScriptImage : public TScriptControl {
public:
    TScriptImage();
    TExtraImageWidget& View() const;

    // The file of the picture shown ('' for none).
    const std::string& PictureName() const { return FPictureName; }
    // Loads and shows the picture (an empty name clears it); a file that
    // cannot be read raises "Cannot load picture <name>" and leaves the
    // picture as it was.
    void LoadPicture(const std::string& fileName);
    // Writes the picture: a bitmap unless the name ends in a format Qt
    // writes (.png, .jpg, …). Raises "Cannot save picture <name>".
    void SavePicture(const std::string& fileName) const;

    void SetAutoSize(bool on);
    void SetCenter(bool on);
    void SetStretch(bool on);
    bool IncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool on) { FIncrementalDisplay = on; }

private:
    std::string FPictureName;
    bool FIncrementalDisplay = false;
};
