/*
 * Implements a report-style list over a QTreeWidget that is set up as a flat table. The control
 * keeps its own column objects, from which the tree's header labels are rebuilt, while row texts
 * live only in the tree items. Column and row numbers handed to callers count from 1, while column
 * widths are addressed by a 0-based index. DATALISTVIEW builds one column per field of an attached
 * data server and fills one row per record by walking the server from the top, inside a
 * suspend/restore pair so the tree does not repaint for each row.
 */
#include "platform/listview.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/ansi.h"

// The caption is a separate copy of the hyperlabel's caption, so CAPTION(...) changes what the
// header shows without touching the hyperlabel.
LISTVIEWCOLUMN::LISTVIEWCOLUMN(int width, const HYPERLABEL& hyperLabel)
    : width_(width), hyperLabel_(hyperLabel), caption_(hyperLabel.CAPTION) {}

// ---------------------------------------------------------------- LISTVIEW

namespace {
// The control's handle is the QTreeWidget made in the constructor, so the cast holds for every
// LISTVIEW.
QTreeWidget* treeOf(const CONTROL* c) {
    return static_cast<QTreeWidget*>(c->HANDLE());
}
}  // namespace

LISTVIEW::LISTVIEW(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : CONTROL(owner, id, new QTreeWidget(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* t = treeOf(this);
    // No expand arrows, single row selection and no stretching last section, so the tree behaves
    // as a flat table whose widths are only those set by SETCOLUMNWIDTH.
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setItemsExpandable(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->header()->setStretchLastSection(false);
    t->setColumnCount(0);
    if (!(style & platform::WS_BORDER))
        t->setFrameShape(QFrame::NoFrame);
}

LISTVIEW::~LISTVIEW() = default;

void LISTVIEW::showAsGrid() {
    auto* t = treeOf(this);
    if (!t)
        return;
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->header()->setSectionsMovable(true);
    t->setStyleSheet("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }");
}

void LISTVIEW::refreshHeader() {
    auto* t = treeOf(this);
    if (!t)
        return;
    QStringList labels;
    // Labels come from each column's current caption; the column count is set first so the tree
    // has a section for every label.
    for (const auto& c : columns_) labels << platform::toQString(c->CAPTION());
    t->setColumnCount(static_cast<int>(columns_.size()));
    t->setHeaderLabels(labels);
}

int LISTVIEW::ADDCOLUMN(std::unique_ptr<LISTVIEWCOLUMN> column) {
    if (!column)
        return 0;
    const int chars = column->WIDTH();
    columns_.push_back(std::move(column));
    refreshHeader();
    const int index = static_cast<int>(columns_.size()) - 1;
    // Width in characters times the pixel width of "x" in the control's font, e.g. a 10-character
    // column with a 7-pixel "x" starts at 70 pixels; the index here is 0-based, the returned
    // number 1-based.
    SETCOLUMNWIDTH(index, chars * GETSTRINGWIDTH("x"));
    return index + 1;
}

LISTVIEWCOLUMN* LISTVIEW::GETCOLUMN(int n) const {
    return n >= 1 && n <= COLUMNCOUNT() ? columns_[static_cast<size_t>(n - 1)].get() : nullptr;
}

void LISTVIEW::DELETEALLCOLUMNS() {
    columns_.clear();
    if (auto* t = treeOf(this)) {
        // Rows are cleared too, since their items hold texts for columns that no longer exist.
        t->clear();
        t->setColumnCount(0);
    }
}

void LISTVIEW::SETCOLUMNWIDTH(int index, int pixels) {
    if (auto* t = treeOf(this); t && index >= 0 && index < COLUMNCOUNT())
        t->setColumnWidth(index, std::max(0, pixels));
}

int LISTVIEW::COLUMNWIDTH(int index) const {
    auto* t = treeOf(this);
    return t && index >= 0 && index < COLUMNCOUNT() ? t->columnWidth(index) : 0;
}

int LISTVIEW::GETSTRINGWIDTH(const std::string& text) const {
    return platform::measureText(GETFONT(), text).WIDTH;
}

int LISTVIEW::ADDITEM(const std::vector<std::string>& texts) {
    auto* t = treeOf(this);
    if (!t)
        return 0;
    auto* item = new QTreeWidgetItem(t);
    // Texts beyond the column count are dropped and missing ones leave blank cells; the row count
    // is returned as the new row's number because items are appended at the end.
    for (size_t i = 0; i < texts.size() && static_cast<int>(i) < COLUMNCOUNT(); ++i)
        item->setText(static_cast<int>(i), platform::toQString(texts[i]));
    return t->topLevelItemCount();
}

int LISTVIEW::ITEMCOUNT() const {
    auto* t = treeOf(this);
    return t ? t->topLevelItemCount() : 0;
}

std::string LISTVIEW::GETITEMTEXT(int row, int column) const {
    auto* t = treeOf(this);
    if (!t || row < 1 || row > t->topLevelItemCount() || column < 1 || column > COLUMNCOUNT())
        return "";
    // Converts the 1-based row and column to Qt's 0-based positions.
    return platform::fromQString(t->topLevelItem(row - 1)->text(column - 1));
}

void LISTVIEW::DELETEALL() {
    if (auto* t = treeOf(this))
        t->clear();
}

void LISTVIEW::SUSPENDUPDATE() {
    // Calls nest: only the outermost SUSPENDUPDATE turns drawing off and only the matching last
    // RESTOREUPDATE turns it back on; a RESTOREUPDATE at zero is ignored.
    if (suspended_++ == 0)
        if (auto* t = treeOf(this))
            t->setUpdatesEnabled(false);
}

void LISTVIEW::RESTOREUPDATE() {
    if (suspended_ > 0 && --suspended_ == 0)
        if (auto* t = treeOf(this))
            t->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- DATALISTVIEW

DATALISTVIEW::DATALISTVIEW(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : LISTVIEW(owner, id, origin, size, style) {}

void DATALISTVIEW::USE(DATASERVER* server) {
    // With a null server AUTOLAYOUT leaves the columns as they are and REFRESH only clears the
    // rows.
    server_ = server;
    AUTOLAYOUT();
    REFRESH();
}

void DATALISTVIEW::AUTOLAYOUT() {
    if (!server_)
        return;
    SUSPENDUPDATE();
    DELETEALL();
    DELETEALLCOLUMNS();
    for (int n = 1; n <= server_->FCOUNT(); ++n) {
        const DATAFIELD* field = server_->dataField(n);
        // A field without a DATAFIELD gets no column; REFRESH skips the same fields, so the texts
        // stay aligned with the columns.
        if (!field)
            continue;
        auto column = std::make_unique<LISTVIEWCOLUMN>(field->fieldSpec.length, field->hyperLabel);
        column->FIELDSPEC(field->fieldSpec);
        ADDCOLUMN(std::move(column));
    }
    RESTOREUPDATE();
}

void DATALISTVIEW::REFRESH() {
    DELETEALL();
    if (!server_)
        return;
    SUSPENDUPDATE();
    const int fields = COLUMNCOUNT();
    // Walks from GOTOP while the server reports success and is not at end of file; a failing GOTOP
    // or SKIP ends the walk.
    for (bool more = server_->GOTOP(); more && !server_->ISEOF(); more = server_->SKIP(1)) {
        std::vector<std::string> texts;
        texts.reserve(static_cast<size_t>(fields));
        // Stops at the column count, so fields beyond the laid-out columns are not shown.
        for (int n = 1; n <= server_->FCOUNT() && static_cast<int>(texts.size()) < fields; ++n)
            if (server_->dataField(n))
                texts.push_back(server_->fieldText(n));
        ADDITEM(texts);
    }
    RESTOREUPDATE();
}

const ::FONT& DATALISTVIEW::FONT(const std::optional<::FONT>& font, bool) {
    const ::FONT wanted = font.value_or(::FONT());
    // Setting the same font again does nothing; otherwise the columns are rebuilt, because their
    // pixel widths depend on the font's "x" width, and the rows are filled again.
    if (wanted == GETFONT())
        return GETFONT();
    SETFONT(wanted);
    AUTOLAYOUT();
    if (server_)
        REFRESH();
    return GETFONT();
}
