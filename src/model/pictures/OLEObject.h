#pragma once
// TOLEObject: a box holding an embedded document of another program. There
// is no object container on this system: the stored object bytes are kept
// unchanged and written back as they were, and the box is drawn as a
// framed placeholder with a cross and the label "OLE-Objekt".

#include "model/figures/Rectangle.h"

#include <cstdint>
#include <vector>

class TOLEObject : public TRectangle {
public:
    using TRectangle::TRectangle;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    QString GetTypeName() const override;
    void Draw(TFigureEngine& engine, bool grayed) override;
    bool HitTest(double x, double y) override;
    // Embedded objects cannot be opened here: says so.
    void Edit() override;
    std::unique_ptr<TFigure> Clone() const override;
    void SetProperty(const TTaggedItem& item) override;
    void SaveToStream(TStream& stream) const override;

    bool HasObject() const { return FHasObject; }
    // The object's storage as stored.
    const std::vector<std::uint8_t>& ObjectBytes() const { return FStorage; }
    void SetObjectBytes(std::vector<std::uint8_t> bytes);

private:
    std::vector<std::uint8_t> FStorage;
    bool FHasObject = false;
};
