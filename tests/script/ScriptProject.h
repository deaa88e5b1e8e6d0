// A project folder with a script, started through the engine's real start-up.
#pragma once

#include "TestEngine.h"
#include "forms/TAForm.h"
#include "script/ScriptHost.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace quorix::test {

// forms.xml of the script tests: the main window with a search filter, two project forms that
// both own an edit named edShared, and a control named like a form property.
inline const char *kScriptForms = R"(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Script test" Width="500" Height="360" ScriptEnabled="True" dbOnShow="MainShow" dbOnClose="MainClose">
    <TdbEdit Name="edMain" Left="10" Top="10" Width="120" Height="24" TabOrder="0"/>
  </frmMain>
  <FormA Caption="A" Width="300" Height="200">
    <TdbEdit Name="edShared" Left="10" Top="10" Width="120" Height="24" TabOrder="0"/>
    <TdbEdit Name="dbAction" Left="10" Top="40" Width="120" Height="24" TabOrder="1"/>
  </FormA>
  <FormB Caption="B" Width="300" Height="200">
    <TdbEdit Name="edShared" Left="10" Top="10" Width="120" Height="24" TabOrder="0"/>
    <TdbEdit Name="edOnlyB" Left="10" Top="40" Width="120" Height="24" TabOrder="1"/>
  </FormB>
</main>
)";

class ScriptProject {
public:
    ScriptProject()
    {
        qputenv("LANGUAGE", "");
        qputenv("LC_ALL", "");
        qputenv("LANG", "en_US.UTF-8");
    }
    ~ScriptProject() { stop(); }

    TestEngine t;

    void writeForms(const char *forms = kScriptForms) { t.writeFile("forms.xml", forms); }
    void writeScript(const QString &source) { t.writeFile("Script/script.pas", source.toUtf8()); }

    InitOutcome start()
    {
        session = std::make_unique<Session>(t.engine());
        return session->Start();
    }
    void stop()
    {
        if (session && session->mainWindow()->isVisible())
            session->mainWindow()->close();
        session.reset();
    }

    TfrmMainQuorix *main() const { return session->mainWindow(); }
    script::ScriptHost &host() const { return session->application().scriptHost(); }
    TAForm *form(const QString &name) const
    {
        for (TAForm *f : main()->projectForms())
            if (f->objectName() == name)
                return f;
        return nullptr;
    }
    template<typename T = QWidget>
    T *control(const QString &formName, const QString &name) const
    {
        QWidget *f = formName == main()->objectName() ? main() : form(formName);
        return f ? f->findChild<T *>(name) : nullptr;
    }
    // The texts of the plain message dialogs (ShowMessage) in order.
    QStringList shown()
    {
        QStringList out;
        for (const auto &m : t.dialogs().messages)
            if (m.plain)
                out << m.text;
        return out;
    }
    // Message boxes with the given caption.
    std::vector<ScriptedDialogs::Message> boxes(const QString &caption)
    {
        std::vector<ScriptedDialogs::Message> out;
        for (const auto &m : t.dialogs().messages)
            if (!m.plain && m.caption == caption)
                out.push_back(m);
        return out;
    }

    std::unique_ptr<Session> session;
};

} // namespace quorix::test
