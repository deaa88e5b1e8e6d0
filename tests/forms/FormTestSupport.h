/*
 * Test helper that parses a forms.xml text and builds its forms with FormBuilder onto a bare
 * TAForm standing in for the main window. It keeps every created form alive and looks forms and
 * controls up by object name. The build result, parse error included, lands in status rather than
 * failing the test, so callers assert on it themselves.
 */
#pragma once

#include "TestEngine.h"
#include "forms/FormBuilder.h"
#include "forms/TAForm.h"

#include <QWidget>

#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace quorix::test {

// Forms built from a forms.xml text, on a plain TAForm standing in for the main window.
struct BuiltForms {
    std::unique_ptr<TAForm> main = std::make_unique<TAForm>();
    // Declared after main, so these forms are destroyed before it.
    std::vector<std::unique_ptr<TAForm>> forms;
    Status status;

    TAForm *form(const QString &name) const
    {
        // The main form is checked first, then the created forms in creation order; the first name
        // match wins, and nullptr means no such form.
        if (main->objectName() == name)
            return main.get();
        for (const auto &f : forms) {
            if (f->objectName() == name)
                return f.get();
        }
        return nullptr;
    }

    template<typename T>
    T *control(const QString &formName, const QString &name) const
    {
        TAForm *f = form(formName);
        // findChild searches all descendants, so controls inside panels are found too.
        return f ? f->findChild<T *>(name) : nullptr;
    }
};

inline std::unique_ptr<BuiltForms> BuildForms(Engine &engine, const QByteArray &xml)
{
    auto built = std::make_unique<BuiltForms>();
    Expected<FormsDocument> doc = ParseFormsXml(xml, QStringLiteral("forms.xml"));
    if (!doc) {
        built->status = Error{doc.error()};
        return built;
    }
    FormBuilder builder(built->main.get(), engine);
    built->status = builder.Build(*doc);
    // Created forms are adopted even when Build failed, so whatever it made is freed with the
    // result.
    for (TAForm *f : builder.createdForms())
        built->forms.emplace_back(f);
    return built;
}

} // namespace quorix::test
