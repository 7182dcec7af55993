#pragma once
// TBMPObject: a raster picture in a four-cornered box. P1 is the corner where
// the picture's top-left pixel goes, P2 lies along its width and P4 along its
// height. The picture may be drawn transparently, mirrored, distorted to a
// free quadrilateral (free-corner mode) and clipped to another figure that
// the picture then owns.

#include "model/PictureFeatures.h"
#include "model/figures/DrawObjects.h"

#include <QImage>
#include <memory>

// Creates a metafile picture from a ".wmf" or ".emf" file at (x, y); the
// metafile module installs it. Without one the picture tool inserts nothing
// for metafiles.
using TMetafilePictureFactory = std::unique_ptr<TFigure> (*)(const QString& fileName, TFigureDocument* document,
                                                             TLayer* layer, double x, double y);
void SetMetafilePictureFactory(TMetafilePictureFactory factory);
TMetafilePictureFactory MetafilePictureFactory();

class TBMPObject : public TFigure, public TPictureFeatures {
public:
    using TFigure::TFigure;
    ~TBMPObject() override;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    // Pictures are 180 dots per inch unless the file states a resolution.
    static constexpr int kDefaultDpi = 180;
    // A clip figure may be a group holding clipped pictures in turn; records
    // nested deeper than this are refused as damaged.
    static constexpr int kMaxClipNesting = 16;

    // A picture from a file at (x, y); a file the loader refuses shows
    // "kein gültiges Bildformat" and leaves a 10 × 10 picture. A file that
    // cannot be read at all raises EReadError.
    static std::unique_ptr<TBMPObject> CreateFromFile(const QString& fileName, TFigureDocument* document,
                                                      bool persistent, TLayer* layer, double x, double y);
    // The same from a bitmap, at 180 dots per inch and without a file name.
    static std::unique_ptr<TBMPObject> CreateFromBitmap(const QImage& bitmap, TFigureDocument* document,
                                                        bool persistent, TLayer* layer, double x, double y);

    // --- picture state ---
    const QImage& Bitmap() const { return FBitmap; }
    // Replaces the pixels (converted to 24 bits).
    void SetBitmap(const QImage& bitmap);
    const QString& FileName() const { return FFileName; }
    bool FlippedVertically() const { return FFlipV; }
    bool FlippedHorizontally() const { return FFlipH; }
    bool Skew() const { return FSkew; }
    void SetSkew(bool skew);
    int ClipMode() const { return FClipMode; }
    void SetClipMode(int mode);
    bool SaveBitmapToFile(const QString& fileName) const;
    bool LoadBitmapFromFile(const QString& fileName);
    // The pixels of another picture file, in the same box, and its name as the
    // picture's file; false (nothing changed) when the file is no picture.
    bool ReplaceFromFile(const QString& fileName);

    // --- TPictureFeatures ---
    TFigure* ClipFigure() const override { return FClipFigure.get(); }
    void SetClipFigure(std::unique_ptr<TFigure> figure) override;
    std::unique_ptr<TFigure> TakeClipFigure() override;
    void FlipHorizontal() override;
    void FlipVertical() override;
    bool Transparent() const override { return FTransparent; }
    void SetTransparent(bool transparent) override;

    // --- figure operations ---
    void Initialize() override;
    QString GetTypeName() const override;
    void Edit() override;
    void AddHandles() override;
    bool HitTest(double x, double y) override;
    void Move(double dx, double dy) override;
    void Rotate(const TDoublePoint& centre, double angle) override;
    void Scale(const TDoublePoint& origin, double sx, double sy) override;
    void Mirror(const TDoublePoint& a, const TDoublePoint& b) override;
    // The clip figure is never selected itself: in clip mode 1 the picture
    // carries copies of its handles and hands their drags on.
    void Deselect() override;
    std::unique_ptr<TFigure> CreateGhost() const override;
    void GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) override;
    void ApplyDrag(TModPoint* handle, int flags, double x, double y, TFigure* ghost) override;
    void FreeRegion() override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    std::unique_ptr<TFigure> Clone() const override;
    void AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) override;
    void PopupItemClicked(int tag) override;
    // The picture tool's rubber figure is complete at its first click.
    bool RubberClick(int clickNo, double x, double y) override;
    void SaveToStream(TStream& stream) const override;
    void SetProperty(const TTaggedItem& item) override;

    // The picture as last transformed for the box (free corners or rotation); null while none.
    const QImage& WorkBitmap() const { return FWorkBitmap; }

private:
    void ReloadClipFigure(TStream& record);
    void PixelsChanged();
    // The bounds the eight handles surround: the clip figure's in clip mode 2.
    void HandleBounds(double& maxX, double& maxY, double& minX, double& minY) const;
    void DrawClipFigure(TFigureEngine& engine, TColor penColor);
    void RenderPicture(TFigureEngine& engine);
    bool ActsOnPicture() const { return !FClipFigure || FClipMode != 1; }
    bool ActsOnClip() const { return FClipFigure && FClipMode != 0; }

    QImage FBitmap;
    // The stored bytes of the picture, written back unchanged until the pixels change.
    std::vector<std::uint8_t> FBitmapBytes;
    QImage FWorkBitmap;
    QString FFileName;
    bool FFlipV = false;
    bool FFlipH = false;
    bool FTransparent = false;
    bool FSkew = false;
    std::unique_ptr<TFigure> FClipFigure;
    int FClipMode = 2;
    double FLastScale = 0;
    std::unique_ptr<TDeviceRegion> FClipRegion;
};
