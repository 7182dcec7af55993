#pragma once
// TWMFObject: a metafile picture (enhanced or old-style) drawn into a
// four-cornered box. P1 is where the picture's top-left goes, P2 lies along
// its width and P4 along its height. The stored record keeps the metafile in
// the file format it came in, byte for byte.

#include "metafile/Metafile.h"
#include "model/figures/DrawObjects.h"

#include <cstdint>
#include <memory>
#include <vector>

class TWMFObject;

// Turns a metafile picture's content into editable figures; installed by the
// module that imports metafiles. Without one the pop-up item does nothing.
using TMetafileImportHook = void (*)(TWMFObject& picture);
void SetMetafileImportHook(TMetafileImportHook hook);
TMetafileImportHook MetafileImportHook();

class TWMFObject : public TFigure {
public:
    using TFigure::TFigure;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // A picture from a metafile file at (x, y), sized by the metafile's frame
    // (hundredths of a millimetre / 100) and placed like a raster picture. A
    // file that is no readable metafile shows "kein gültiges Bildformat" and
    // gives none.
    static std::unique_ptr<TWMFObject> CreateFromFile(const QString& fileName, TFigureDocument* document,
                                                      bool persistent, TLayer* layer, double x, double y);
    static std::unique_ptr<TWMFObject> CreateFromMetafile(const TMetafile& metafile, TFigureDocument* document,
                                                          bool persistent, TLayer* layer, double x, double y);
    // The picture tool's factory for ".wmf" and ".emf" files (diagonal set).
    static std::unique_ptr<TFigure> CreateForTool(const QString& fileName, TFigureDocument* document, TLayer* layer,
                                                  double x, double y);

    const TMetafile& Metafile() const { return FMetafile; }
    const QString& FileName() const { return FFileName; }
    // The metafile bytes as stored (also when they do not read as a metafile).
    const std::vector<std::uint8_t>& StoredBytes() const { return FStoredBytes; }

    QString GetTypeName() const override;
    bool IsMetafile() const override { return true; }
    void Initialize() override;
    void AddHandles() override;
    bool HitTest(double x, double y) override;
    void GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) override;
    void ApplyDrag(TModPoint* handle, int flags, double x, double y, TFigure* ghost) override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    void AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) override;
    void PopupItemClicked(int tag) override;
    bool RubberClick(int clickNo, double x, double y) override;
    void SaveToStream(TStream& stream) const override;
    void SetProperty(const TTaggedItem& item) override;

private:
    void SetMetafile(const TMetafile& metafile);

    TMetafile FMetafile;
    std::vector<std::uint8_t> FStoredBytes;
    QString FFileName;
};
