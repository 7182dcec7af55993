#pragma once
// The preview of one block file: the block read from the file, scaled to fit
// a 106 × 106 square at the box's top-left corner (factor min(105 / w, 105 / h))
// and centred in it, drawn through a draw engine of its own. A block flat in
// one direction takes the other direction's factor.

#include "render/DrawEngine.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class TBlock;

// Reads a block file with no layer and no document; none when the file is
// missing, unreadable, too large, does not start with "TBlock" or holds
// anything but a block.
std::unique_ptr<TBlock> ReadBlockFigure(const QString& fileName);

class TBlockPreview {
public:
    static constexpr double Square = 106.0;
    static constexpr double Fit = 105.0;

    TBlockPreview();
    ~TBlockPreview();
    TBlockPreview(const TBlockPreview&) = delete;
    TBlockPreview& operator=(const TBlockPreview&) = delete;

    // Loads and places the block; false and no figure when the file is
    // missing, unreadable, does not start with "TBlock" or holds no block.
    bool Load(const QString& fileName);
    void Clear();
    TBlock* Figure() const { return FFigure.get(); }
    QString FileName() const { return FFileName; }

    // The preview on a white image of the box's size.
    QImage Render(const QSize& box);

private:
    void InstallConversions(const QSize& box);

    TVXDrawEngine FEngine;
    std::unique_ptr<TBlock> FFigure;
    QString FFileName;
    std::uint8_t FVertZero = 0;
    std::uint8_t FHorzZero = 0;
    int FFactor = 1; // k: device pixels per world unit
};
