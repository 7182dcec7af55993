#include "metafile/TextAdvances.h"

TTextAdvances MeasureAdvances(TCanvas& reference, const QString& text, int extra) {
    TTextAdvances result;
    result.Dx.reserve(static_cast<std::size_t>(text.size()));
    constexpr qsizetype kPrefixLimit = 256;
    int previous = 0;
    if (text.size() <= kPrefixLimit) {
        for (qsizetype i = 1; i <= text.size(); ++i) {
            const int upTo = reference.TextExtent(text.left(i)).width();
            result.Dx.push_back(upTo - previous + extra);
            previous = upTo;
        }
    } else {
        for (const QChar ch : text) {
            const int w = reference.TextExtent(QString(ch)).width();
            result.Dx.push_back(w + extra);
            previous += w;
        }
        const int whole = reference.TextExtent(text).width();
        result.Dx.back() += whole - previous;
        previous = whole;
    }
    result.Natural = previous;
    return result;
}
