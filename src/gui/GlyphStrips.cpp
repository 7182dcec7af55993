// Finding the built-in cell a glyph shows: every cell is indexed by its
// pixels as drawn and as the layout file gives it back.
#include "gui/GlyphStrips.h"

#include "gui/CadInterface.h"
#include "gui/LayoutRecords.h"

#include <QHash>
#include <unordered_map>
#include <vector>

namespace {

struct TSharpCell {
    QImage Plain; // ARGB32, as the lookup compares
    QImage Sharp;
};

QImage Comparable(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

std::size_t PixelKey(const QImage& comparable) {
    return qHashBits(comparable.constBits(), static_cast<std::size_t>(comparable.sizeInBytes())) ^
           (static_cast<std::size_t>(comparable.width()) << 8) ^ static_cast<std::size_t>(comparable.height());
}

class TSharpIndex {
public:
    TSharpIndex() {
        const QImage commands = GlyphStripAtTwice(TGlyphStrip::Commands);
        const QImage options = GlyphStripAtTwice(TGlyphStrip::Options);
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 10; ++col)
                Add(TCadInterface::CommandGlyph(col, row), commands.copy((col - 1) * 32, (row - 1) * 32, 32, 32));
        for (int row = 1; row <= 10; ++row)
            for (int col = 1; col <= 4; ++col)
                Add(TCadInterface::OptionGlyph(col, row), options.copy((col - 1) * 64, (row - 1) * 32, 64, 32));
    }

    QImage Find(const QImage& glyph) const {
        const QImage plain = Comparable(glyph);
        const auto range = FCells.equal_range(PixelKey(plain));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.Plain == plain) return it->second.Sharp;
        return {};
    }

private:
    void Add(const QImage& cell, QImage sharp) {
        if (cell.isNull()) return;
        sharp.setDevicePixelRatio(2);
        // An empty cell stands for no picture at all.
        const QImage plain = Comparable(cell);
        bool empty = true;
        for (int y = 0; y < plain.height() && empty; ++y)
            for (int x = 0; x < plain.width() && empty; ++x)
                if (qAlpha(plain.pixel(x, y)) != 0) empty = false;
        if (empty) return;
        for (const QImage& form : {plain, Comparable(LayoutFile::GlyphFromFile(LayoutFile::GlyphForFile(cell)))})
            FCells.emplace(PixelKey(form), TSharpCell{form, sharp});
    }

    std::unordered_multimap<std::size_t, TSharpCell> FCells;
};

} // namespace

QImage SharpGlyph(const QImage& glyph) {
    if (glyph.isNull()) return {};
    static const TSharpIndex index;
    return index.Find(glyph);
}
