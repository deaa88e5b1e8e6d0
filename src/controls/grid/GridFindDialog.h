#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace quorix {

// The grid's find dialog: the text, a match-case option and "Find next"; it searches
// downwards only and stays open beside the grid (not modal).
class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(QWidget *parent);

    QString findText() const;
    bool matchCase() const;
    void setFindText(const QString &text);
    void setMatchCase(bool on);

signals:
    void findNext(const QString &text, bool matchCase);

private:
    QLineEdit *m_text;
    QCheckBox *m_matchCase;
};

} // namespace quorix
