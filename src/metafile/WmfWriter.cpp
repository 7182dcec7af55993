#include "metafile/WmfWriter.h"

#include "metafile/MetafilePlayer.h"
#include "metafile/MetafileText.h"
#include "metafile/WmfBuilder.h"
#include "metafile/WmfRecorder.h"

#include <algorithm>
#include <cmath>

namespace Wmf {
namespace {

// Tenths of a millimetre per unit of the placeable box when the picture fits.
constexpr int kFineUnitsPerInch = 254;

int Positive(double v) {
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(std::clamp(std::nearbyint(v), 1.0, double{kMaxInt16}));
}

} // namespace

bool FromEnhanced(const TMetafile& picture, TOldStyleFile& file, QString* error) {
    if (picture.IsEmpty()) {
        if (error) *error = MetafileTr("Das Metafile ist leer.");
        return false;
    }
    // The frame in device units and in millimetres; the bounds when the frame is empty.
    const Emf::THeader& h = picture.Header();
    double widthMM = (static_cast<double>(h.Frame.Right) - h.Frame.Left) / 100.0;
    double heightMM = (static_cast<double>(h.Frame.Bottom) - h.Frame.Top) / 100.0;
    double width = widthMM * h.PixelsPerMMX();
    double height = heightMM * h.PixelsPerMMY();
    if (!(width > 0) || !(height > 0)) {
        width = static_cast<double>(h.Bounds.Right) - h.Bounds.Left + 1;
        height = static_cast<double>(h.Bounds.Bottom) - h.Bounds.Top + 1;
        if (!(width > 0) || !(height > 0)) {
            if (error) *error = MetafileTr("Das Metafile hat keine Größe.");
            return false;
        }
        widthMM = width / h.PixelsPerMMX();
        heightMM = height / h.PixelsPerMMY();
    }
    const double scale = std::min(1.0, kMaxInt16 / std::max(width, height));
    file.Width = Positive(width * scale);
    file.Height = Positive(height * scale);
    file.Scale = scale;

    TWmfRecorder recorder(file.Width, file.Height);
    QString problem;
    if (!PlayMetafile(recorder, picture, {0, 0, file.Width, file.Height}, {}, &problem)) {
        if (error) *error = problem;
        return false;
    }
    const double largestMM = std::max(widthMM, heightMM);
    const int unitsPerInch = largestMM * kFineUnitsPerInch / 25.4 <= kMaxInt16
                                 ? kFineUnitsPerInch
                                 : std::max(1, static_cast<int>(std::floor(kMaxInt16 * 25.4 / largestMM)));
    const QRect box(0, 0, Positive(widthMM * unitsPerInch / 25.4), Positive(heightMM * unitsPerInch / 25.4));
    file.Bytes = recorder.Finish(box, static_cast<std::uint16_t>(unitsPerInch));
    if (error) error->clear();
    return true;
}

} // namespace Wmf
