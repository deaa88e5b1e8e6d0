#include "controls/TdbFileToDatabase.h"

#include "core/Engine.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

namespace quorix {

TdbFileToDatabase::TdbFileToDatabase(QWidget *parent) : EditControl(parent)
{
    setReadOnly(true);
    QStyle *style = QApplication::style();
    m_left = addAction(style->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::LeadingPosition);
    m_right = addAction(style->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_left->setObjectName(QStringLiteral("qt_left_button"));
    m_right->setObjectName(QStringLiteral("qt_right_button"));
    m_left->setVisible(false);
    m_right->setVisible(false);
    if (const Engine *engine = Engine::Current()) {
        m_leftHint = engine->Lang.Select_file_stored_in_database;
        m_rightHint = engine->Lang.Saving_or_opening_file_from_database;
    }
    connect(m_left, &QAction::triggered, this, &TdbFileToDatabase::leftButtonClicked);
    connect(m_right, &QAction::triggered, this, &TdbFileToDatabase::rightButtonClicked);
    updateButtonHints();
}

bool TdbFileToDatabase::leftButtonVisible() const
{
    return m_left->isVisible();
}

void TdbFileToDatabase::setLeftButtonVisible(bool on)
{
    m_left->setVisible(on);
}

bool TdbFileToDatabase::rightButtonVisible() const
{
    return m_right->isVisible();
}

void TdbFileToDatabase::setRightButtonVisible(bool on)
{
    m_right->setVisible(on);
}

bool TdbFileToDatabase::rightButtonEnabled() const
{
    return m_right->isEnabled();
}

void TdbFileToDatabase::setRightButtonEnabled(bool on)
{
    m_right->setEnabled(on);
}

void TdbFileToDatabase::updateButtonHints()
{
    const bool show = readShowHint();
    m_left->setToolTip(show ? m_leftHint : QString());
    m_right->setToolTip(show ? m_rightHint : QString());
}

} // namespace quorix
