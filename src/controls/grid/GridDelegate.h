#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace quorix {

class GridColumn;
class GridModel;

// In-place editors by column kind: a line edit for texts and numbers, date and time editors
// in the regional formats, a drop-down of the entries for list columns. Check boxes toggle on
// a click without an editor. The edited value goes back as the column's value text.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridModel *model, QObject *parent = nullptr);

    // An editor for a column, also used by the input line; null for kinds without one.
    static QWidget *CreateEditor(const GridColumn &column, QWidget *parent);
    static void SetEditorValue(QWidget *editor, const GridColumn &column, const QString &value);
    static QString EditorValue(QWidget *editor, const GridColumn &column);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Escape empties the editor instead of cancelling (grid option goEscClearEdit);
    // arrow keys end editing (goArrowKeyExitEditing).
    void setEscClearsEditor(bool on) { m_escClears = on; }
    void setArrowKeysEndEditing(bool on) { m_arrowsEnd = on; }

    // The editor opened last, while it exists.
    QWidget *openEditor() const { return m_openEditor; }

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    GridModel *m_model;
    bool m_escClears = false;
    bool m_arrowsEnd = false;
    mutable QPointer<QWidget> m_openEditor;
};

} // namespace quorix
