/*
 * Declares the script-facing grid control. Its property table mixes plain MEMBER fields holding
 * form and script settings, accessors inherited from RecordGrid such as AllowEdit or FooterSize,
 * and read/write pairs defined here. Those pairs push colors, sizes, options and scroll-bar policy
 * into the view. Color properties are kept as integers and converted with ColorFromValue when
 * written, so a read returns the integer, not a QColor.
 */
#pragma once

#include "controls/Control.h"
#include "controls/grid/RecordGrid.h"

#include <QMenu>

namespace quorix {

// The engine's table view: a record grid (typed columns, input line, footer, pop-up menu,
// insert, update and delete of records) with the published properties that forms.xml and
// scripts reach by name.
class TdbStringGridEx : public RecordGrid, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    QUORIX_COLOR_PROPERTY
    Q_PROPERTY(QMenu *dbPopupMenu READ dbPopupMenu)
    Q_PROPERTY(QString dbGeneralTable READ dbGeneralTable WRITE setDbGeneralTable)
    Q_PROPERTY(int dbItemID READ dbItemID WRITE setDbItemID)
    Q_PROPERTY(QString dbParentTable MEMBER m_dbParentTable)
    Q_PROPERTY(int dbParentTableId MEMBER m_dbParentTableId)
    Q_PROPERTY(QString dbListFields MEMBER m_dbListFields)
    Q_PROPERTY(QString dbListFieldsNames READ dbListFieldsNames WRITE setDbListFieldsNames)
    Q_PROPERTY(QString dbListFooters MEMBER m_dbListFooters)
    Q_PROPERTY(bool dbAutoExecute READ dbAutoExecute WRITE setDbAutoExecute)
    Q_PROPERTY(QString dbListControls MEMBER m_dbListControls)
    Q_PROPERTY(QString dbSortField MEMBER m_dbSortField)
    Q_PROPERTY(bool dbSortAsc MEMBER m_dbSortAsc)
    Q_PROPERTY(QString dbCustomOrderBy MEMBER m_dbCustomOrderBy)
    Q_PROPERTY(bool dbIfUsed MEMBER m_dbIfUsed)
    Q_PROPERTY(QString dbSQL MEMBER m_dbSQL)
    Q_PROPERTY(QString dbGetSqlStatement MEMBER m_dbGetSqlStatement)
    Q_PROPERTY(QString dbGetFKTable READ dbGetFKTable)
    Q_PROPERTY(QString dbGetFKName READ dbGetFKName)
    Q_PROPERTY(QString dbFilter MEMBER m_dbFilter)
    Q_PROPERTY(QString dbIncremSearch MEMBER m_dbIncremSearch)
    Q_PROPERTY(QString sqlValue READ sqlValue)
    Q_PROPERTY(int dbLimit MEMBER m_dbLimit)
    Q_PROPERTY(bool KeepUserSort MEMBER m_keepUserSort)
    Q_PROPERTY(bool AllowCreate READ allowCreate WRITE setAllowCreate)
    Q_PROPERTY(bool AllowCreateEmpty READ allowCreateEmpty WRITE setAllowCreateEmpty)
    Q_PROPERTY(bool AllowEdit READ allowEdit WRITE setAllowEdit)
    Q_PROPERTY(bool AllowDelete READ allowDelete WRITE setAllowDelete)
    Q_PROPERTY(QString dbOnAfterSort MEMBER m_dbOnAfterSort)
    Q_PROPERTY(QString dbOnCellClick MEMBER m_dbOnCellClick)
    Q_PROPERTY(QString dbOnCellDoubleClick MEMBER m_dbOnCellDoubleClick)
    Q_PROPERTY(QString dbOnChange MEMBER m_dbOnChange)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnColumnResize MEMBER m_dbOnColumnResize)
    Q_PROPERTY(QString dbOnDoubleClick MEMBER m_dbOnDoubleClick)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnFooterClick MEMBER m_dbOnFooterClick)
    Q_PROPERTY(QString dbOnHeaderClick MEMBER m_dbOnHeaderClick)
    Q_PROPERTY(QString dbOnHeaderDoubleClick MEMBER m_dbOnHeaderDoubleClick)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnLoadProgress MEMBER m_dbOnLoadProgress)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString dbOnResize MEMBER m_dbOnResize)
    Q_PROPERTY(QString dbOnSortColumn MEMBER m_dbOnSortColumn)
    Q_PROPERTY(int DefaultRowHeight READ readDefaultRowHeight WRITE writeDefaultRowHeight)
    Q_PROPERTY(int AppearanceOptions READ readAppearanceOptions WRITE writeAppearanceOptions)
    Q_PROPERTY(bool AutoScroll READ hasAutoScroll WRITE setAutoScroll)
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(bool EnableVisualStyles MEMBER m_enableVisualStyles)
    Q_PROPERTY(int FixedCols MEMBER m_fixedCols)
    Q_PROPERTY(int FooterSize READ footerSize WRITE setFooterSize)
    Q_PROPERTY(int GridLinesColor READ readGridLinesColor WRITE writeGridLinesColor)
    Q_PROPERTY(int GridLinesStyle READ readGridLinesStyle WRITE writeGridLinesStyle)
    Q_PROPERTY(int GridStyle MEMBER m_gridStyle)
    Q_PROPERTY(int HeaderSize READ readHeaderSize WRITE writeHeaderSize)
    Q_PROPERTY(int HeaderStyle MEMBER m_headerStyle)
    Q_PROPERTY(bool HideScrollBar READ readHideScrollBar WRITE writeHideScrollBar)
    Q_PROPERTY(int HighlightedTextColor READ readHighlightedTextColor WRITE writeHighlightedTextColor)
    Q_PROPERTY(int HomeEndBehaviour MEMBER m_homeEndBehaviour)
    Q_PROPERTY(int InactiveSelectionColor MEMBER m_inactiveSelectionColor)
    Q_PROPERTY(int InputSize READ readInputSize WRITE writeInputSize)
    Q_PROPERTY(bool MouseWheelEnabled MEMBER m_mouseWheelEnabled)
    Q_PROPERTY(int Options READ readOptions WRITE writeOptions)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(int SelectionColor READ readSelectionColor WRITE writeSelectionColor)
    Q_PROPERTY(int SelectionMoveDirection MEMBER m_selectionMoveDirection)
    Q_PROPERTY(int SortedStyle MEMBER m_sortedStyle)
    Q_PROPERTY(bool TabLeaveControl MEMBER m_tabLeaveControl)
    Q_PROPERTY(bool WantReturns MEMBER m_wantReturns)
    Q_PROPERTY(bool WantTabs MEMBER m_wantTabs)

public:
    // Sets options, row, header and input sizes and scroll-bar policy through the write methods,
    // so each read returns the constructed state.
    explicit TdbStringGridEx(QWidget *parent = nullptr);

    // Read from the vertical header, so it reflects the applied height; non-positive writes are
    // ignored.
    int readDefaultRowHeight() const;
    void writeDefaultRowHeight(int h);
    // Returns the requested height, which can be smaller than the one applied for the font.
    int readHeaderSize() const { return m_headerSize; }
    // A request of zero or less is remembered but leaves the applied header size alone.
    void writeHeaderSize(int h);
    // True means scroll bars appear as needed; false keeps them always on.
    bool readHideScrollBar() const { return m_hideScrollBar; }
    // Applies the same policy to both scroll bars.
    void writeHideScrollBar(bool on);
    // Kept as written; the view uses it as the palette's highlighted-text color.
    int readHighlightedTextColor() const { return m_highlightedTextColor; }
    // Replaces only the HighlightedText role on a copy of the current palette, then sets that
    // copy.
    void writeHighlightedTextColor(int color);
    // Read back from the view's option bits, not from a field.
    int readOptions() const { return int(options()); }
    // Grid lines, header, whole-row and multiple selection act on the view.
    void writeOptions(int options);
    // Backs the palette's Highlight role.
    int readSelectionColor() const { return m_selectionColor; }
    // Writes the palette's Highlight role from the converted color and keeps every other role.
    void writeSelectionColor(int color);
    // Stored in RecordGrid; this pair only converts between int and quint32.
    int readAppearanceOptions() const { return int(appearanceOptions()); }
    void writeAppearanceOptions(int options) { setAppearanceOptions(quint32(options)); }
    // Integer color value as written; the view gets the converted QColor.
    int readGridLinesColor() const { return m_gridLinesColor; }
    // Stores the value and sets the view's grid-line color at once.
    void writeGridLinesColor(int color);
    // lsNormal, lsActiveHorzOnly, lsActiveRows, lsFramed, lsHorizontalOnly, lsVerticalOnly
    int readGridLinesStyle() const { return int(gridLineStyle()); }
    // Ignores values outside Normal..VerticalOnly, so readGridLinesStyle keeps the last valid
    // style.
    void writeGridLinesStyle(int style);
    // Requested input-line height; the applied one is at least the font height plus 2.
    int readInputSize() const { return m_inputSize; }
    // Zero or less is stored only; positive values are raised to the font height plus 2, so 16
    // with a 17-pixel font becomes 19.
    void writeInputSize(int height);

protected:
    // Overrides Control's palette roles: Base for the background color and Text for the font
    // color.
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    std::vector<QPalette::ColorRole> fontColorRoles() const override { return {QPalette::Text}; }

private:
    QString m_dbParentTable;
    // -1 until a parent record id is set.
    int m_dbParentTableId = -1;
    QString m_dbListFields, m_dbListFooters;
    QString m_dbListControls, m_dbSortField;
    bool m_dbSortAsc = true;
    QString m_dbCustomOrderBy;
    bool m_dbIfUsed = false;
    QString m_dbSQL, m_dbGetSqlStatement, m_dbFilter, m_dbIncremSearch;
    int m_dbLimit = 0;
    bool m_keepUserSort = false;
    QString m_dbOnAfterSort, m_dbOnCellClick, m_dbOnCellDoubleClick, m_dbOnChange, m_dbOnClick,
        m_dbOnColumnResize, m_dbOnDoubleClick, m_dbOnEnter, m_dbOnExit, m_dbOnFooterClick,
        m_dbOnHeaderClick, m_dbOnHeaderDoubleClick, m_dbOnKeyDown, m_dbOnKeyPress, m_dbOnKeyUp,
        m_dbOnLoadProgress, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove,
        m_dbOnMouseUp, m_dbOnResize, m_dbOnSortColumn;
    QString m_caption;
    bool m_enableVisualStyles = true;
    int m_fixedCols = 0;
    // Default colors as integers: the constructor applies the grid-line one, while the highlight
    // and selection ones reach the palette only once written.
    int m_gridLinesColor = -16777201;
    int m_gridStyle = 0;
    // Matches the constructor's writeHeaderSize(18), as m_inputSize matches writeInputSize(16) and
    // m_hideScrollBar matches writeHideScrollBar(true).
    int m_headerSize = 18;
    int m_headerStyle = 0;
    bool m_hideScrollBar = true;
    int m_highlightedTextColor = -16777208;
    int m_homeEndBehaviour = 0;
    int m_inactiveSelectionColor = -16777201;
    int m_inputSize = 16;
    bool m_mouseWheelEnabled = true;
    int m_selectionColor = -16777203;
    int m_selectionMoveDirection = 2;
    int m_sortedStyle = 0;
    bool m_tabLeaveControl = true;
    bool m_wantReturns = false;
    bool m_wantTabs = false;
};

} // namespace quorix
