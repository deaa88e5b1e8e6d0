#include "settings/TfrmMySQLLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorix {

TfrmMySQLLogin::TfrmMySQLLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMySQLLogin"));
    setWindowTitle(QStringLiteral("Connect"));

    m_edServer = new QLineEdit;
    m_edServer->setObjectName(QStringLiteral("edServer"));
    m_edPort = new QLineEdit(QStringLiteral("3306"));
    m_edPort->setObjectName(QStringLiteral("edPort"));
    m_edPort->setValidator(new QIntValidator(0, 65535, m_edPort));
    m_edUser = new QLineEdit;
    m_edUser->setObjectName(QStringLiteral("edUser"));
    m_edPassword = new QLineEdit;
    m_edPassword->setObjectName(QStringLiteral("edPassword"));
    m_edPassword->setEchoMode(QLineEdit::Password);
    m_cbDatabase = new QComboBox;
    m_cbDatabase->setObjectName(QStringLiteral("cbDatabase"));
    m_cbDatabase->setEditable(true);
    m_chbSavePassword = new QCheckBox(QStringLiteral("Save password"));
    m_chbSavePassword->setObjectName(QStringLiteral("chbSavePassword"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Server (host)"), m_edServer);
    form->addRow(QStringLiteral("Port"), m_edPort);
    form->addRow(QStringLiteral("User"), m_edUser);
    form->addRow(QStringLiteral("Password"), m_edPassword);
    form->addRow(QStringLiteral("Database"), m_cbDatabase);
    form->addRow(QString(), m_chbSavePassword);

    m_connect = new QPushButton(QStringLiteral("Connect"));
    m_connect->setObjectName(QStringLiteral("bConnect"));
    m_connect->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace quorix
