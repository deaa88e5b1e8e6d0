/*
 * Declares a push button that is set up through Qt properties: most are plain MEMBER properties
 * holding table names, field lists, SQL, report settings and handler texts, which the button only
 * stores here, while the icon name, image alignment and caption go through accessors that change
 * the widget itself. Setting dbIconName picks the icon and updates the read-only ImageIndex;
 * setting ImageAlignment reruns the layout-direction decision.
 */
#pragma once

#include "controls/Control.h"
#include "controls/ControlEnums.h"

#include <QPushButton>

namespace quorix {

// Push button with an icon; its click starts the button's action.
class TdbButton : public QPushButton, public Control {
    Q_OBJECT
    QUORIX_CONTROL_PROPERTIES
    QUORIX_TAB_PROPERTIES
    Q_PROPERTY(quorix::vcl::TActionDbType dbActionType MEMBER m_dbActionType)
    Q_PROPERTY(QString dbListControls MEMBER m_dbListControls)
    Q_PROPERTY(QString dbListFields MEMBER m_dbListFields)
    Q_PROPERTY(QString dbListFieldsNames MEMBER m_dbListFieldsNames)
    Q_PROPERTY(QString dbListFooters MEMBER m_dbListFooters)
    Q_PROPERTY(QString dbResultControl MEMBER m_dbResultControl)
    Q_PROPERTY(QString dbGeneralTable MEMBER m_dbGeneralTable)
    Q_PROPERTY(QString dbFormName MEMBER m_dbFormName)
    Q_PROPERTY(int dbGeneralTableId MEMBER m_dbGeneralTableId)
    Q_PROPERTY(QString dbCustomOrderBy MEMBER m_dbCustomOrderBy)
    Q_PROPERTY(QString dbSortField MEMBER m_dbSortField)
    Q_PROPERTY(bool dbSortAsc MEMBER m_dbSortAsc)
    Q_PROPERTY(QString dbParentTable MEMBER m_dbParentTable)
    Q_PROPERTY(int dbParentTableId MEMBER m_dbParentTableId)
    Q_PROPERTY(bool dbDoCloseForm MEMBER m_dbDoCloseForm)
    Q_PROPERTY(bool dbConfirmDelete MEMBER m_dbConfirmDelete)
    Q_PROPERTY(bool dbCloseFormAfterSave MEMBER m_dbCloseFormAfterSave)
    Q_PROPERTY(bool dbCheckNotNull MEMBER m_dbCheckNotNull)
    Q_PROPERTY(bool dbDontResetID MEMBER m_dbDontResetID)
    Q_PROPERTY(QString dbSQL MEMBER m_dbSQL)
    Q_PROPERTY(QString dbReportFile MEMBER m_dbReportFile)
    Q_PROPERTY(quorix::vcl::TReportOpenIn dbReportOpenIn MEMBER m_dbReportOpenIn)
    Q_PROPERTY(QString dbIconName READ dbIconName WRITE setDbIconName)
    Q_PROPERTY(QString dbOnClick MEMBER m_dbOnClick)
    Q_PROPERTY(QString dbOnAfterClick MEMBER m_dbOnAfterClick)
    Q_PROPERTY(QString dbOnEnter MEMBER m_dbOnEnter)
    Q_PROPERTY(QString dbOnExit MEMBER m_dbOnExit)
    Q_PROPERTY(QString dbOnKeyDown MEMBER m_dbOnKeyDown)
    Q_PROPERTY(QString dbOnKeyPress MEMBER m_dbOnKeyPress)
    Q_PROPERTY(QString dbOnKeyUp MEMBER m_dbOnKeyUp)
    Q_PROPERTY(QString dbOnMouseDown MEMBER m_dbOnMouseDown)
    Q_PROPERTY(QString dbOnMouseEnter MEMBER m_dbOnMouseEnter)
    Q_PROPERTY(QString dbOnMouseLeave MEMBER m_dbOnMouseLeave)
    Q_PROPERTY(QString dbOnMouseMove MEMBER m_dbOnMouseMove)
    Q_PROPERTY(QString dbOnMouseUp MEMBER m_dbOnMouseUp)
    Q_PROPERTY(QString Caption READ readCaption WRITE writeCaption)
    Q_PROPERTY(int Style MEMBER m_style)
    Q_PROPERTY(bool Cancel MEMBER m_cancel)
    Q_PROPERTY(bool Default MEMBER m_default)
    Q_PROPERTY(int ImageAlignment READ readImageAlignment WRITE writeImageAlignment)
    Q_PROPERTY(int ImageIndex READ readImageIndex)
    Q_PROPERTY(QString CommandLinkHint MEMBER m_commandLinkHint)
    Q_PROPERTY(bool WordWrap MEMBER m_wordWrap)

public:
    // Fixes the icon size at 16 by 16, the size of the drawn icons.
    explicit TdbButton(QWidget *parent = nullptr);

    // Gives back the last name set, known or not, starting at "none".
    QString dbIconName() const { return m_dbIconName; }
    // Stores the name and picks the icon of that name; an unknown name keeps the icon.
    void setDbIconName(const QString &name);
    TActionDbType dbActionType() const { return m_dbActionType; }
    void setDbActionType(TActionDbType t) { m_dbActionType = t; }
    void setDbGeneralTableId(int id) { m_dbGeneralTableId = id; }
    int dbGeneralTableId() const { return m_dbGeneralTableId; }

    // Caption is the button's own text, so the property and setText change the same thing.
    QString readCaption() const { return text(); }
    void writeCaption(const QString &caption) { setText(caption); }
    int readImageAlignment() const { return m_imageAlignment; }
    // Stores the alignment, then recomputes the layout direction; value 1 puts the image on the
    // right in left-to-right text.
    void writeImageAlignment(int alignment);
    // Follows dbIconName: -1 until a known name other than "none" is set, and -1 again after
    // "none".
    int readImageIndex() const { return m_imageIndex; }

    // Image index of an icon name, -1 for "none"; nullopt for unknown names.
    static std::optional<int> IconIndex(const QString &name);

protected:
    // Also run by writeImageAlignment, so alignment and bidi mode are combined the same way on
    // both paths.
    void layoutDirectionChanged() override;

private:
    // A new button starts with the search action.
    TActionDbType m_dbActionType = adbSearch;
    QString m_dbListControls, m_dbListFields, m_dbListFieldsNames, m_dbListFooters,
        m_dbResultControl, m_dbGeneralTable, m_dbFormName;
    // Starts at 0.
    int m_dbGeneralTableId = 0;
    QString m_dbCustomOrderBy, m_dbSortField;
    bool m_dbSortAsc = true;
    QString m_dbParentTable;
    // Starts at -1, unlike dbGeneralTableId, which starts at 0.
    int m_dbParentTableId = -1;
    // These flags start with closing the form on and after saving on, and with confirm-delete,
    // not-null check and dbDontResetID off.
    bool m_dbDoCloseForm = true;
    bool m_dbConfirmDelete = false;
    bool m_dbCloseFormAfterSave = true;
    bool m_dbCheckNotNull = false;
    bool m_dbDontResetID = false;
    QString m_dbSQL, m_dbReportFile;
    // Reports open in preview unless set otherwise.
    TReportOpenIn m_dbReportOpenIn = rpoPreview;
    // Starts as "none", the name IconIndex maps to -1, which matches m_imageIndex's start, so the
    // default is consistent without a call to setDbIconName.
    QString m_dbIconName = QStringLiteral("none");
    // Handler texts, kept as properties only; nothing in this class runs them.
    QString m_dbOnClick, m_dbOnAfterClick, m_dbOnEnter, m_dbOnExit, m_dbOnKeyDown, m_dbOnKeyPress,
        m_dbOnKeyUp, m_dbOnMouseDown, m_dbOnMouseEnter, m_dbOnMouseLeave, m_dbOnMouseMove,
        m_dbOnMouseUp;
    int m_style = 0;
    bool m_cancel = false;
    bool m_default = false;
    // 0 keeps the icon before the text in left-to-right mode.
    int m_imageAlignment = 0;
    // No icon until a known name is set.
    int m_imageIndex = -1;
    QString m_commandLinkHint;
    bool m_wordWrap = false;
};

// The twelve button icons (New, Edit, Delete, OK, Cancel, Search, Printer, Report, Save, Exit,
// Excel, Database), 16 by 16 pixels.
QIcon ButtonIcon(int index);

} // namespace quorix
