#pragma once
// The tools that place something at a click: TBlockTool inserts a block file
// (the tool's class name, or one chosen in the block dialog), TPictureTool a
// picture (the host's InsertPicture, or a picture file). Each click places
// one, as one undo step; unless Shift or Ctrl is held the selection is
// emptied first. A right click ends the tool.

#include "document/tools/MouseTool.h"

class TBlockTool : public TMouseTool {
public:
    enum class TState {
        WaitingForPoint,  // the next click places the block
    };

    TBlockTool(TVexal& host, bool asks) : TMouseTool(host), FAsks(asks) {}

    void Press(const TMouseEvent&) override {}
    void Move(TMouseEvent&) override {}
    void Release(const TMouseEvent& event) override;
    void Cancel() override {}
    QString StateName() const override { return QStringLiteral("WaitingForPoint"); }
    TState State() const { return TState::WaitingForPoint; }

private:
    // The block dialog chooses the file at every click.
    bool FAsks;
};

class TPictureTool : public TMouseTool {
public:
    enum class TState {
        WaitingForPoint,  // the next click places the picture
    };

    explicit TPictureTool(TVexal& host) : TMouseTool(host) {}

    void Press(const TMouseEvent&) override {}
    void Move(TMouseEvent&) override {}
    void Release(const TMouseEvent& event) override;
    void Cancel() override {}
    QString StateName() const override { return QStringLiteral("WaitingForPoint"); }
    TState State() const { return TState::WaitingForPoint; }

private:
    // The tool's own insertion when no host installed InsertPicture (one undo step).
    TFigure* InsertPictureFile(double x, double y) const;
};
