#pragma once
// Arguments for calling every host function of plug-ins the way a plug-in
// may call it: from bytes (fuzzing), as sensible values, or as the empty and
// wrong ones (null pointers, foreign, stale and made-up handles). Buffers,
// devices and windows it passes are real; counts never exceed the buffers.

#include "document/Vexal.h"
#include "keldra_plugin.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class TVxArguments {
public:
    enum class TMode { Bytes, Valid, Empty };

    TVxArguments(TVexal& doc, TVexal& foreign, TMode mode, const std::uint8_t* data = nullptr, std::size_t size = 0)
        : FDoc(doc), FForeign(foreign), FMode(mode), FData(data), FSize(size), FImage(64, 64, QImage::Format_RGB32) {
        FImage.fill(Qt::white);
        FPainter = std::make_unique<QPainter>(&FImage);
        for (double& v : FDoubles) v = 10;
        FBytes.fill(7);
        // A figure that lived once: its address is stale.
        auto stale = std::make_unique<TVexal>();
        stale->Line(0, 0, 0, 1, 1, 1, 0, 0, 0, false);
        FStale = stale->GetFigure(0);
    }
    ~TVxArguments() { FPainter->end(); }

    int32_t Int() { return Choose(3) == 0 ? static_cast<int32_t>(Word()) : static_cast<int32_t>(Choose(8)) - 1; }
    int32_t Count() { return static_cast<int32_t>(Choose(12)) - 2; } // −2 … 9: within every buffer
    // Lengths and coordinates a drawing may hold (the geometry below the
    // interface is not made for numbers near the limits of double).
    double Dbl() {
        switch (Choose(5)) {
        case 0: return 0;
        case 1: return 25.5;
        case 2: return -3;
        case 3: return static_cast<double>(static_cast<int32_t>(Word()) % 400000) / 8.0; // within ±50 m
        default: return 1e4;
        }
    }
    int Bool() { return static_cast<int>(Choose(3)); }
    int32_t Color() { return Choose(3) == 0 ? -255 : static_cast<int32_t>(Word() & 0xFFFFFF); }
    int32_t Enum() { return static_cast<int32_t>(Choose(9)) - 1; }
    const char* Str() {
        static const char* const texts[] = {nullptr, "", "Text", "Base Layer", "line 1,1,5,5", "Ä\xc3\xb6\xff"};
        return texts[Choose(6)];
    }
    const char* FileName() {
        FName = FDir.filePath(QStringLiteral("datei%1.qld").arg(Choose(3))).toStdString();
        return Choose(4) == 0 ? nullptr : FName.c_str();
    }
    VXFIGURE Fig() {
        if (FMode == TMode::Valid) return ValidFigure();
        switch (Choose(6)) {
        case 0: return nullptr;
        case 1: return FStale;
        case 2: return FForeign.FigureCount() ? FForeign.GetFigure(0) : nullptr;
        case 3: return reinterpret_cast<VXFIGURE>(static_cast<std::uintptr_t>(Word()) << 4);
        case 4: return &FDoc; // an object, but no figure
        default: return ValidFigure();
        }
    }
    VXLAYER Lay() {
        if (FMode != TMode::Empty && Choose(3) != 0) return FDoc.LayerAt(0);
        return Choose(2) == 0 ? nullptr : reinterpret_cast<VXLAYER>(&FForeign);
    }
    void* Ptr() { return Choose(2) == 0 ? nullptr : &FDoc; }
    void* Handle() { return nullptr; }
    void* Painter() { return FMode == TMode::Empty || Choose(2) == 0 ? nullptr : FPainter.get(); }
    void* Widget() { return nullptr; }
    const VXPOINT* Pt() { return Some(&FPoint); }
    const VXPOINT2* P2() { return Some(&FPoint2); }
    const VXRECT* RectIn() { return Some(&FRect); }
    VXRECT* RectOut() { return Some(&FRectOut); }
    const double* DblArray() { return Some(FDoubles.data()); }
    double* DblOut() { return Some(&FOut[FOutIndex++ % FOut.size()]); }
    double* DblInOut() { return DblOut(); }
    int32_t* IntOut() { return Some(&FIntOut); }
    const VXIPOINT* IPIn() { return Some(&FIPoint); }
    VXIPOINT* IPOut() { return Some(&FIPointOut); }
    const void* Bytes() { return Some(FBytes.data()); }
    template <class T> T Callback() { return FMode == TMode::Valid ? &TCallback<T>::Call : nullptr; }

    // How many times the callbacks given were called.
    static inline int Callbacks = 0;

private:
    template <class T> struct TCallback;
    template <class R, class... A> struct TCallback<R (*)(A...)> {
        static R Call(A...) {
            ++Callbacks;
            return R(1);
        }
    };
    template <class... A> struct TCallback<void (*)(A...)> {
        static void Call(A...) { ++Callbacks; }
    };

    template <class T> T* Some(T* value) { return FMode == TMode::Empty || Choose(5) == 0 ? nullptr : value; }
    VXFIGURE ValidFigure() {
        const int count = FDoc.FigureCount();
        return count ? FDoc.GetFigure(static_cast<int>(Choose(256)) % count) : nullptr;
    }
    // A choice among n; from the bytes, or fixed by the mode.
    unsigned Choose(unsigned n) {
        if (FMode == TMode::Valid) return n > 1 ? 1 % n : 0;
        if (FMode == TMode::Empty) return 0;
        if (FPos >= FSize) return 0;
        return FData[FPos++] % n;
    }
    std::uint32_t Word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = (w << 8) | Choose(256);
        return w;
    }

    TVexal& FDoc;
    TVexal& FForeign;
    TMode FMode;
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
    QImage FImage;
    std::unique_ptr<QPainter> FPainter;
    VXFIGURE FStale = nullptr;
    QTemporaryDir FDir;
    std::string FName;
    VXPOINT FPoint{20, 30, 0};
    VXPOINT2 FPoint2{20, 30};
    VXRECT FRect{0, 0, 100, 100};
    VXRECT FRectOut{};
    std::array<double, 32> FDoubles{};
    std::array<double, 8> FOut{};
    std::size_t FOutIndex = 0;
    int32_t FIntOut = 0;
    VXIPOINT FIPoint{10, 10};
    VXIPOINT FIPointOut{};
    std::array<unsigned char, 16> FBytes{};
};
