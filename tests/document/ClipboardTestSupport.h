#pragma once
// A drawing with the application's clipboard: skipped where the platform
// keeps no clipboard data.

#include "DocumentFixture.h"

#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdint>
#include <span>
#include <vector>

class ClipboardDocTest : public DocumentTest {
protected:
    void SetUp() override {
        if (!ClipboardAvailable()) GTEST_SKIP() << "no clipboard in this process";
        auto* probe = new QMimeData;
        probe->setData("application/x-keldra-probe", "1");
        QGuiApplication::clipboard()->setMimeData(probe);
        const QMimeData* back = QGuiApplication::clipboard()->mimeData();
        if (back == nullptr || back->data("application/x-keldra-probe") != "1")
            GTEST_SKIP() << "the platform's clipboard does not keep data";
    }

    static const QMimeData& Data() { return *QGuiApplication::clipboard()->mimeData(); }
    static std::vector<std::uint8_t> Bytes(const QByteArray& data) {
        return std::vector<std::uint8_t>(data.begin(), data.end());
    }
    static std::vector<std::uint8_t> Record(const TFigure& figure) {
        TMemoryStream out;
        figure.SaveToStream(out);
        return out.TakeData();
    }
};
