#pragma once
// Reads a DXF file of release 12 or later into a DXF_Object: the extents of
// the HEADER, the layer colours of the TABLES, the block definitions and the
// entities. Sections are searched in the order HEADER, TABLES, BLOCKS,
// ENTITIES; a section that is missing leaves the reading where the search
// started. Groups other than those the import uses are read over, and so are
// entities that cannot be shown (each is counted as skipped).

#include "dxf/reader/DxfGroupReader.h"
#include "dxf/reader/DxfModel.h"

#include <functional>
#include <string_view>

class DXF_Reader {
public:
    // Nested INSERTs deeper than this are not followed.
    static constexpr int kMaxNesting = 16;

    // Asked after an entity could not be read: true reads on, false stops
    // ("User aborted"). Without it reading goes on.
    std::function<bool(const QString& message)> OnEntityError;

    // Reads everything into `object`. A DXF_read_exception that ends the
    // reading is thrown after what was read so far has been kept in `object`.
    void ReadFile(const QString& fileName, DXF_Object& object);
    void ReadMemory(std::string_view bytes, DXF_Object& object);

private:
    struct TScratch;

    void Read(DXF_Object& object);
    bool FindSection(std::string_view name);
    void ReadHeader(DXF_Object& object);
    void ReadTables(DXF_Object& object);
    void ReadLayerTable(DXF_Object& object);
    void SkipTable();
    void ReadBlocks(DXF_Object& object);
    // Reads entities until group 0 with `endWord` (consumed with its groups);
    // false when the input ended first. Each entity goes to `file`.
    bool ReadEntities(DXF_Object& object, std::string_view endWord, Block_* block);
    // One entity whose group 0 was just read; none for entities that are read
    // over (`skipped` set for those the import cannot show).
    std::unique_ptr<DXF_Entity> ReadEntity(DXF_Object& object, std::string_view name, std::string& layer,
                                           bool& skipped);
    void ReadScratch(TScratch& s);
    void SkipEntityGroups();
    void SkipSequence();
    std::unique_ptr<DXF_Entity> ReadPolyline(TScratch& head);
    std::unique_ptr<DXF_Entity> ReadInsert(DXF_Object& object, TScratch& head);
    // Later entities with repeated groups, read group by group (DxfReaderCurves.cpp).
    std::unique_ptr<DXF_Entity> ReadSpline(std::string& layer);
    std::unique_ptr<DXF_Entity> ReadMText(std::string& layer);

    TDxfGroupReader FReader;
    // While the blocks are read, an INSERT may name a block defined further
    // on: it is looked up when all blocks are known.
    bool FInBlocks = false;
    std::vector<Insert_*> FPending;
};
