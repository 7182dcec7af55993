#pragma once
// TRichText: a box of formatted text. The content is held as a
// QTextDocument together with the RTF bytes it was read from; those bytes
// are stored again unchanged until the user edits the text, so nothing of a
// foreign writer's RTF is lost. Drawn through the canvas interface, the text
// follows the box's rotation.
//
// Editing needs a window: the program installs the editor (SetEditor); the
// model itself uses no widgets.

#include "metafile/Metafile.h"
#include "model/figures/Rectangle.h"
#include "model/pictures/BoxFrame.h"

#include <QTextDocument>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Shows the editor for a copy of the content; true when the user confirmed
// (the copy then holds the edited text).
using TRichTextEditor = std::function<bool(QTextDocument& content)>;

class TRichText : public TRectangle {
public:
    using TRectangle::TRectangle;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // The editor every rich-text box opens; none shows a message instead.
    static void SetEditor(TRichTextEditor editor);
    static bool HasEditor();

    void Initialize() override;
    QString GetTypeName() const override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    void DrawExtras(TFigureEngine& engine) override;
    bool HitTest(double x, double y) override;
    void Edit() override;
    std::unique_ptr<TFigure> Clone() const override;
    void ReadExtra(TStream& stream) override;
    void SetProperty(const TTaggedItem& item) override;
    void SaveToStream(TStream& stream) const override;

    const QTextDocument& Content() const { return *FContent; }
    // The RTF the figure stores.
    const std::vector<std::uint8_t>& RtfBytes() const { return FRtf; }
    // True once the user changed the text (the stored RTF is then written anew).
    bool Edited() const { return FEdited; }
    // What was wrong with the stored RTF (empty when it read cleanly); the
    // bytes are kept as they were either way.
    const QString& ReadError() const { return FReadError; }
    QString PlainText() const;

    // Takes stored RTF: kept byte for byte, shown as far as it reads.
    void LoadRtf(std::vector<std::uint8_t> bytes);
    // Replaces the content as an edit does.
    void SetContent(const QTextDocument& content);

    bool FShowFrame = true;

    // The content as last rendered for drawing: a picture of
    // (width · 4 + 1) × (height · 4 + 1) units for a box of width × height
    // millimetres, rebuilt when the box's size, the colour or the content
    // changes.
    const TMetafile& Cache() const { return FCache; }

private:
    void RenderCache(int width, int height, std::optional<TColor> color);

    std::unique_ptr<QTextDocument> FContent;
    std::vector<std::uint8_t> FRtf;
    bool FEdited = false;
    QString FReadError;
    // The items with tag 91 read from the current record.
    int FFrameItems = 0;
    TMetafile FCache;
    int FCacheWidth = 0;
    int FCacheHeight = 0;
    std::optional<TColor> FCacheColor;
};
