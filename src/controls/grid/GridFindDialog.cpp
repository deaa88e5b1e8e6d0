/*
 * Builds the grid's non-modal find dialog and reports each "Find Next" press through the findNext
 * signal with the current text and match-case state. The dialog does not search; whoever connects
 * to findNext does, and the dialog stays open between searches until Cancel. The setters let the
 * owner preset the text and option before showing it.
 */
#include "controls/grid/GridFindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorix {

GridFindDialog::GridFindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(tr("Find"));
    setModal(false);
    m_text = new QLineEdit(this);
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *next = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    // Making Find Next the default button lets Enter in the text field trigger a search.
    next->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    auto *form = new QFormLayout;
    form->addRow(tr("Fi&nd what:"), m_text);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_matchCase);
    layout->addWidget(buttons);
    // The text and option are read at the moment of the click, so edits made while the dialog
    // stays open take effect at the next search.
    connect(next, &QPushButton::clicked, this, [this] { emit findNext(findText(), matchCase()); });
    // Cancel only rejects, which hides the dialog; the entered text stays for the next time it is
    // shown.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString GridFindDialog::findText() const
{
    return m_text->text();
}

bool GridFindDialog::matchCase() const
{
    return m_matchCase->isChecked();
}

void GridFindDialog::setFindText(const QString &text)
{
    m_text->setText(text);
}

void GridFindDialog::setMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

} // namespace quorix
