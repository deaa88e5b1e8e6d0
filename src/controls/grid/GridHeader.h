#pragma once

#include <QHeaderView>
#include <QPointer>

namespace quorix {

class GridModel;

// The column header of a DataGrid. Below the captions it draws the input line, one cell per
// column holding the column's InputValue, where the user types the values of a new record.
// Drawing both in one header keeps the input cells aligned with the columns while they are
// resized, moved and scrolled.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(GridModel *model, QWidget *parent);

    void setCaptionHeight(int height);
    int captionHeight() const { return m_captionVisible ? m_captionHeight : 0; }
    void setCaptionVisible(bool visible);
    bool captionVisible() const { return m_captionVisible; }
    void setInputHeight(int height);
    void setInputVisible(bool visible);
    bool inputVisible() const { return m_inputVisible; }
    // The area of the input cell of a column, in header coordinates.
    QRect inputRect(int logicalIndex) const;

    // Opens the editor of a column's input cell (the first visible editable column when -1).
    void editInput(int logicalIndex = -1);
    // Stores the open input editor's value and closes it.
    void commitInput();
    void cancelInput();
    bool inputEditing() const { return !m_inputEditor.isNull(); }

    QSize sizeHint() const override;

signals:
    // Enter in an input cell: the line is offered as a new record.
    void inputAcceptRequested();
    void inputValueChanged(int logicalIndex);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inInputArea(const QPoint &pos) const;
    int nextInputColumn(int from, int step) const;
    void relayout();

    GridModel *m_model;
    int m_captionHeight = 18;
    int m_inputHeight = 16;
    bool m_captionVisible = true;
    bool m_inputVisible = false;
    bool m_pressInInput = false;
    QPointer<QWidget> m_inputEditor;
    int m_inputColumn = -1;
};

} // namespace quorix
