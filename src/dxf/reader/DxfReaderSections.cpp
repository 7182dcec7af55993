// The sections of a DXF file: searching them, the header's extents, the
// layer table, the block definitions and the entities' loop.
#include "dxf/reader/DxfReader.h"

namespace {
const QString kNoEntities = QStringLiteral("No Entities or invalid Entities section in DXF file");
} // namespace

void DXF_Reader::ReadFile(const QString& fileName, DXF_Object& object) {
    object.FileName = fileName;
    if (!FReader.Open(fileName)) throw DXF_read_exception(QStringLiteral("Cannot open file ") + fileName);
    Read(object);
}

void DXF_Reader::ReadMemory(std::string_view bytes, DXF_Object& object) {
    FReader.OpenMemory(bytes);
    Read(object);
}

void DXF_Reader::Read(DXF_Object& object) {
    if (FindSection("HEADER")) ReadHeader(object);
    if (FindSection("TABLES")) ReadTables(object);
    if (FindSection("BLOCKS")) {
        FInBlocks = true;
        ReadBlocks(object);
        FInBlocks = false;
        // A block that is still unknown leaves its INSERT empty (counted as skipped).
        for (Insert_* insert : FPending) insert->Block = object.FindBlock(insert->BlockName);
        FPending.clear();
    }
    if (!FindSection("ENTITIES")) throw DXF_read_exception(kNoEntities);
    if (!ReadEntities(object, "ENDSEC", nullptr)) throw DXF_read_exception(kNoEntities, FReader.Line());
}

bool DXF_Reader::FindSection(std::string_view name) {
    const TDxfReadPosition start = FReader.Position();
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) break;
        if (code != 0 || !FReader.Is("SECTION")) continue;
        const int next = FReader.Next();
        if (next == TDxfGroupReader::kEnd) break;
        if (next == 2 && FReader.Is(name)) return true;
        FReader.PushBack();
    }
    FReader.Restore(start);
    return false;
}

void DXF_Reader::ReadHeader(DXF_Object& object) {
    bool haveMin = false, haveMax = false, broken = false;
    // The drawing limits stand in for missing extents: a file that names
    // only its limits (as this program's own export does) is centred by them.
    TDxfVector limMin, limMax;
    bool haveLimMin = false, haveLimMax = false;
    for (;;) {
        int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd || (code == 0 && FReader.Is("ENDSEC"))) break;
        if (code != 9) continue;
        TDxfVector* target = nullptr;
        if (FReader.Is("$EXTMIN")) {
            target = &object.ExtMin;
            haveMin = true;
        } else if (FReader.Is("$EXTMAX")) {
            target = &object.ExtMax;
            haveMax = true;
        } else if (FReader.Is("$LIMMIN")) {
            target = &limMin;
            haveLimMin = true;
        } else if (FReader.Is("$LIMMAX")) {
            target = &limMax;
            haveLimMax = true;
        } else {
            continue;
        }
        bool x = false, y = false;
        while (!(x && y)) {
            code = FReader.Next();
            if (code == TDxfGroupReader::kEnd || code == 0 || code == 9) {
                FReader.PushBack();
                break;
            }
            // A damaged value leaves the extents out; the points are then centred as without them.
            if (code == 10 && !x) {
                x = true;
                try {
                    target->X = FReader.Real();
                } catch (const DXF_read_exception&) {
                    broken = true;
                }
            } else if (code == 20 && !y) {
                y = true;
                try {
                    target->Y = FReader.Real();
                } catch (const DXF_read_exception&) {
                    broken = true;
                }
            }
        }
    }
    if (!(haveMin && haveMax) && haveLimMin && haveLimMax) {
        object.ExtMin = limMin;
        object.ExtMax = limMax;
        haveMin = haveMax = true;
    }
    object.HasExtents = haveMin && haveMax && !broken;
}

void DXF_Reader::ReadTables(DXF_Object& object) {
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd || (code == 0 && FReader.Is("ENDSEC"))) return;
        if (code != 0 || !FReader.Is("TABLE")) continue;
        const int nameCode = FReader.Next();
        if (nameCode == TDxfGroupReader::kEnd) return;
        if (nameCode == 2 && FReader.Is("LAYER"))
            ReadLayerTable(object);
        else
            SkipTable(); // VPORT with its *ACTIVE entry, LTYPE, STYLE, …
    }
}

void DXF_Reader::ReadLayerTable(DXF_Object& object) {
    DXF_Layer* current = nullptr;
    bool inEntry = false;
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) return;
        if (code == 0) {
            if (FReader.Is("ENDTAB")) return;
            if (FReader.Is("ENDSEC")) {
                FReader.PushBack();
                return;
            }
            inEntry = FReader.Is("LAYER");
            current = nullptr;
        } else if (inEntry && code == 2 && !current) {
            current = &object.LayerNamed(FReader.Text());
        } else if (inEntry && code == 62 && current) {
            current->SetColorNumber(FReader.Integer());
        }
    }
}

void DXF_Reader::SkipTable() {
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) return;
        if (code == 0 && FReader.Is("ENDTAB")) return;
        if (code == 0 && FReader.Is("ENDSEC")) {
            FReader.PushBack();
            return;
        }
    }
}

void DXF_Reader::ReadBlocks(DXF_Object& object) {
    for (;;) {
        int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd || (code == 0 && FReader.Is("ENDSEC"))) return;
        if (code != 0 || !FReader.Is("BLOCK")) continue;
        auto block = std::make_unique<Block_>();
        for (;;) {
            code = FReader.Next();
            if (code == TDxfGroupReader::kEnd) return;
            if (code == 0) {
                FReader.PushBack();
                break;
            }
            try {
                if (code == 2) block->Name = FReader.Text().trimmed();
                else if (code == 10) block->Base.X = FReader.Real();
                else if (code == 20) block->Base.Y = FReader.Real();
                else if (code == 30) block->Base.Z = FReader.Real();
            } catch (const DXF_read_exception& e) {
                if (OnEntityError && !OnEntityError(e.Message()))
                    throw DXF_read_exception(QStringLiteral("User aborted"));
            }
        }
        Block_* filed = object.AddBlock(std::move(block));
        if (!ReadEntities(object, "ENDBLK", filed)) return;
    }
}

bool DXF_Reader::ReadEntities(DXF_Object& object, std::string_view endWord, Block_* block) {
    // Entities in a row mostly name the same layer: it is looked up once.
    std::string lastName;
    DXF_Layer* lastLayer = nullptr;
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) return false;
        if (code != 0) continue;
        if (FReader.Is(endWord)) {
            SkipEntityGroups();
            return true;
        }
        // A section or block that is not closed before the next one.
        if (FReader.Is("ENDSEC") || FReader.Is("EOF") || (block && FReader.Is("BLOCK"))) {
            FReader.PushBack();
            return block != nullptr;
        }
        const std::string name(FReader.Trimmed());
        std::string layerName;
        bool skipped = false;
        std::unique_ptr<DXF_Entity> entity;
        try {
            entity = ReadEntity(object, name, layerName, skipped);
        } catch (const DXF_read_exception& e) {
            const QString message = e.Message().startsWith(QLatin1String("Error reading"))
                                        ? e.Message()
                                        : QStringLiteral("Error reading %1 entity\n").arg(QString::fromStdString(name)) +
                                              e.Message();
            if (OnEntityError && !OnEntityError(message)) throw DXF_read_exception(QStringLiteral("User aborted"));
            SkipEntityGroups();
            if (name == "POLYLINE" || name == "INSERT") SkipSequence();
            continue;
        }
        if (skipped) {
            if (block)
                ++block->Skipped;
            else
                ++object.Skipped;
        }
        if (!entity) continue;
        if (layerName.empty()) layerName = "0";
        if (!lastLayer || layerName != lastName) {
            lastLayer = &object.LayerNamed(DxfDecodeText(layerName));
            lastName = layerName;
        }
        DXF_Layer& layer = *lastLayer;
        if (block) {
            if (entity->ColorNumber == 0 || entity->ColorNumber == 256) entity->SetColorNumber(layer.ColorNumber());
            block->Entities.push_back({&layer, std::move(entity)});
        } else {
            layer.Add(std::move(entity));
        }
    }
}

void DXF_Reader::SkipEntityGroups() {
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) return;
        if (code == 0) {
            FReader.PushBack();
            return;
        }
    }
}

void DXF_Reader::SkipSequence() {
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) return;
        if (code != 0) continue;
        if (FReader.Is("VERTEX") || FReader.Is("ATTRIB")) continue;
        if (FReader.Is("SEQEND")) {
            SkipEntityGroups();
            return;
        }
        FReader.PushBack();
        return;
    }
}
