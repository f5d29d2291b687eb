// The list view in report style: columns with captions and pixel widths,
// rows of texts. The data list view fills its columns and rows from a data
// server (dataserver.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dataserver.h"

// A column: its width in characters, its hyperlabel (name and caption) and,
// in a data list view, the FIELDSPEC of its field.
class LISTVIEWCOLUMN {
public:
    LISTVIEWCOLUMN(int width, const HYPERLABEL& hyperLabel);

    int WIDTH() const { return width_; }
    void WIDTH(int characters) { width_ = characters; }
    const std::string& CAPTION() const { return caption_; }
    void CAPTION(const std::string& caption) { caption_ = caption; }
    const std::string& NAME() const { return hyperLabel_.NAME; }
    const HYPERLABEL& hyperLabel() const { return hyperLabel_; }
    const std::optional<::FIELDSPEC>& FIELDSPEC() const { return fieldSpec_; }
    void FIELDSPEC(const ::FIELDSPEC& spec) { fieldSpec_ = spec; }

private:
    int width_;
    HYPERLABEL hyperLabel_;
    std::string caption_;
    std::optional<::FIELDSPEC> fieldSpec_;
};

class LISTVIEW : public CONTROL {
public:
    LISTVIEW(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
             uint32_t style = platform::WS_BORDER | platform::WS_TABSTOP | platform::WS_VISIBLE);
    ~LISTVIEW() override;

    // Adds a column at the end; its pixel width starts at its width in
    // average characters. Returns its number (from 1).
    int ADDCOLUMN(std::unique_ptr<LISTVIEWCOLUMN> column);
    int COLUMNCOUNT() const { return static_cast<int>(columns_.size()); }
    LISTVIEWCOLUMN* GETCOLUMN(int n) const;  // from 1; null when none
    void DELETEALLCOLUMNS();
    // Pixel width of a column by its index from 0.
    void SETCOLUMNWIDTH(int index, int pixels);
    int COLUMNWIDTH(int index) const;
    // The width of a text in the control's current font, in pixels.
    int GETSTRINGWIDTH(const std::string& text) const;

    // Rows.
    int ADDITEM(const std::vector<std::string>& texts);
    int ITEMCOUNT() const;
    std::string GETITEMTEXT(int row, int column) const;  // both from 1
    void DELETEALL();

    // A grid look: lines between the cells, full-row selection, columns
    // movable by their header.
    void showAsGrid();

    // Stops and restarts drawing during larger changes.
    void SUSPENDUPDATE();
    void RESTOREUPDATE();

private:
    void refreshHeader();
    std::vector<std::unique_ptr<LISTVIEWCOLUMN>> columns_;
    int suspended_ = 0;
};

// A list view whose columns and rows come from a data server.
class DATALISTVIEW : public LISTVIEW {
public:
    DATALISTVIEW(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
                 uint32_t style = platform::WS_BORDER | platform::WS_TABSTOP | platform::WS_VISIBLE);

    // Attaches a server (the view does not own it), lays out the columns and
    // shows its records; null detaches.
    void USE(DATASERVER* server);
    DATASERVER* SERVER() const { return server_; }
    // Builds one column per field of the server.
    virtual void AUTOLAYOUT();
    // Shows the server's records again.
    void REFRESH();
    // Sets the font (none: the default font) and lays the columns out again.
    virtual const ::FONT& FONT(const std::optional<::FONT>& font, bool rescale = false);

private:
    DATASERVER* server_ = nullptr;
};
