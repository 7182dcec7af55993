/*
 * Tests the layer record and its limits. The name is written under tag 180 as zero-terminated
 * single-byte text, and the state under tag 90. Unrelated tags after them are passed over when
 * reading, names are cut to 20 characters, and a stored state past the last value is clamped.
 */
#include "model/figures/Layer.h"
#include "model/io/TaggedStream.h"

#include <gtest/gtest.h>

namespace {

TEST(Layer, RecordHoldsNameAndStateAndIgnoresOtherTags) {
    TLayer layer(QStringLiteral("Maße"));
    layer.State = TLayerState::Grayed;
    TMemoryStream s;
    layer.SaveToStream(s);
    // The ß is the single byte 0xDF, not two UTF-8 bytes.
    EXPECT_EQ(s.Data(), (std::vector<std::uint8_t>{180, 'M', 'a', 0xDF, 'e', 0, 90, 2}));

    WriteTaggedInt(21, s, 5);
    WriteTaggedDouble(230, s, 1.0);
    s.Seek(0);
    TLayer read;
    read.LoadFromStream(s);
    EXPECT_EQ(read.Name(), QStringLiteral("Maße"));
    EXPECT_EQ(read.State, TLayerState::Grayed);
}

TEST(Layer, DefaultsAndNameLimit) {
    TLayer layer(QStringLiteral("A very long layer name indeed"));
    // The first 20 characters are kept.
    EXPECT_EQ(layer.Name(), QStringLiteral("A very long layer na"));
    EXPECT_EQ(layer.PenColor, 0);
    EXPECT_EQ(layer.BrushColor, 255);
    EXPECT_EQ(layer.TextColor, 0);
    EXPECT_TRUE(layer.IsVisible());
}

TEST(Layer, StoredStateOutOfRangeIsClamped) {
    // Tag 90 with the value 200 lies past Grayed, so it reads back as Grayed.
    TMemoryStream s(std::vector<std::uint8_t>{90, 200});
    TLayer layer;
    layer.LoadFromStream(s);
    EXPECT_EQ(layer.State, TLayerState::Grayed);
}

} // namespace
