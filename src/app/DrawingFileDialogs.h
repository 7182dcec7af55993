#pragma once
// The dialogs that open and save drawings: Qt's own file dialog (not the
// desktop's, so that a panel can sit beside the file list) with a preview
// panel. While its "Vorschau" button is down, the selected file's stored
// preview is shown, or, for a drawing saved without one, the drawing drawn
// small; a file that cannot be read shows an empty picture.

#include <QFileDialog>
#include <QImage>
#include <QString>

class QLabel;
class QToolButton;

// The preview of a drawing file; a null image when it cannot be read.
QImage DrawingFilePreview(const QString& path);

class TVXOpenDialog : public QFileDialog {
public:
    static constexpr int kPanelWidth = 200;
    static constexpr int kPanelHeight = 169;

    explicit TVXOpenDialog(QWidget* parent = nullptr);

    // Shows the preview of that file (when the button is down).
    void ShowPreviewOf(const QString& path);
    bool PreviewShown() const;
    void SetPreviewShown(bool shown);
    // The picture the panel shows (null when empty).
    const QImage& PreviewImage() const { return FImage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowImage();

    QLabel* FLabel = nullptr;
    QToolButton* FButton = nullptr;
    QLabel* FPaintBox = nullptr;
    QString FPath;
    QImage FImage;
};

class TVXSaveDialog : public TVXOpenDialog {
public:
    explicit TVXSaveDialog(QWidget* parent = nullptr);
};

// Asks for a drawing to open or a name to save under (empty: cancelled).
// With the program's own services the dialogs above are shown; services
// installed in their place (tests, scripts) answer instead.
QString ChooseDrawingToOpen(QWidget* parent, const QString& folder);
// `preset` is a folder to start in or a file whose folder and name are offered.
QString ChooseDrawingToSave(QWidget* parent, const QString& preset);
