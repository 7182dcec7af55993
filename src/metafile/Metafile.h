#pragma once
// A metafile picture as a value: the enhanced-metafile bytes with their
// parsed header. Old-style metafiles (with or without the placeable header)
// are converted into enhanced-metafile records when they are read; the bytes
// a picture was loaded from are kept, so storing it again writes them
// unchanged.

#include "metafile/EmfReader.h"

#include <QString>
#include <cstdint>
#include <vector>

class TMetafile {
public:
    TMetafile() = default;

    // False with a message when the bytes are neither an enhanced nor an
    // old-style metafile with a sound header; the picture is unchanged then.
    bool LoadFromBytes(std::vector<std::uint8_t> bytes, QString* error = nullptr);
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    // Writes the stored bytes (those loaded, or the recorded ones).
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;

    bool IsEmpty() const { return FEmf.empty(); }
    // True when the picture was read from an old-style metafile.
    bool IsOldStyle() const { return FOldStyle; }
    // The enhanced-metafile records (converted ones for an old-style file).
    const std::vector<std::uint8_t>& EmfBytes() const { return FEmf; }
    // The bytes of the file format the picture came in.
    const std::vector<std::uint8_t>& StoredBytes() const { return FOriginal.empty() ? FEmf : FOriginal; }
    const Emf::THeader& Header() const { return FHeader; }

    // Size of the frame in hundredths of a millimetre.
    int MMWidth() const;
    int MMHeight() const;
    // Size of the frame in pixels of the reference device.
    int Width() const;
    int Height() const;
    // Empty when every record is sound, else what is damaged (the player
    // draws the records up to the damage).
    QString CheckRecords() const { return FWarning.isEmpty() ? Emf::CheckRecords(FEmf) : FWarning; }

private:
    std::vector<std::uint8_t> FEmf;
    std::vector<std::uint8_t> FOriginal;
    Emf::THeader FHeader;
    bool FOldStyle = false;
    QString FWarning; // damage met while converting an old-style file
};
