#include "platform/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace Jpeg {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; it
// jumps back to the decoder below with the message kept.
struct TErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<TErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->Message);
    std::longjmp(manager->Jump, 1);
}

void SilentMessage(j_common_ptr) {}

void CountScans(j_common_ptr info) {
    if (info->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(info);
        if (d->input_scan_number > kMaxScans) {
            info->err->msg_code = JERR_BAD_SCAN_SCRIPT;
            (*info->err->error_exit)(info);
        }
    }
}

// Everything the decoding writes outside libjpeg lives here, so that a jump
// from an error skips no destructor.
struct TDecodeState {
    jpeg_decompress_struct Info;
    TErrorManager Errors;
    jpeg_progress_mgr Progress;
    QImage* Image = nullptr;
    std::vector<JSAMPLE>* Row = nullptr;
    QString Refusal;
    int DotsPerInch = 0;
};

void ConvertRow(const TDecodeState& s, const JSAMPLE* src, uchar* dest) {
    const auto width = s.Info.output_width;
    if (s.Info.out_color_space == JCS_CMYK) {
        // Adobe writes CMYK inverted, which is how nearly every such file is stored.
        const bool inverted = s.Info.saw_Adobe_marker;
        for (JDIMENSION x = 0; x < width; ++x) {
            int c = src[x * 4], m = src[x * 4 + 1], y = src[x * 4 + 2], k = src[x * 4 + 3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            dest[x * 3 + 0] = static_cast<uchar>(c * k / 255);
            dest[x * 3 + 1] = static_cast<uchar>(m * k / 255);
            dest[x * 3 + 2] = static_cast<uchar>(y * k / 255);
        }
    } else {
        std::memcpy(dest, src, static_cast<std::size_t>(width) * 3);
    }
}

// Returns false after an error (the message is in the state).
bool Run(TDecodeState& s, const std::vector<std::uint8_t>& bytes) {
    if (setjmp(s.Errors.Jump)) return false;
    jpeg_create_decompress(&s.Info);
    jpeg_mem_src(&s.Info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&s.Info, TRUE);
    const std::int64_t pixels = std::int64_t{s.Info.image_width} * s.Info.image_height;
    if (pixels <= 0 || pixels > kMaxPixels ||
        pixels > kFreePixels + kPixelsPerByte * static_cast<std::int64_t>(bytes.size())) {
        s.Refusal = QStringLiteral("JPEG-Bild mit unzulässiger Größe %1 × %2")
                        .arg(s.Info.image_width)
                        .arg(s.Info.image_height);
        return false;
    }
    if (s.Info.density_unit == 1) s.DotsPerInch = s.Info.X_density;
    else if (s.Info.density_unit == 2) s.DotsPerInch = static_cast<int>(s.Info.X_density * 2.54 + 0.5);
    const bool cmyk = s.Info.jpeg_color_space == JCS_CMYK || s.Info.jpeg_color_space == JCS_YCCK;
    s.Info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&s.Info);
    const int components = s.Info.output_components;
    if (components != (cmyk ? 4 : 3)) {
        s.Refusal = QStringLiteral("JPEG-Farbraum nicht unterstützt");
        return false;
    }
    *s.Image = QImage(static_cast<int>(s.Info.output_width), static_cast<int>(s.Info.output_height),
                      QImage::Format_RGB888);
    if (s.Image->isNull()) {
        s.Refusal = QStringLiteral("Nicht genug Speicher für das JPEG-Bild");
        return false;
    }
    s.Row->resize(static_cast<std::size_t>(s.Info.output_width) * static_cast<std::size_t>(components));
    while (s.Info.output_scanline < s.Info.output_height) {
        JSAMPROW row = s.Row->data();
        const auto y = static_cast<int>(s.Info.output_scanline);
        if (jpeg_read_scanlines(&s.Info, &row, 1) != 1) break;
        ConvertRow(s, row, s.Image->scanLine(y));
    }
    jpeg_finish_decompress(&s.Info);
    return true;
}

} // namespace

bool LooksLikeJpeg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

TResult Decode(const std::vector<std::uint8_t>& bytes) {
    TResult result;
    if (!LooksLikeJpeg(bytes)) {
        result.Error = QStringLiteral("Keine JPEG-Datei");
        return result;
    }
    QImage image;
    std::vector<JSAMPLE> row;
    auto state = std::make_unique<TDecodeState>();
    TDecodeState& s = *state;
    std::memset(&s.Info, 0, sizeof s.Info);
    s.Info.err = jpeg_std_error(&s.Errors.Base);
    s.Errors.Base.error_exit = ErrorExit;
    s.Errors.Base.output_message = SilentMessage;
    s.Errors.Message[0] = 0;
    s.Progress.progress_monitor = CountScans;
    s.Info.progress = &s.Progress;
    s.Image = &image;
    s.Row = &row;
    const bool ok = Run(s, bytes);
    jpeg_destroy_decompress(&s.Info);
    if (!ok) {
        result.Error = !s.Refusal.isEmpty() ? s.Refusal
                                            : QStringLiteral("JPEG-Datei beschädigt: %1")
                                                  .arg(QString::fromLatin1(s.Errors.Message));
        return result;
    }
    if (s.DotsPerInch > 0) {
        image.setDotsPerMeterX(static_cast<int>(s.DotsPerInch / 0.0254 + 0.5));
        image.setDotsPerMeterY(image.dotsPerMeterX());
    }
    result.Image = std::move(image);
    result.DotsPerInch = s.DotsPerInch;
    return result;
}

std::vector<std::uint8_t> Encode(const QImage& source, int quality) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    if (image.isNull() || image.width() > 65500 || image.height() > 65500) return {};
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace Jpeg
