#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QHeaderView;

namespace quorix {

class GridModel;

// The footer row of a DataGrid: one cell per column under the rows, aligned with the header's
// sections, showing the column's footer formula with its texts. Values are computed when the
// row is painted after a change, not at every change of a cell.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(GridModel *model, QHeaderView *header, QWidget *parent);

    // Recomputes the formulas now.
    void calculate();
    // Marks the values as stale; they are recomputed when next needed.
    void invalidate();
    QString cellText(int column);

signals:
    void clicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    GridModel *m_model;
    QHeaderView *m_header;
    std::vector<QString> m_texts;
    bool m_stale = true;
};

} // namespace quorix
